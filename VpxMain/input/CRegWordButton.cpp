#include "VpxMain/input/CRegWordButton.h"

#include "VpxMain/input/CRegWord.h"
#include "VpxMain/input/portable/RegWordRules.h"
#include "ui/base/CQvLanguage.h"

namespace {

RECT PlaceOf(int group) { return group == 0 ? RECT{500, 14, 590, 44} : RECT{502, 16, 592, 51}; }

} // namespace

bool CRegWordButton::Create(HWND panel, HWND dialog, int group, HFONT font) {
    m_panel = panel;
    m_font = font;
    m_text = static_cast<const wchar_t*>(CQvLanguage().GetLanguageText(RegWordText::kRegister));
    static const wchar_t* name = RegisterClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, name, m_text.c_str(), WS_CHILD, PlaceOf(group), CWnd::FromHandle(dialog), kId);
}

void CRegWordButton::SetMode(int inputMode, int group) {
    m_inputMode = inputMode;
    MoveWindow(PlaceOf(group));
    Invalidate(false);
}

BOOL CRegWordButton::OnEraseBkgnd(CDC*) { return TRUE; }

void CRegWordButton::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT r{};
    GetClientRect(&r);
    HBRUSH face = ::CreateSolidBrush(RGB(0xC3, 0xC3, 0xC3));
    ::FillRect(dc, &r, face);
    ::DeleteObject(face);
    COLORREF light = RGB(0xDC, 0xDC, 0xDC), dark = RGB(0x32, 0x32, 0x32);
    if (m_pressed) std::swap(light, dark);
    HPEN top = ::CreatePen(PS_SOLID, 2, light), bottom = ::CreatePen(PS_SOLID, 2, dark);
    HGDIOBJ old = ::SelectObject(dc, top);
    ::MoveToEx(dc, 1, r.bottom - 1, nullptr);
    ::LineTo(dc, 1, 1);
    ::LineTo(dc, r.right - 1, 1);
    ::SelectObject(dc, bottom);
    ::LineTo(dc, r.right - 1, r.bottom - 1);
    ::LineTo(dc, 1, r.bottom - 1);
    ::SelectObject(dc, old);
    ::DeleteObject(top);
    ::DeleteObject(bottom);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_inputMode != 0 ? RGB(0, 0, 0) : RGB(0xD2, 0xD2, 0xD2));
    ::DrawTextW(dc, m_text.c_str(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void CRegWordButton::OnLButtonDown(UINT, CPoint) {
    if (m_inputMode == 0) return;
    m_pressed = true;
    SetCapture();
    Invalidate(false);
}

void CRegWordButton::OnLButtonUp(UINT, CPoint) {
    if (!m_pressed) return;
    m_pressed = false;
    ::ReleaseCapture();
    Invalidate(false);
    ::PostMessageW(m_panel, WM_PP_REGWORD_COMMAND, RegWordCommand::kRegister, 1);
}
