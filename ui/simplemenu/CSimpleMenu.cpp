/*
 * Passes calls on to the tab menu it owns, and does nothing once Destroy has dropped that menu.
 * AddTab, AddItem, ClearTab and ShowItem are also ignored while the lock is set. Item calls find
 * their page by key, so AddTab has to come before them. The rectangle, row and width settings are
 * only stored and reach the windows at the next Layout.
 */
#include "ui/simplemenu/CSimpleMenu.h"

CSimpleMenu::CSimpleMenu(CWnd* owner) : m_owner(owner), m_menu(std::make_unique<CTabMenu>(owner)) {
    m_menu->CreateMenuWindow();
}

CSimpleMenu::~CSimpleMenu() { Destroy(); }

// The constructor has already made the window, and CreateMenuWindow returns at once when one
// exists, so a repeat changes nothing. After Destroy no menu is left and this creates none.
void CSimpleMenu::Create() {
    if (m_menu) m_menu->CreateMenuWindow();
}

void CSimpleMenu::Destroy() {
    if (!m_menu) return;
    m_menu->DestroyPanels();
    m_menu.reset();
}

void CSimpleMenu::Layout() {
    if (m_menu) m_menu->Layout();
}

void CSimpleMenu::Show(int show) {
    if (!m_menu) return;
    if (show)
        m_menu->ShowMenu();
    else
        m_menu->HideMenu();
}

void CSimpleMenu::Activate(int activate) {
    if (m_menu) m_menu->ActivateCurrent(activate);
}

void CSimpleMenu::AddTab(int key, int menuId, const CString& caption, int selector) {
    if (m_menu && !m_lock) m_menu->AddTab(key, menuId, caption, selector);
}

// The two unnamed icon arguments are dropped. A key without a page drops the item as well.
void CSimpleMenu::AddItem(int key, int itemId, int, int, const CString& caption, int selector) {
    if (!m_menu || m_lock) return;
    if (CTabPanel* panel = m_menu->FindTab(key)) panel->AddItem(itemId, caption, selector);
}

void CSimpleMenu::ClearTab(int key) {
    if (!m_menu || m_lock) return;
    if (CTabPanel* panel = m_menu->FindTab(key)) panel->ClearTab();
}

void CSimpleMenu::ShowItem(int key, int itemId) {
    if (!m_menu || m_lock) return;
    if (CTabPanel* panel = m_menu->FindTab(key)) panel->ShowItem(itemId);
}

void CSimpleMenu::SetFontName(const wchar_t* face) {
    if (m_menu && m_menu->Fonts()) m_menu->Fonts()->CreateFonts(face);
}

void CSimpleMenu::SetFontSize(int mode, int sizeIndex) {
    if (!m_menu || mode != 0 || !m_menu->Fonts()) return;
    m_menu->ApplyFont(m_menu->Fonts()->GetFont(sizeIndex, 0));
}

void CSimpleMenu::SetWindowRect(int mode, int left, int top, int width, int height) {
    // CRect takes edges, not sizes: left 10 and width 100 give a right edge of 110.
    if (m_menu && mode == 0) m_menu->SetStoredRect(CRect(left, top, left + width, top + height));
}

void CSimpleMenu::SetRowsPerColumn(int rows) {
    if (m_menu) m_menu->SetRows(rows);
}

void CSimpleMenu::SetButtonWidth(int mode, int width) {
    if (m_menu && mode == 0) m_menu->SetButtonWidth(width);
}

void CSimpleMenu::SetTextTop(int mode, int margin) {
    if (m_menu && mode == 0) m_menu->SetItemTextMargin(margin);
}

void CSimpleMenu::SetIconLeft(int mode, int offset) {
    if (m_menu && mode == 0) m_menu->SetItemIconLeft(offset);
}

void CSimpleMenu::SetColors(COLORREF text, COLORREF face) {
    if (!m_menu) return;
    m_menu->SetTextColor(text);
    m_menu->SetFaceColor(face);
}

void CSimpleMenu::SetColors2(COLORREF text2, COLORREF frame) {
    if (!m_menu) return;
    m_menu->SetTextColor2(text2);
    m_menu->SetFrameColor(frame);
}

void CSimpleMenu::SetAltCaption(int selector) {
    if (m_menu) m_menu->SetSelector(selector);
}
