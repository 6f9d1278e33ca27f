// Device contexts. CDC owns a DC it created (CreateCompatibleDC) and deletes it; CPaintDC, CClientDC and
// CWindowDC hold a window's DC for their lifetime.
#pragma once
#include "classlib/CGdiObject.h"
#include "classlib/CRect.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() { DeleteDC(); }

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    bool Attach(HDC dc) {
        m_hDC = dc;
        return dc != nullptr;
    }
    HDC Detach() {
        HDC dc = m_hDC;
        m_hDC = nullptr;
        return dc;
    }
    bool CreateCompatibleDC(HDC other) {
        DeleteDC();
        m_hDC = ::CreateCompatibleDC(other);
        m_owned = m_hDC != nullptr;
        return m_owned;
    }
    bool DeleteDC() {
        if (!m_hDC || !m_owned) return false;
        ::DeleteDC(m_hDC);
        m_hDC = nullptr;
        m_owned = false;
        return true;
    }
    // A temporary wrapper (not owning) for a DC handle the caller keeps; it lives until the message
    // pump is next idle (DeleteTempMap).
    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();

    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    HGDIOBJ SelectObject(const CGdiObject* object) { return ::SelectObject(m_hDC, object->m_hObject); }
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, ::GetStockObject(index)); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    bool RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved) != 0; }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    bool BitBlt(int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src, sx, sy, rop) != 0;
    }
    bool StretchBlt(int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src, sx, sy, sw, sh, rop) != 0;
    }
    bool TransparentBlt(int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key);
    void FillSolidRect(const RECT& r, COLORREF c);
    void FillSolidRect(int x, int y, int w, int h, COLORREF c) {
        FillSolidRect(CRect(x, y, x + w, y + h), c);
    }
    void FillRect(const RECT& r, HBRUSH brush) { ::FillRect(m_hDC, &r, brush); }
    void FrameRect(const RECT& r, HBRUSH brush) { ::FrameRect(m_hDC, &r, brush); }
    void Draw3dRect(const RECT& r, COLORREF topLeft, COLORREF bottomRight);
    bool Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b) != 0; }
    bool Rectangle(const RECT& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
    bool Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b) != 0; }
    bool RoundRect(int l, int t, int r, int b, int w, int h) {
        return ::RoundRect(m_hDC, l, t, r, b, w, h) != 0;
    }
    void InvertRect(const RECT& r) { ::InvertRect(m_hDC, &r); }
    bool Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count) != 0; }
    bool Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count) != 0; }
    CPoint MoveTo(int x, int y) {
        POINT old{};
        ::MoveToEx(m_hDC, x, y, &old);
        return old;
    }
    bool LineTo(int x, int y) { return ::LineTo(m_hDC, x, y) != 0; }
    // At the icon's own size: DrawIcon's is the system's icon size, which grows with the display's scaling.
    bool DrawIcon(int x, int y, HICON icon) {
        return ::DrawIconEx(m_hDC, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL) != 0;
    }
    bool DrawIconEx(int x, int y, HICON icon, int w, int h) {
        return ::DrawIconEx(m_hDC, x, y, icon, w, h, 0, nullptr, DI_NORMAL) != 0;
    }

    bool TextOut(int x, int y, const wchar_t* text, int count) {
        return ::TextOutW(m_hDC, x, y, text, count) != 0;
    }
    bool TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    int DrawText(const wchar_t* text, int count, RECT* r, UINT format) {
        return ::DrawTextW(m_hDC, text, count, r, format);
    }
    int DrawText(const CString& text, RECT* r, UINT format) {
        return DrawText(text, text.GetLength(), r, format);
    }
    bool ExtTextOut(int x, int y, UINT options, const RECT* r, const wchar_t* text, int count) {
        return ::ExtTextOutW(m_hDC, x, y, options, r, text, static_cast<UINT>(count), nullptr) != 0;
    }
    CSize GetTextExtent(const wchar_t* text, int count) const {
        SIZE s{};
        ::GetTextExtentPoint32W(m_hDC, text, count, &s);
        return s;
    }
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    bool GetTextMetrics(TEXTMETRICW* tm) const { return ::GetTextMetricsW(m_hDC, tm) != 0; }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }

    int SelectClipRgn(HRGN rgn) { return ::SelectClipRgn(m_hDC, rgn); }
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int GetClipBox(RECT* r) const { return ::GetClipBox(m_hDC, r); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    CPoint SetViewportOrg(int x, int y) {
        POINT old{};
        ::SetViewportOrgEx(m_hDC, x, y, &old);
        return old;
    }

protected:
    bool m_owned = false;
};

// While a window answers WM_PRINTCLIENT (see CWnd::WindowProc), its CPaintDC is the DC it was handed, with
// the whole client area to paint, and nothing is validated.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
    bool m_printing = false;
};

// Makes the window's CPaintDC the given DC for the scope's lifetime, on this thread.
class CPrintClientScope {
public:
    CPrintClientScope(HWND window, HDC dc);
    ~CPrintClientScope();
    CPrintClientScope(const CPrintClientScope&) = delete;
    CPrintClientScope& operator=(const CPrintClientScope&) = delete;

private:
    HWND m_savedWindow;
    HDC m_savedDc;
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

private:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

private:
    HWND m_hWnd;
};
