#include "VpxMain/layout/CLauncherArea.h"

#include "ui/base/portable/PanelProperties.h"

CLauncherArea::CLauncherArea(CWnd& layout, int type)
    : m_menu(&layout, &layout, type == 1 ? LAUNCHER_PANEL_BAR : LAUNCHER_PANEL_SECOND, 0) {
    m_menu.SetFont(-1, nullptr, 0);
    m_menu.SetType(type);
}

void CLauncherArea::Update() {
    // A state change shows at the next paint of its button: repaint them all now.
    if (CLauncherPanel* panel = m_menu.Panel(); panel && panel->GetSafeHwnd()) {
        panel->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
}
