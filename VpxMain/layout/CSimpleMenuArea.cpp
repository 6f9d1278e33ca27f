/*
 * Creates the menu window, then sets its colours, font, position and text layout.
 */
#include "VpxMain/layout/CSimpleMenuArea.h"

#include "ui/base/CQvLanguage.h"

CSimpleMenuArea::CSimpleMenuArea(CWnd& layout) : m_menu(&layout) {
    m_menu.Create();
    m_menu.SetColors(0xFFFFFF, 0xD2805A);
    m_menu.SetColors2(0, 0xA0A0A0);
    CString face;
    CQvLanguage().GetFontName(face);
    m_menu.SetFontName(face);
    m_menu.SetWindowRect(0, 0, 43, 244, 394);
    m_menu.SetFontSize(0, 1);
    m_menu.SetButtonWidth(0, 110);
    m_menu.SetTextTop(0, 7);
    m_menu.SetIconLeft(0, 40);
    m_menu.SetRowsPerColumn(4);
}

// Repeats the constructor's font steps in the same order, face and then size, leaving position and
// colours alone.
void CSimpleMenuArea::SetLanguage(const wchar_t* face) {
    m_menu.SetFontName(face);
    m_menu.SetFontSize(0, 1);
}
