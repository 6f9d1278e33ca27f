/*
 * Draws a small picture of the pattern last accepted by SetPattern. The range check there is what
 * keeps the table lookup in OnPaint within bounds.
 */
#include "VpxMain/generalarea/CMultiSampleLayout.h"

#include "VpxMain/generalarea/portable/PatternTables.h"
#include "classlib/CDC.h"

#include <cwchar>

namespace {
constexpr COLORREF kPreviewBack = 0xB44632;
}

void CMultiSampleLayout::SetPattern(int pattern) {
    if (pattern >= 0 && pattern < kPatternCount) m_pattern = pattern;
}

// Created without WS_VISIBLE, so the preview stays hidden until it is shown separately.
bool CMultiSampleLayout::CreatePreview(const RECT& rect, CWnd* parent) {
    return CreateEx(WS_EX_TOOLWINDOW, CWnd::RegisterClass(0), L"",
                    WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent, 0);
}

void CMultiSampleLayout::OnPaint() {
    CPaintDC paint(this);
    HDC dc = paint.GetSafeHdc();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The whole client area is filled here because OnEraseBkgnd reports the erasing as done
    // without drawing.
    HBRUSH back = ::CreateSolidBrush(kPreviewBack);
    ::FillRect(dc, &client, back);
    ::DeleteObject(back);
    HGDIOBJ oldFont = m_font ? ::SelectObject(dc, m_font) : nullptr;
    ::SetTextColor(dc, RGB(0, 0, 0));
    ::SetBkColor(dc, RGB(0xFF, 0xFF, 0xFF));
    const PatternPreviewRow& row = kPatternPreviews[m_pattern];
    for (int slot = 0; slot < 4; ++slot) {
        const PatternRect& box = row.boxes[slot];
        // A box of zero width ends the row, so a pattern's used boxes must stand first: with two
        // boxes, slot 2 stops the loop.
        if (box.right == box.left) break;
        RECT fill{box.left, box.top, box.right, box.bottom};
        ::FillRect(dc, &fill, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        wchar_t number[4];
        std::swprintf(number, 4, L"%d", slot + 1);
        ::TextOutW(dc, row.numbers[slot].left, row.numbers[slot].top, number, 1);
    }
    if (oldFont) ::SelectObject(dc, oldFont);
}
