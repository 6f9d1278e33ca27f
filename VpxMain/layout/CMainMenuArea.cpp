#include "VpxMain/layout/CMainMenuArea.h"

#include "ui/base/CQvLanguage.h"

CMainMenuArea::CMainMenuArea(CWnd& layout, CDC* background, int width, int height)
    : m_layout(layout), m_menu(&layout, kPendantMenus) {
    m_menu.SetBackgroundSource(background, width, height);
    m_menu.InitProperties();
    // Without a face no font would exist before the first language switch.
    CString face;
    CQvLanguage().GetFontName(face);
    m_menu.SetFontName(face);
}

void CMainMenuArea::Update() {
    if (m_menu.TopPanel().GetSafeHwnd()) m_menu.TopPanel().UpdateWindow();
}
