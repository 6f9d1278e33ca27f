// The view's two menus: the shared background picture they draw from, making them, filling them from the
// editor's tables in the current language, and placing them for the layout and the edit state.
#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/EditorMenus.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/menus/CMainMenu.h"
#include "ui/menus/CPullDownMenu.h"
#include "ui/widgets/CQvPanel.h"
#include "ui/widgets/ImageSurface.h"

using namespace editor_menus;

namespace {

// The menus' background picture: two images of this size, one above the other.
constexpr int kPictureWidth = 634, kPictureHeight = 360;

// Works for both menu classes because each offers SetProperty and SetSubMenuProperty. Properties
// are applied in list order, so a later entry with the same id is set last.
template <class Menu>
void SetLook(Menu& menu, const std::vector<Property>& top, const std::vector<Property>& sub) {
    for (const Property& p : top) menu.SetProperty(p.id, p.value);
    for (const Property& p : sub) menu.SetSubMenuProperty(p.id, p.value);
}

} // namespace

// Has to run before CreateMenus, which hands this surface to both menus. The bitmap is 634 by 720
// pixels, twice the picture height, since the two images lie one above the other. If the surface
// cannot be made, nothing is painted.
void CKelvadraCEView::CreateDrawBuffer() {
    CClientDC client(this);
    if (!CreateImageSurface(&client, m_drawDC, m_drawBitmap, m_drawPrevious, kPictureWidth,
                            2 * kPictureHeight))
        return;
    CQvPanel painter(kEditorWidgets);
    painter.SetTextColor(0xFFFFFF);
    painter.SetFaceColor(0xB44632);
    painter.SetTextColor2(0);
    painter.SetFrameColor(0xA0A0A0);
    painter.PaintFrameImages(&m_drawDC, kPictureWidth, kPictureHeight);
}

void CKelvadraCEView::DeleteDrawBuffer() { ReleaseImageSurface(m_drawDC, m_drawBitmap, m_drawPrevious); }

// Returns 0 while the frame has no area yet, so that a later call can make the menus, and 1 when
// they exist. An existing main menu stands for both, so a repeated call creates nothing.
int CKelvadraCEView::CreateMenus() {
    RECT frameClient{0, 0, 0, 0};
    if (CMainFrame* frame = Frame()) frame->GetClientRect(&frameClient);
    if (frameClient.right <= frameClient.left && frameClient.bottom <= frameClient.top) return 0;
    if (m_mainMenu) return 1;
    RECT client;
    GetClientRect(&client);
    CreateMainMenu();
    SetMainMenuGeometry(client);
    SetupMainMenuItems();
    m_mainMenu->Show(1);
    CreatePullDownMenu(client);
    LayoutPullDownMenu();
    return 1;
}

void CKelvadraCEView::CreateMainMenu() {
    m_mainMenu = std::make_unique<CMainMenu>(this, kEditorMenus);
    // Without a drawing surface the menu gets a null source instead of a context that has no
    // handle.
    m_mainMenu->SetBackgroundSource(m_drawDC.GetSafeHdc() ? &m_drawDC : nullptr, kPictureWidth,
                                    kPictureHeight);
    SetLook(*m_mainMenu, MainMenuLook(m_app->GetLanguageIndex()), MainSubMenuLook());
}

void CKelvadraCEView::CreatePullDownMenu(const RECT& client) {
    m_pullDown = std::make_unique<CPullDownMenu>(this, client.right - client.left, client.bottom - client.top,
                                                 kEditorMenus);
    m_pullDown->SetBackgroundSource(m_drawDC.GetSafeHdc() ? &m_drawDC : nullptr, kPictureWidth,
                                    kPictureHeight);
    SetLook(*m_pullDown, BarLook(), BarSubMenuLook());
}

void CKelvadraCEView::SetMainMenuGeometry(const RECT& client) {
    if (!m_mainMenu) return;
    // The place depends on the edit state as well as on the layout, so it must be worked out again
    // whenever either changes.
    const MainMenuPlace place = MainMenuGeometry(m_app->Layout(), m_edit != 0, client.right - client.left,
                                                 client.bottom - client.top);
    m_mainMenu->SetProperty(EditorMainMenuProp(MAINMENU_PROP_SCREEN_WIDTH), place.width);
    m_mainMenu->SetProperty(EditorMainMenuProp(MAINMENU_PROP_TOP), place.top);
    m_mainMenu->SetProperty(EditorMainMenuProp(MAINMENU_PROP_EDGE_OFFSET), 0);
    m_mainMenu->SetProperty(EditorMainMenuProp(MAINMENU_PROP_HEIGHT), place.height);
    m_mainMenu->SetProperty(EditorMainMenuProp(MAINMENU_PROP_BUTTON_SPACING), place.placement);
}

void CKelvadraCEView::SetupMainMenuItems() {
    if (!m_mainMenu) return;
    const int slot = m_app->GetLanguageIndex();
    m_mainMenu->SetFont(m_hasTextFont ? &m_textFont : nullptr);
    m_mainMenu->SetProperty(EditorMainMenuProp(MAINMENU_PROP_ALT_CAPTION), slot);
    // The menu stays locked while captions and visible items change, and the lock is released only
    // after both are in place.
    m_mainMenu->Lock(1);
    // One bit per language records which captions are already loaded. With slot 2 the bit is 4: a
    // mask of 1 gives 1 & 4 = 0, so the menu is filled and the mask becomes 5. Coming back to slot
    // 2 later finds 5 & 4 = 4 and only switches the caption.
    if (!(m_mainMenuSlots & (1 << slot))) {
        FillMainMenu();
        m_mainMenuSlots |= 1 << slot;
    }
    ShowMenusForState();
    m_mainMenu->Lock(0);
}

void CKelvadraCEView::FillMainMenu() {
    const int slot = m_app->GetLanguageIndex();
    for (const MainTopRow& row : MainTopRows())
        m_mainMenu->SetTopItem(row.id, row.icon, row.selectedIcon, m_app->GetText(row.text), slot);
    for (const MainSubRow& row : MainSubRows())
        m_mainMenu->SetSubItem(row.top, row.command, row.icon, row.selectedIcon, m_app->GetText(row.text),
                               slot);
}

// Rebuilds the visible set from nothing for the current edit state. The top items are shown and
// refreshed before the submenus are filled, and a submenu without visible items is not laid out.
void CKelvadraCEView::ShowMenusForState() {
    if (!m_mainMenu) return;
    const int32_t state = MenuState(m_edit != 0);
    const std::vector<int32_t> tops = ShownTopItems(state);
    m_mainMenu->ResetTopItems();
    for (const int32_t top : tops) m_mainMenu->ShowTopItem(top);
    m_mainMenu->Refresh(0);
    for (const int32_t top : tops) {
        m_mainMenu->ResetSubItems(top);
        const std::vector<int32_t> items = ShownSubItems(top, state);
        for (const int32_t item : items) m_mainMenu->ShowSubItem(top, item);
        if (!items.empty()) m_mainMenu->LayoutSubMenu(top);
    }
}

void CKelvadraCEView::FillPullDownMenu() {
    // The bar's entries are numbered from 1, so texts[0] belongs to entry 1. The bar has no
    // caption slots per language, so its texts are written again on each layout.
    const auto texts = BarEntryTexts();
    for (size_t i = 0; i < texts.size(); ++i)
        m_pullDown->SetTopItem(static_cast<int>(i + 1), m_app->GetText(texts[i]));
    for (const PaletteRow& row : PaletteRows())
        m_pullDown->SetSubItem(row.entry, row.command, row.icon, m_app->GetText(row.text));
}

void CKelvadraCEView::LayoutPullDownMenu() {
    if (!m_pullDown) return;
    m_pullDown->SetFont(m_hasTextFont ? &m_textFont : nullptr);
    FillPullDownMenu();
    const BarPlace place = BarGeometry(m_app->Layout());
    // The bar is as wide as the control's client area; the rectangle stays empty, and the width 0,
    // until the control has a window.
    RECT control{0, 0, 0, 0};
    if (m_control.GetSafeHwnd()) m_control.GetClientRect(&control);
    m_pullDown->SetProperty(PULLDOWN_PROP_TOP, place.top);
    m_pullDown->SetProperty(PULLDOWN_PROP_HEIGHT, place.height);
    m_pullDown->SetProperty(PULLDOWN_PROP_WIDTH, control.right - control.left);
    // The tab width is read back from the bar itself so that the submenu tabs match its buttons.
    m_pullDown->SetSubMenuProperty(PULLDOWN_SUB_PROP_TAB_WIDTH,
                                   m_pullDown->GetProperty(PULLDOWN_PROP_BUTTON_WIDTH));
    m_pullDown->Refresh();
    m_pullDown->LayoutSubMenus();
    // The bar is visible only in the edit state, so a change of m_edit needs a new layout to take
    // effect.
    m_pullDown->Show(m_edit);
}

// After a change of layout, edit state or language.
void CKelvadraCEView::ArrangeMenus() {
    // May be called before the menus exist, because each of the three steps returns early without
    // its menu.
    RECT client;
    GetClientRect(&client);
    SetMainMenuGeometry(client);
    SetupMainMenuItems();
    LayoutPullDownMenu();
}

void CKelvadraCEView::DestroyMenus() {
    // The submenus are destroyed while the main menu object still exists; only then are both menus
    // released. Without a main menu this part is skipped.
    if (m_mainMenu) {
        m_mainMenu->Show(0);
        m_mainMenu->DestroySubMenus();
    }
    m_mainMenu.reset();
    m_pullDown.reset();
}
