/*
 * Runs a selection marker made of three child windows: a highlight and two icon handles. The
 * constructor only allocates the objects, Create gives them windows, and Move then sizes, places
 * and raises them. Move also decides whether the end handle is in use and keeps that in m_endShow,
 * which Show follows later.
 */
#include "ui/widgets/CCustomCursor.h"

#include "classlib/CWinApp.h"
#include "ui/widgets/ButtonLooks.h"
#include "ui/widgets/portable/SmallControlRules.h"

namespace {

constexpr DWORD kHighlightStyle = WS_CHILD | WS_VISIBLE | SS_SIMPLE;
constexpr DWORD kHandleStyle = WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE | SS_ICON;
constexpr COLORREF kSelectionText = 0x5A0F0A;
constexpr COLORREF kSelectionBack = 0xDBA98E;

HICON AppIcon(int id) {
    CWinApp* app = AfxGetApp();
    return app ? app->LoadIcon(static_cast<UINT>(id)) : ::LoadIconW(nullptr, MAKEINTRESOURCEW(id));
}

void WindowRect(const CWnd* wnd, RECT* out) {
    // Zeroed first, so a window that does not exist yields an empty rectangle.
    if (!out) return;
    *out = {};
    if (wnd && wnd->GetSafeHwnd()) wnd->GetWindowRect(out);
}

} // namespace

CCustomCursor::CCustomCursor(CWnd* parent, CWnd* target)
    : m_parent(parent), m_highlight(new CStatic), m_start(new CIconDraw(target)),
      m_end(new CIconDraw(target)) {}

CCustomCursor::~CCustomCursor() {
    // The windows are destroyed while their objects still exist, and only then are the objects
    // deleted.
    for (CWnd* wnd :
         {static_cast<CWnd*>(m_highlight), static_cast<CWnd*>(m_start), static_cast<CWnd*>(m_end)})
        if (wnd->GetSafeHwnd()) wnd->DestroyWindow();
    delete m_highlight;
    delete m_start;
    delete m_end;
}

void CCustomCursor::Create() {
    m_highlight->Create(L"", kHighlightStyle, CRect(), m_parent, kHighlightId);
    m_start->Create(L"CursorStart", kHandleStyle, CRect(), m_parent, kStartHandleId);
    m_end->Create(L"CursorEnd", kHandleStyle, CRect(), m_parent, kEndHandleId);
    m_startIcon = AppIcon(kIconCursorStart);
    m_endIcon = AppIcon(kIconCursorEnd);
    // Set after the windows exist, because SetIcon sends the icon to the window only when there is
    // one.
    m_start->SetIcon(m_startIcon);
    m_end->SetIcon(m_endIcon);
}

void CCustomCursor::DrawSelectionText(CFont* font, const CString& text, const int* advances) {
    m_font = font;
    if (!m_highlight->GetSafeHwnd()) return;
    // Comes before the drawing, as the redraw it asks for would paint over the text.
    if (font) m_highlight->SetFont(*font, true);
    CClientDC dc(m_highlight);
    HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
    dc.SetTextColor(kSelectionText);
    // Shows behind the characters because a DC's background mode is opaque by default.
    dc.SetBkColor(kSelectionBack);
    ::ExtTextOutW(dc, 0, 0, 0, nullptr, text, static_cast<UINT>(text.GetLength()), advances);
    if (oldFont) dc.SelectObject(oldFont);
}

void CCustomCursor::Move(int left, int top, int right, int bottom) {
    // A selection of (100, 50, 180, 70) puts the highlight at (98, 52), 80 wide and 22 high, and
    // the start handle at (95, 67).
    m_highlight->MoveWindow(left - 2, top + 2, right - left, bottom - top + 2);

    int icon = NarrowSelectionIcon(right - left);
    if (icon != 0) {
        m_endShow = SW_HIDE;
        m_startIcon = AppIcon(icon);
        m_start->SetIcon(m_startIcon);
    } else if (m_endShow == SW_HIDE) {
        m_endShow = SW_SHOW;
        m_startIcon = AppIcon(kIconCursorStart);
        m_start->SetIcon(m_startIcon);
    }

    // Measured after the possible icon change, so the handle window fits the picture it now shows.
    CSize startSize = IconSize(m_startIcon);
    m_start->MoveWindow(left - 5, bottom - 3, startSize.cx, startSize.cy);
    if (m_endShow == SW_SHOW) {
        CSize endSize = IconSize(m_endIcon);
        m_end->MoveWindow(right - endSize.cx, bottom - 3, endSize.cx, endSize.cy);
    }

    constexpr UINT kRaise = SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW;
    // Each call puts its window on top, so the handles end up above the highlight. The zeros are
    // ignored because of the no-move and no-size flags.
    m_highlight->SetWindowPos(HWND_TOP, 0, 0, 0, 0, kRaise);
    m_start->SetWindowPos(HWND_TOP, 0, 0, 0, 0, kRaise);
    m_end->SetWindowPos(HWND_TOP, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | (m_endShow == SW_SHOW ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CCustomCursor::Show() {
    m_highlight->ShowWindow(SW_SHOW);
    m_start->ShowWindow(SW_SHOW);
    // Stays hidden if the last Move found the selection too narrow for two handles.
    m_end->ShowWindow(m_endShow);
}

void CCustomCursor::Hide() {
    m_highlight->ShowWindow(SW_HIDE);
    m_start->ShowWindow(SW_HIDE);
    m_end->ShowWindow(SW_HIDE);
}

int CCustomCursor::IsEndHandleVisible() const {
    // Also 0 while a parent window is hidden, since IsWindowVisible takes the ancestors into
    // account.
    return m_end->GetSafeHwnd() && m_end->IsWindowVisible() ? 1 : 0;
}

// These three rectangles are in screen coordinates, unlike the ones Move takes.
void CCustomCursor::GetHighlightRect(RECT* out) const { WindowRect(m_highlight, out); }
void CCustomCursor::GetStartHandleRect(RECT* out) const { WindowRect(m_start, out); }
void CCustomCursor::GetEndHandleRect(RECT* out) const { WindowRect(m_end, out); }
