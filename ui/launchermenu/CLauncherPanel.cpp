/*
 * Gives a launcher menu its child window and stands between the buttons and the notify window.
 * CreatePanel makes the window hidden; the buttons then post their presses and releases to it, and
 * WindowProc passes both on under a single message number. The panel also owns the point font,
 * which SetFont replaces.
 */
#include "ui/launchermenu/CLauncherPanel.h"

#include "ui/base/FontHelpers.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {

const wchar_t* PanelName(int id) {
    switch (id) {
    case LAUNCHER_PANEL_BAR:
        return L"Launcher Panel";
    case LAUNCHER_PANEL_SECOND:
        return L"Launcher Panel 2";
    case LAUNCHER_PANEL_COPY:
        return L"Copy Menu";
    case LAUNCHER_PANEL_EDIT:
        return L"Edit Menu";
    default:
        return L"";
    }
}

} // namespace

CLauncherPanel::CLauncherPanel(CWnd* parent, CWnd* notify, int panelId)
    : m_parent(parent), m_notify(notify), m_panelId(panelId) {}

CLauncherPanel::~CLauncherPanel() {
    if (GetSafeHwnd()) DestroyWindow();
}

bool CLauncherPanel::CreatePanel() {
    if (GetSafeHwnd()) return true;
    const wchar_t* cls = RegisterClass(CS_DBLCLKS | CS_NOCLOSE, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, cls, PanelName(m_panelId), WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(),
                    m_parent, static_cast<UINT>(m_panelId)) != FALSE;
}

void CLauncherPanel::SetFont(const wchar_t* face, int points, int bold) {
    m_pointFont.DeleteObject();
    LOGFONTW font;
    MakeLogFont(&font, face, points, bold);
    m_pointFont.CreatePointFontIndirect(&font);
}

LRESULT CLauncherPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_BUTTON_CLICK:
    case WM_PP_BUTTON_UP:
        // The original message number travels in wParam, so the receiver can tell a press from a
        // release, and lParam goes through as it came. Without a live notify window the event is
        // dropped but still counts as handled.
        if (m_notify && m_notify->GetSafeHwnd()) m_notify->PostMessage(WM_PP_LAUNCHER, message, lParam);
        return 0;
    case WM_SHOWWINDOW:
        // A hidden panel leaves no button holding the mouse.
        if (!wParam && ::GetCapture() && ::GetParent(::GetCapture()) == m_hWnd) ::ReleaseCapture();
        break;
    default:
        break;
    }
    return CQvPanel::WindowProc(message, wParam, lParam);
}

// Marks the client area valid without drawing; if it stayed invalid, Windows would keep sending
// WM_PAINT.
void CLauncherPanel::OnPaint() { ::ValidateRect(m_hWnd, nullptr); }
