#include "VpxMain/input/CRegWordButtonArea.h"

#include "VpxMain/input/CRegWord.h"

namespace {

constexpr COLORREF kFace = RGB(0xC3, 0xC3, 0xC3);

void Fill(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &r, brush);
    ::DeleteObject(brush);
}

RECT Row(int row) {
    int top = kRegWordColumnTop + kRegWordColumnRowHeight * row;
    return {kRegWordColumnLeft, top, kRegWordColumnLeft + kRegWordColumnWidth, top + kRegWordColumnRowHeight};
}

void ButtonFrame(HDC dc, const RECT& r, bool pressed) {
    Fill(dc, r, pressed ? RGB(0x82, 0x82, 0x82) : kFace);
    RECT edge = r;
    ::DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}

} // namespace

bool CRegWordButtonArea::Create(CRegWord* panel, HWND keyboard, const RECT& rect, HFONT font) {
    m_panel = panel;
    m_font = font;
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"CRegWordButtonArea WndClass";
        ::RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return CreateEx(0, name, L"", WS_CHILD, rect, CWnd::FromHandle(keyboard), 104);
}

void CRegWordButtonArea::SetState(const std::array<bool, kRegWordColumnRows>& available, int cursorRow,
                                  bool frame, int pressedRow) {
    m_available = available;
    m_cursorRow = cursorRow;
    m_frame = frame;
    m_pressedRow = pressedRow;
    if (m_hWnd) Invalidate(false);
}

BOOL CRegWordButtonArea::OnEraseBkgnd(CDC*) { return TRUE; }

void CRegWordButtonArea::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client{};
    GetClientRect(&client);
    Fill(dc, client, kFace);
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    for (int row = 0; row < kRegWordColumnRows; ++row) {
        bool pressed = row == m_pressedRow && m_available[row];
        ButtonFrame(dc, Row(row), pressed);
        RECT text{35, kRegWordColumnRowHeight * row + 10, 150, kRegWordColumnRowHeight * row + 37};
        ::SetTextColor(dc, !m_available[row] ? RGB(0xD2, 0xD2, 0xD2)
                           : pressed         ? RGB(0xFF, 0xFF, 0xFF)
                                             : RGB(0, 0, 0));
        ::DrawTextW(dc, m_labels[row].c_str(), -1, &text,
                    DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
    }
    if (m_frame && m_cursorRow >= 0 && m_cursorRow < kRegWordColumnRows && m_available[m_cursorRow]) {
        HBRUSH red = ::CreateSolidBrush(RGB(0xFF, 0, 0));
        RECT r = Row(m_cursorRow);
        for (int i = 3; i < 6; ++i) {
            RECT f{r.left + i, r.top + i, r.right - i, r.bottom - i};
            ::FrameRect(dc, &f, red);
        }
        ::DeleteObject(red);
    }
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

void CRegWordButtonArea::OnLButtonDown(UINT, CPoint point) {
    if (m_panel) m_panel->MouseEvent(m_hWnd, WM_LBUTTONDOWN, point.x, point.y);
}

void CRegWordButtonArea::OnLButtonUp(UINT, CPoint point) {
    if (m_panel) m_panel->MouseEvent(m_hWnd, WM_LBUTTONUP, point.x, point.y);
}
