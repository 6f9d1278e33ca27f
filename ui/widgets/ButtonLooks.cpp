/*
 * Paints with GDI shapes that each cover part of the one before, so the order of calls decides
 * which lines stay visible. DrawButtonImage picks the colours and hands them to DrawButtonLook,
 * which sets the bevel between a fill and a face. Pens and brushes are locals, so another object
 * is selected in their place before they go out of scope. The icon and text helpers do not take
 * part in the drawing.
 */
#include "ui/widgets/ButtonLooks.h"

#include "classlib/AfxResource.h"

#include <shellapi.h>

void DrawRoundBevel(CDC* dc, int left, int top, int right, int bottom, COLORREF base,
                    const ShadingFactors& factors, bool sunken, int innerInset) {
    CBrush brush(base);
    HGDIOBJ oldBrush = dc->SelectObject(&brush);
    // Each rounded rectangle is filled, so a later one paints over the inside of the earlier ones: the
    // outer pass leaves its lines on the right and bottom, the inner pass on the left and top.
    auto pass = [&](bool light, bool outer) {
        // With right at 100 the outer lines land in columns 99, 98 and 97, since GDI leaves out
        // the right edge. An innerInset below 3 would let the inner pass paint over them.
        for (int i = 0; i < 3; ++i) {
            CPen pen(PS_SOLID, 1, BevelLineColour(base, factors, light, i));
            HGDIOBJ oldPen = dc->SelectObject(&pen);
            int corner = 2 * (3 - i);
            if (outer)
                dc->RoundRect(left, top, right - i, bottom - i, corner, corner);
            else
                dc->RoundRect(left + i, top + i, right - innerInset, bottom - innerInset, corner, corner);
            dc->SelectObject(oldPen);
        }
    };
    pass(sunken, true);
    pass(!sunken, false);
    dc->SelectObject(oldBrush);
}

COLORREF DrawButtonImage(CDC* dc, const CRect& rect, COLORREF face, COLORREF frame, COLORREF body,
                         const ShadingFactors& factors, bool lit, bool sunken) {
    COLORREF look = (lit || sunken) ? face : frame;
    // Under a frame-coloured look, a face-coloured fill shows only in the corners that the rounded
    // bevel leaves free.
    DrawButtonLook(dc, rect, look, body == face ? face : look, factors, sunken);
    return look;
}

void DrawButtonLook(CDC* dc, const CRect& rect, COLORREF look, COLORREF fill, const ShadingFactors& factors,
                    bool sunken) {
    {
        CBrush brush(fill);
        CPen pen(PS_SOLID, 1, fill);
        HGDIOBJ oldBrush = dc->SelectObject(&brush);
        HGDIOBJ oldPen = dc->SelectObject(&pen);
        dc->Rectangle(rect);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    DrawRoundBevel(dc, rect.left, rect.top, rect.right, rect.bottom, look, factors, sunken, 4);
    CBrush brush(look);
    CPen pen(PS_SOLID, 1, look);
    HGDIOBJ oldBrush = dc->SelectObject(&brush);
    HGDIOBJ oldPen = dc->SelectObject(&pen);
    // On a button 100 wide this covers columns 3 to 96, which wipes out the inner pass's
    // right-hand line in column 95 and leaves three bevel lines on each side.
    dc->Rectangle(rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

void DrawGroove(CDC* dc, const CRect& g, COLORREF frame, COLORREF face, const ShadingFactors& factors,
                bool lit) {
    constexpr COLORREF kGrooveBase = 0xA0A0A0;
    // For a groove 40 high, half is 20: the upper bevel lines stay in rows 17, 16 and 15, the
    // lower ones in 22, 23 and 24, and rows 18 to 21 form the cut.
    int half = g.Height() / 2;
    CBrush frameBrush(frame);
    CPen framePen(PS_SOLID, 1, frame);
    HGDIOBJ oldBrush = dc->SelectObject(&frameBrush);
    HGDIOBJ oldPen = dc->SelectObject(&framePen);
    dc->Rectangle(g);
    for (int i = 0; i < 3; ++i) {
        CPen pen(PS_SOLID, 1, BevelLineColour(kGrooveBase, factors, true, i));
        dc->SelectObject(&pen);
        dc->RoundRect(g.left, g.top, g.right, g.bottom - (half + 2) - i, 8, 8);
        dc->SelectObject(&framePen);
    }
    for (int i = 0; i < 3; ++i) {
        CPen pen(PS_SOLID, 1, BevelLineColour(kGrooveBase, factors, false, i));
        dc->SelectObject(&pen);
        dc->RoundRect(g.left, g.top + half + 2 + i, g.right, g.bottom, 8, 8);
        dc->SelectObject(&framePen);
    }
    COLORREF bar = lit ? face : frame;
    CBrush barBrush(bar);
    CPen barPen(PS_SOLID, 1, bar);
    dc->SelectObject(&barBrush);
    dc->SelectObject(&barPen);
    // In the same example the bars fill rows 0 to 14 and 25 to 39, just clear of the bevel lines.
    // The rectangles 3 high square off the groove's outer corners.
    dc->RoundRect(g.left, g.top, g.right, g.bottom - (half + 5), 8, 8);
    dc->Rectangle(g.left, g.top, g.right, g.top + 3);
    dc->RoundRect(g.left, g.top + half + 5, g.right, g.bottom, 8, 8);
    dc->Rectangle(g.left, g.bottom - 3, g.right, g.bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

CRect GapBetween(const CWnd& panel, const CWnd& left, const CWnd& right) {
    CRect a, b;
    left.GetWindowRect(&a);
    right.GetWindowRect(&b);
    panel.ScreenToClient(&a);
    panel.ScreenToClient(&b);
    return {a.right, a.top, b.left, a.bottom};
}

HICON LoadSharedIcon(int id) {
    if (id <= 0) return nullptr;
    // LR_SHARED leaves the icon to the system, so unlike one from LoadFileIcon it must not be
    // destroyed.
    return static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_SHARED));
}

HICON LoadFileIcon(const CString& path) {
    HICON large = nullptr;
    if (path.IsEmpty() || ::ExtractIconExW(path, 0, &large, nullptr, 1) == 0) return nullptr;
    return large;
}

CSize IconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return {};
    // A monochrome icon has no colour bitmap, and its mask stacks two pictures: a mask of 32 x 64
    // means an icon of 32 x 32.
    BITMAP bm{};
    CSize size;
    if (info.hbmColor && ::GetObjectW(info.hbmColor, sizeof bm, &bm))
        size = {bm.bmWidth, bm.bmHeight};
    else if (info.hbmMask && ::GetObjectW(info.hbmMask, sizeof bm, &bm))
        size = {bm.bmWidth, bm.bmHeight / 2};
    // GetIconInfo creates these bitmaps for its caller, so without the deletes each call would
    // leak them.
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);
    return size;
}

TextExtent CDCTextMeasurer::Measure(std::u16string_view text) {
    // The view need not end in a null, so its length is passed; the cast relies on the 16-bit
    // wchar_t of Windows.
    CSize s =
        m_dc->GetTextExtent(reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()));
    return {s.cx, s.cy};
}

std::u16string ToU16(const CString& text) { return text.ToUtf16(); }
CString FromU16(const std::u16string& text) { return CString::FromUtf16(text); }
