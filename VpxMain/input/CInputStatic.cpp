/*
 * Stores a text with optional per-character advances and paints it with a background of its own,
 * either as wrapped centred text or on fixed cells.
 */
#include "VpxMain/input/CInputStatic.h"

#include "classlib/CDC.h"

#include <algorithm>
#include <iterator>

namespace {
constexpr COLORREF kLight = RGB(215, 225, 255);
constexpr COLORREF kText = RGB(10, 15, 90);
} // namespace

void CInputStatic::SetTextData(const wchar_t* text, const int* advances, int fixedCells) {
    m_text = text ? text : L"";
    std::fill(std::begin(m_advances), std::end(m_advances), 0);
    // The caller's array must hold 44 values, whatever the text length.
    if (advances) std::copy(advances, advances + kCells, m_advances);
    m_fixedCells = fixedCells;
    // The window text too, so that the line stays readable by WM_GETTEXT (accessibility tools) although
    // it is drawn here.
    if (m_hWnd) ::SetWindowTextW(m_hWnd, m_text);
    Invalidate();
}

void CInputStatic::OnPaint() {
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HBRUSH light = ::CreateSolidBrush(kLight);
    ::FillRect(dc, &client, light);
    ::DeleteObject(light);
    HGDIOBJ previous = m_font ? ::SelectObject(dc, m_font) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kText);
    if (m_fixedCells) {
        int total = 0;
        for (int advance : m_advances) total += advance;
        // Cut to 44 characters, because ExtTextOutW reads one advance per character from
        // m_advances.
        int length = std::min(m_text.GetLength(), kCells);
        // The total covers the 44 cells, not just the used ones, so a short text starts at the
        // same left edge as a full one: 450 pixels with 44 advances of 10 gives 5.
        int left = (client.right - total) / 2;
        ::ExtTextOutW(dc, left, 0, 0, nullptr, m_text.GetString(), static_cast<UINT>(length), m_advances);
    } else {
        ::DrawTextW(dc, m_text.GetString(), -1, &client, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    if (previous) ::SelectObject(dc, previous);
    ::EndPaint(m_hWnd, &paint);
}
