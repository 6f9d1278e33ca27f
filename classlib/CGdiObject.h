// GDI objects owned by their wrapper: the handle is deleted with the object unless detached.
#pragma once
#include "classlib/CString.h"

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() { DeleteObject(); }

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    bool Attach(HGDIOBJ h) {
        DeleteObject();
        m_hObject = h;
        return h != nullptr;
    }
    HGDIOBJ Detach() {
        HGDIOBJ h = m_hObject;
        m_hObject = nullptr;
        return h;
    }
    bool DeleteObject() {
        if (!m_hObject) return false;
        ::DeleteObject(m_hObject);
        m_hObject = nullptr;
        return true;
    }
    int GetObject(int size, void* out) const { return ::GetObjectW(m_hObject, size, out); }
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    bool CreatePen(int style, int width, COLORREF colour) {
        return Attach(::CreatePen(style, width, colour));
    }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    bool CreateSolidBrush(COLORREF colour) { return Attach(::CreateSolidBrush(colour)); }
    bool CreatePatternBrush(HBITMAP bitmap) { return Attach(::CreatePatternBrush(bitmap)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    bool CreateFontIndirect(const LOGFONTW* lf) { return Attach(::CreateFontIndirectW(lf)); }
    // Height in tenths of a point at the layout scale (96 per inch, classlib/LayoutScale.h), not at the
    // display's: the text is drawn into rectangles sized in pixels. The device context is the class
    // library's parameter; every one the programs pass is a screen or memory one.
    bool CreatePointFont(int pointTenths, const wchar_t* face, HDC dc = nullptr);
    // The same from a LOGFONT whose height is in tenths of a point (its sign is ignored).
    bool CreatePointFontIndirect(const LOGFONTW* lf, HDC dc = nullptr);
    bool CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const wchar_t* face) {
        return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline,
                                    strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily,
                                    face));
    }
    bool GetLogFont(LOGFONTW* lf) const { return GetObject(sizeof *lf, lf) != 0; }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
public:
    bool LoadBitmap(unsigned id);
    bool CreateCompatibleBitmap(HDC dc, int width, int height) {
        return Attach(::CreateCompatibleBitmap(dc, width, height));
    }
    bool CreateBitmap(int width, int height, unsigned planes, unsigned bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    // A top-down DIB section; bits receives the pixel memory.
    bool CreateDIBSection(HDC dc, int width, int height, int bitsPerPixel, void** bits);
    bool GetBitmap(BITMAP* bm) const { return GetObject(sizeof *bm, bm) != 0; }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    bool CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    bool CreateRectRgnIndirect(const RECT* r) { return Attach(::CreateRectRgnIndirect(r)); }
    bool CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
        return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
    }
    bool CreatePolygonRgn(const POINT* points, int count, int mode) {
        return Attach(::CreatePolygonRgn(points, count, mode));
    }
    int CombineRgn(HRGN a, HRGN b, int mode) { return ::CombineRgn(*this, a, b, mode); }
    bool PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y) != 0; }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};
