/*
 * Builds the pull-down bar, setting its background before its properties, then gives top items 1
 * to 4 empty captions and one empty sub-item each.
 */
#include "VpxMain/layout/CPullDownArea.h"

#include "VpxMain/layout/portable/MenuIcons.h"

CPullDownArea::CPullDownArea(CWnd& layout, CDC* background, int width, int height)
    : m_menu(&layout, width, height, kPendantMenus) {
    m_menu.SetBackgroundSource(background, width, height);
    m_menu.InitProperties();
    for (int index = 1; index <= 4; ++index) {
        m_menu.SetTopItem(index, CString());
        m_menu.SetSubItem(index, 1, kNoMenuIcon, CString());
    }
}
