/*
 * Runs the main menu as one column of top items plus a sub-menu panel for each top item that has
 * been given sub-items. The panels report to this object through IMainMenuOwner; it opens and
 * closes sub-menus, asks the owner window for the focus and posts executed items to it. Sub-menu
 * settings are stored here first and reach the panels only when they are laid out or resized. The
 * profile's editorFacadeEvents flag selects between two behaviours for events, activation and
 * layout limits.
 */
#include "ui/menus/CMainMenu.h"

#include "shared/PostedMessage.h"
#include "ui/base/CMainMenuData.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/MenuEventQueue.h"
#include "ui/menus/portable/MenuProfile.h"

namespace {

constexpr int kScreenWidth = 640;
constexpr int kColumnHeight = 394;

struct Default {
    int id;
    int32_t value;
};

// Pairs of property id and start value. InitProperties sends them through SetProperty, so the ids
// are translated for the profile like those of any caller.
constexpr Default kTopDefaults[] = {
    {101, 43},
    {102, 0},
    {103, kScreenWidth},
    {105, kColumnHeight},
    {106, 2},
    {107, 0},
    {109, 8},
    {110, 250},
    {111, 0},
    {112, 0},
    {113, 0xFFFFFF},
    {114, 0},
    {115, 0xB44632},
    {116, 0xA0A0A0},
    {117, 40},
    {118, 10},
    {119, 6},
    {120, 6},
    {121, 110},
    {122, 58},
    {123, 5},
    {124, 2},
    {125, 10},
    {126, 26},
    {127, 48},
    {128, 24},
    {129, 47},
    {130, 2},
    {131, 0xFFFFFF},
    {132, 0},
    {133, 0xB44632},
    {134, 0xA0A0A0},
    {234, 505},
    {235, 506},
    {236, 508},
    {237, 507},
};

constexpr Default kSubDefaults[] = {
    {201, 5},   {213, 0xFFFFFF}, {214, 0},   {215, 0xB44632}, {216, 0xA0A0A0}, {217, 505},
    {218, 506}, {219, 508},      {220, 507}, {221, 2},        {222, 150},      {223, 50},
    {224, 2},   {225, 0},        {226, 6},   {227, 6},        {228, 7},        {229, 36},
    {230, 5},   {231, 3},        {232, 24},  {233, 24},
};

// Decides which ids SetSubMenuProperty may store. The id less 200 is the index into m_subSettings,
// so 222 uses slot 22, and an id let through wrongly could write outside the intended slots.
bool IsStoredSubSetting(int id) {
    return id == MAINMENU_SUB_PROP_TAB_WIDTH ||
           (id >= MAINMENU_SUB_PROP_TEXT_COLOR && id <= MAINMENU_SUB_PROP_ICON_HEIGHT);
}

// Frees a sub-menu's windowless items where the panel only forgets them, then its window.
void DestroySubMenu(CQvMainMenuSubPanel& sub, const WidgetProfile& profile) {
    // Under this profile flag DestroyAllButtons only forgets the items, so they must be deleted
    // while the panel still lists them; afterwards their pointers would be gone.
    if (profile.emptyingKeepsButtons)
        for (int i = 0; i < sub.GetButtonCount(); ++i) delete sub.GetButton(i);
    sub.DestroyAllButtons();
    if (sub.GetSafeHwnd()) sub.DestroyWindow();
}

} // namespace

// Sets the panel's size and callback before creating its window. Without an owner window no panel
// window is made, which is why many methods check the handle first.
CMainMenu::CMainMenu(CWnd* owner, const MenuProfile& profile)
    : m_profile(profile), m_owner(owner), m_top(profile), m_font(kComponentMainMenu) {
    m_top.SetParentWidth(kScreenWidth);
    m_top.SetHeight(kColumnHeight);
    m_top.SetOwner(static_cast<IMainMenuOwner*>(this));
    if (m_owner) m_top.CreatePanel(m_owner);
}

// Queued events go first, then the sub-menus, then the top window. The fonts are deleted last,
// because the panels were given them for drawing.
CMainMenu::~CMainMenu() {
    if (m_profile.editorFacadeEvents) DiscardQueuedMenuEvents(m_owner, WM_PP_MAIN_MENU);
    DestroySubMenus();
    if (m_top.GetSafeHwnd()) m_top.DestroyWindow();
    m_font.DeleteFonts();
}

void CMainMenu::InitProperties() {
    for (const Default& d : kTopDefaults) SetProperty(d.id, d.value);
    for (const Default& d : kSubDefaults) SetSubMenuProperty(d.id, d.value);
}

// The source is kept as a bare pointer and handed to sub-menus when SetSubItem makes them. Those
// already made are not updated here, so set it before adding sub-items.
void CMainMenu::SetBackgroundSource(CDC* source, int width, int height) {
    m_background = source;
    m_imageWidth = width;
    m_imageHeight = height;
    m_top.SetBackgroundSource(source, width, height);
}

void CMainMenu::SetFontName(const wchar_t* face) { m_font.CreateFonts(face); }

// A font set by the owner wins over the menu's own, which is chosen by the size and bold
// properties of the top panel.
CFont* CMainMenu::MenuFont() const {
    if (m_ownerFont) return m_ownerFont;
    return m_font.GetFont(m_top.GetProperty(MAINMENU_PROP_FONT_SIZE),
                          m_top.GetProperty(MAINMENU_PROP_FONT_BOLD));
}

int CMainMenu::SetTopItem(int itemId, int icon, int selectedIcon, const CString& caption, int slot) {
    return m_top.SetTopItem(itemId, icon, selectedIcon, caption, slot);
}

void CMainMenu::ResetTopItems() { m_top.ResetTopItems(); }

void CMainMenu::ShowTopItem(int itemId) { m_top.ShowTopItem(itemId); }

// The top panel is placed and its page laid out first, because LayoutSubMenu takes its position
// from the top buttons' rectangles. Only sub-menus of items displayed on the page are laid out;
// OpenSubMenu can lay one out later.
void CMainMenu::Refresh(int subMenusToo) {
    m_top.SetFont(MenuFont());
    m_top.SetOwner(static_cast<IMainMenuOwner*>(this));
    m_top.Place();
    m_top.LayoutPage();
    if (!subMenusToo) return;
    for (int i = 0; i < m_top.GetDisplayedCount(); ++i) LayoutSubMenu(m_top.GetDisplayed(i)->GetItemId());
}

void CMainMenu::Show(int flag) {
    if (!m_top.GetSafeHwnd()) return;
    if (flag) {
        if (!m_top.IsWindowVisible())
            m_top.SetWindowPos(HWND_TOP, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        return;
    }
    // Must come before hiding: Deactivate closes the sub-menus and removes the focus look only
    // while the top window is visible.
    Deactivate();
    m_top.SetFocusMark(0);
    m_top.ShowWindow(SW_HIDE);
}

// A zero flag does nothing; Deactivate is the way back. The active flag is set even when the
// window is hidden, but marks and focus look need a visible one. With editorFacadeEvents a
// repeated call applies the looks again, otherwise it returns at once.
void CMainMenu::Activate(int flag) {
    if (!flag || (m_active && !m_profile.editorFacadeEvents)) return;
    m_active = 1;
    if (!m_top.GetSafeHwnd() || !m_top.IsWindowVisible()) return;
    m_top.SetFocusMark(1);
    m_top.GiveFocusLook(m_top.CurrentButton());
}

void CMainMenu::Deactivate() {
    if (!m_active && !m_profile.editorFacadeEvents) return;
    m_active = 0;
    if (!m_top.GetSafeHwnd() || !m_top.IsWindowVisible()) return;
    for (auto& sub : m_subMenus) sub->HidePanel();
    m_top.SetFocusMark(0);
    if (CQvMainMenuTopButton* current = m_top.CurrentButton()) {
        current->SetFocusLook(0);
        current->Invalidate(false);
    }
}

// Matches on the top item id stored in the panel by SetSubItem; nullptr means the top item has no
// sub-menu.
CQvMainMenuSubPanel* CMainMenu::FindSubMenu(int topItem) const {
    for (const auto& sub : m_subMenus)
        if (sub->GetProperty(MAINMENU_SUB_PROP_TOP_ITEM) == topItem) return sub.get();
    return nullptr;
}

// Returns 0 when there is nothing to open, which OnTopItemChosen takes to mean that the top item
// itself is to be executed.
int CMainMenu::OpenSubMenu(int topItem) {
    CQvMainMenuTopButton* button = static_cast<CQvMainMenuTopButton*>(m_top.FindDisplayedByItemId(topItem));
    CQvMainMenuSubPanel* sub = FindSubMenu(topItem);
    if (!button || !sub || !sub->GetSafeHwnd()) return 0;
    CRect rect;
    button->GetWindowRect(&rect);
    // The anchor holds the button's screen rectangle from the last layout. If the button's top has
    // changed since, for example from 100 to 158, the sub-menu is laid out again before it opens.
    if (rect.top != sub->GetAnchorButton().top) LayoutSubMenu(topItem);
    sub->Open();
    return 1;
}

// The argument is ignored: the first visible sub-menu is hidden and the search stops. The owner
// hears of it only without editorFacadeEvents, and nothing is posted when none was open.
void CMainMenu::CloseSubMenu(int) {
    for (auto& sub : m_subMenus) {
        if (!sub->GetSafeHwnd() || !sub->IsWindowVisible()) continue;
        sub->HidePanel();
        if (m_owner && !m_profile.editorFacadeEvents)
            m_owner->PostMessage(WM_PP_MAIN_MENU, PP_CMD_SUBMENU_CLOSED, 0);
        return;
    }
}

// Empties the top panel's buttons as well, so the top items must be set again before the menu can
// be used.
void CMainMenu::DestroySubMenus() {
    m_top.DestroyAllButtons();
    for (auto& sub : m_subMenus) DestroySubMenu(*sub, *m_profile.widgets);
    m_subMenus.clear();
}

int CMainMenu::SetSubItem(int topItem, int itemId, int data, int icon, const CString& caption, int slot) {
    CQvMainMenuSubPanel* sub = FindSubMenu(topItem);
    if (!sub) {
        auto made = std::make_unique<CQvMainMenuSubPanel>(m_profile);
        // The first sub-item of a top item creates the panel. On failure the new panel is freed on
        // return and nothing is added to the list; the result is then 0 with editorFacadeEvents
        // and 1 without, so 1 does not prove that the item exists.
        if (!m_owner || !made->CreatePanel(m_owner, itemId)) return m_profile.editorFacadeEvents ? 0 : 1;
        made->SetProperty(MAINMENU_SUB_PROP_TOP_ITEM, topItem);
        made->SetProperty(MAINMENU_SUB_PROP_ITEM, itemId);
        made->SetOwner(static_cast<IMainMenuOwner*>(this));
        made->SetBackgroundSource(m_background, m_imageWidth, m_imageHeight);
        // The pointer is taken before the move empties made. It stays valid when the vector grows,
        // since only the unique_ptrs move and not the panels.
        sub = made.get();
        m_subMenus.push_back(std::move(made));
    }
    sub->SetItem(topItem, itemId, data, icon, caption, slot);
    return 1;
}

void CMainMenu::ResetSubItems(int topItem) {
    if (CQvMainMenuSubPanel* sub = FindSubMenu(topItem)) sub->ResetItems();
}

void CMainMenu::ShowSubItem(int topItem, int itemId) {
    CQvMainMenuSubPanel* sub = FindSubMenu(topItem);
    if (!sub || (m_profile.editorFacadeEvents && !sub->GetSafeHwnd())) return;
    // The caption choice is copied from the top panel before the item is shown, so that both
    // levels use the same setting.
    sub->SetProperty(MAINMENU_SUB_PROP_ALT_CAPTION, m_top.GetProperty(MAINMENU_PROP_ALT_CAPTION));
    sub->ShowItem(itemId);
}

// Passes the button's position, the limits and the stored settings to the sub-menu, then has it
// lay itself out. It needs a live top window and button, and does nothing when either or the
// sub-menu is missing. The coordinates are those of the owner's client area, except for the button
// rectangle kept as anchor, which stays in screen coordinates for the comparison in OpenSubMenu.
void CMainMenu::LayoutSubMenu(int topItem) {
    CQvMainMenuTopButton* button = m_top.FindButton(topItem);
    CQvMainMenuSubPanel* sub = FindSubMenu(topItem);
    if (!m_top.GetSafeHwnd() || !button || !button->GetSafeHwnd() || !sub) return;
    CRect panel, buttonRect, buttonInOwner;
    m_top.GetWindowRect(&panel);
    m_owner->ScreenToClient(&panel);
    button->GetWindowRect(&buttonRect);
    buttonInOwner = buttonRect;
    m_owner->ScreenToClient(&buttonInOwner);
    sub->KeepAnchor(buttonRect, panel);
    int direction = m_top.GetProperty(MAINMENU_PROP_DIRECTION);
    // A direction of 0 starts the sub-menu at the button's right edge, any other at its left.
    // Vertically it starts above the button by the top margin: a button top of 60 and a margin of
    // 7 give y = 53.
    int x = direction ? buttonInOwner.left : buttonInOwner.right;
    int y = buttonInOwner.top - m_subSettings[MAINMENU_SUB_PROP_TOP_MARGIN - 200];
    if (m_profile.editorFacadeEvents) {
        // The sub-menu may be as tall as the column less its margin, and as wide as the screen.
        int h = panel.Height() - m_top.GetProperty(MAINMENU_PROP_BUTTON_GAP);
        sub->SetProperty(MAINMENU_SUB_PROP_DIRECTION, direction);
        sub->SetProperty(MAINMENU_SUB_PROP_SCREEN_WIDTH, kScreenWidth);
        sub->SetProperty(MAINMENU_SUB_PROP_RIGHT_LIMIT, kScreenWidth);
        sub->SetProperty(MAINMENU_SUB_PROP_HEIGHT_LIMIT, h);
        sub->SetProperty(MAINMENU_SUB_PROP_TAB_HEIGHT, buttonInOwner.Height());
        for (int id :
             {MAINMENU_SUB_PROP_ICON_MODE, MAINMENU_PROP_SUB_BUTTON_WIDTH, MAINMENU_PROP_SUB_BUTTON_HEIGHT,
              MAINMENU_SUB_PROP_COLUMN_GAP, MAINMENU_SUB_PROP_ROW_GAP, MAINMENU_SUB_PROP_LEFT_MARGIN,
              MAINMENU_SUB_PROP_TOP_MARGIN, MAINMENU_SUB_PROP_ICON_WIDTH, MAINMENU_SUB_PROP_ICON_HEIGHT,
              MAINMENU_SUB_PROP_ICON_LEFT, MAINMENU_SUB_PROP_TEXT_LEFT, MAINMENU_SUB_PROP_TEXT_COLOR,
              MAINMENU_SUB_PROP_TEXT_COLOR2, MAINMENU_SUB_PROP_FACE_COLOR, MAINMENU_SUB_PROP_FRAME_COLOR})
            sub->SetProperty(id, m_subSettings[id - 200]);
        sub->SetFont(MenuFont());
        for (int id :
             {MAINMENU_SUB_PROP_TAB_WIDTH, MAINMENU_SUB_PROP_PAGE_UP_ICON, MAINMENU_SUB_PROP_PAGE_DOWN_ICON,
              MAINMENU_SUB_PROP_PAGE_UP_DISABLED_ICON, MAINMENU_SUB_PROP_PAGE_DOWN_DISABLED_ICON})
            sub->SetProperty(id, m_subSettings[id - 200]);
        sub->SetProperty(MAINMENU_SUB_PROP_ROWS_LIMIT, h);
        sub->LayOut(x, y);
        return;
    }
    sub->SetProperty(MAINMENU_SUB_PROP_DIRECTION, direction);
    sub->SetProperty(MAINMENU_SUB_PROP_SCREEN_WIDTH, m_top.GetProperty(MAINMENU_PROP_SCREEN_WIDTH));
    sub->SetProperty(MAINMENU_SUB_PROP_RIGHT_LIMIT, m_top.GetProperty(MAINMENU_PROP_SCREEN_WIDTH));
    sub->SetProperty(MAINMENU_SUB_PROP_HEIGHT_LIMIT, m_top.GetProperty(MAINMENU_PROP_HEIGHT));
    sub->SetProperty(MAINMENU_SUB_PROP_TAB_HEIGHT, buttonInOwner.Height());
    for (int id = MAINMENU_SUB_PROP_TEXT_COLOR; id <= MAINMENU_SUB_PROP_ICON_HEIGHT; ++id)
        sub->SetProperty(id, m_subSettings[id - 200]);
    // The tab width is stored outside the id range copied by the loop, so it needs its own step.
    sub->SetProperty(MAINMENU_SUB_PROP_TAB_WIDTH, m_subSettings[MAINMENU_SUB_PROP_TAB_WIDTH - 200]);
    sub->SetProperty(MAINMENU_SUB_PROP_ROWS_LIMIT,
                     kScreenWidth - m_top.GetProperty(MAINMENU_PROP_BUTTON_GAP));
    sub->SetFont(MenuFont());
    sub->LayOut(x, y);
}

// Sub-menus are hidden first so that none stays open at the old size. The size is given to each of
// them here because Refresh lays out only those whose top item is displayed.
void CMainMenu::ApplyButtonSize() {
    m_top.MarkLayoutPending();
    for (auto& sub : m_subMenus) {
        sub->HidePanel();
        sub->SetProperty(MAINMENU_PROP_SUB_BUTTON_WIDTH, m_subSettings[MAINMENU_PROP_SUB_BUTTON_WIDTH - 200]);
        sub->SetProperty(MAINMENU_PROP_SUB_BUTTON_HEIGHT,
                         m_subSettings[MAINMENU_PROP_SUB_BUTTON_HEIGHT - 200]);
    }
    Refresh(1);
}

void CMainMenu::SetProperty(int id, int32_t value) {
    m_top.SetProperty(MainMenuPanelId(m_profile, id), value);
}

int32_t CMainMenu::GetProperty(int id, int index) const {
    return m_top.GetProperty(MainMenuPanelId(m_profile, id), index);
}

// Ids that are not stored settings are ignored without notice. A new value shows in a panel only
// after LayoutSubMenu or, for the button size, ApplyButtonSize has copied it.
void CMainMenu::SetSubMenuProperty(int id, int32_t value) {
    if (IsStoredSubSetting(id)) m_subSettings[id - 200] = value;
}

// Locking closes the open sub-menus and returns 1 if there was one, else 0. Unlocking restores the
// remembered focus looks but opens no sub-menu again, so a caller that wants one back must use the
// result.
int CMainMenu::Lock(int lock) {
    if (!lock) {
        m_top.SetLocked(0);
        m_top.RestoreFocusLooks();
        for (auto& sub : m_subMenus) sub->SetProperty(MAINMENU_SUB_PROP_LOCK, 0);
        return 0;
    }
    // The looks are remembered before the lock and before the loop below changes a button's look,
    // so that unlocking can bring back what was there.
    m_top.RememberFocusLooks();
    m_top.SetLocked(1);
    int wasOpen = 0;
    for (auto& sub : m_subMenus) {
        sub->SetProperty(MAINMENU_SUB_PROP_LOCK, 1);
        if (!sub->GetSafeHwnd() || !sub->IsWindowVisible()) continue;
        sub->HidePanel();
        wasOpen = 1;
        // With its sub-menu gone the button must not stay pressed, or the toggle in
        // OnTopItemChosen would start from the wrong side.
        if (auto* button = m_top.FindButton(sub->GetProperty(MAINMENU_SUB_PROP_TOP_ITEM))) {
            button->SetPressed(0);
            m_top.GiveSelectedLook(button);
        }
    }
    return wasOpen;
}

// Sends rather than posts, because callers need the answer at once. The scroll case takes 0 as
// consent; -1 is returned when there is no owner to ask.
int CMainMenu::AskFocus(int columnPressed) {
    if (!m_owner) return -1;
    // A plain value, not a record: the receiver frees nothing.
    return static_cast<int>(m_owner->SendMessage(WM_PP_MAIN_MENU, PP_CMD_FOCUS, columnPressed));
}

// The record travels in lParam and its ownership is handed to PostItemInLParam. The profile
// decides which record type is built, so the receiver must read the type that matches.
void CMainMenu::Post(uint32_t event, int item, int subItem, int data) {
    if (!m_owner) return;
    std::unique_ptr<CMenuData> record(m_profile.editorFacadeEvents ? new CMainMenuData(item, subItem, data)
                                                                   : new CMenuData(item, subItem, data));
    PostItemInLParam(m_owner->GetSafeHwnd(), WM_PP_MAIN_MENU, event, std::move(record));
}

int CMainMenu::OnTopPanelNotify(int code, int value) {
    switch (code) {
    case kAskFocus:
        return AskFocus(m_profile.editorFacadeEvents ? 1 : 0);
    case kTopItemChosen:
        OnTopItemChosen(value);
        return -1;
    case kCloseSubMenu:
        CloseSubMenu(value);
        return 0;
    case kScroll: {
        // An active menu pages at once. Otherwise the owner is asked first, and only an answer of
        // 0 turns the page and activates the menu; any other answer goes back to the panel with
        // nothing changed.
        if (m_active) {
            m_top.TurnPage(value);
            return 0;
        }
        int answer = AskFocus(0);
        if (answer == 0) {
            m_top.TurnPage(value);
            Activate(1);
        }
        return answer;
    }
    default:
        return -1;
    }
}

// Handles two codes and ignores the rest. The button may be missing, so the looks are guarded,
// while the close and the post go ahead without it.
void CMainMenu::OnSubPanelNotify(int code, int topItem, int item, int data) {
    auto* button = m_top.FindButton(topItem);
    if (code == kSubAsksClose) {
        CloseSubMenu(topItem);
        if (button) {
            button->SetPressed(0);
            m_top.GiveFocusLook(button);
        }
        return;
    }
    if (code != kSubItemExecuted) return;
    // The sub-menu has hidden itself: its button is no longer pressed, and the next press opens it again.
    if (button) {
        button->SetPressed(0);
        m_top.GiveFocusLook(button);
    }
    Post(PP_CMD_ITEM_EXECUTED, topItem, item, data);
}

// Shows the button pressed before trying its sub-menu, and leaves it so if one opens. Otherwise
// the item is executed and the press is undone: item 7 without a sub-menu goes from 0 to 1, posts
// 7 with -1 for both sub-item and data, and returns to 0.
void CMainMenu::OnTopItemChosen(int itemId) {
    if (!m_top.IsWindowVisible()) return;
    auto* button = m_top.FindButton(itemId);
    if (!button) return;
    button->SetPressed(!button->GetPressed());
    button->Invalidate(false);
    if (OpenSubMenu(itemId)) return;
    Post(PP_CMD_TOP_ITEM_EXECUTED, itemId, -1, -1);
    button->SetPressed(!button->GetPressed());
    button->Invalidate(false);
}
