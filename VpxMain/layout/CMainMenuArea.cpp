/*
 * Gives the main menu its background before initialising its properties, and repaints the top
 * panel only once its window exists.
 */
#include "VpxMain/layout/CMainMenuArea.h"

CMainMenuArea::CMainMenuArea(CWnd& layout, CDC* background, int width, int height)
    : m_layout(layout), m_menu(&layout, kPendantMenus) {
    m_menu.SetBackgroundSource(background, width, height);
    m_menu.InitProperties();
}

void CMainMenuArea::Update() {
    if (m_menu.TopPanel().GetSafeHwnd()) m_menu.TopPanel().UpdateWindow();
}
