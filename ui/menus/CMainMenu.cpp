#include "ui/menus/CMainMenu.h"

#include "shared/PostedMessage.h"
#include "ui/base/CMainMenuData.h"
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

bool IsStoredSubSetting(int id) { return id == 201 || (id >= 213 && id <= 233); }

constexpr bool kEditor = kMenuProfile.editorFacadeEvents;

// Frees a sub-menu's windowless items where the panel only forgets them, then its window.
void DestroySubMenu(CQvMainMenuSubPanel& sub) {
    if constexpr (kWidgetProfile.emptyingKeepsButtons)
        for (int i = 0; i < sub.GetButtonCount(); ++i) delete sub.GetButton(i);
    sub.DestroyAllButtons();
    if (sub.GetSafeHwnd()) sub.DestroyWindow();
}

} // namespace

CMainMenu::CMainMenu(CWnd* owner) : m_owner(owner), m_font(kComponentMainMenu) {
    m_top.SetParentWidth(kScreenWidth);
    m_top.SetHeight(kColumnHeight);
    m_top.SetOwner(static_cast<IMainMenuOwner*>(this));
    if (m_owner) m_top.CreatePanel(m_owner);
}

CMainMenu::CMainMenu(CWnd* owner, int, int) : CMainMenu(owner) {}

CMainMenu::~CMainMenu() {
    if constexpr (kEditor) DiscardQueuedMenuEvents(m_owner, WM_PP_MAIN_MENU);
    DestroySubMenus();
    if (m_top.GetSafeHwnd()) m_top.DestroyWindow();
    m_font.DeleteFonts();
}

void CMainMenu::InitProperties() {
    for (const Default& d : kTopDefaults) m_top.SetProperty(d.id, d.value);
    for (const Default& d : kSubDefaults) SetSubMenuProperty(d.id, d.value);
}

void CMainMenu::SetBackgroundSource(CDC* source, int width, int height) {
    m_background = source;
    m_imageWidth = width;
    m_imageHeight = height;
    m_top.SetBackgroundSource(source, width, height);
}

void CMainMenu::SetFontName(const wchar_t* face) { m_font.CreateFonts(face); }

CFont* CMainMenu::MenuFont() const {
    if (m_ownerFont) return m_ownerFont;
    return m_font.GetFont(m_top.GetProperty(106), m_top.GetProperty(107));
}

int CMainMenu::SetTopItem(int itemId, int icon, int selectedIcon, const CString& caption, int slot) {
    return m_top.SetTopItem(itemId, icon, selectedIcon, caption, slot);
}

void CMainMenu::ResetTopItems() { m_top.ResetTopItems(); }

void CMainMenu::ShowTopItem(int itemId) { m_top.ShowTopItem(itemId); }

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
    Deactivate();
    m_top.SetFocusMark(0);
    m_top.ShowWindow(SW_HIDE);
}

void CMainMenu::Activate(int flag) {
    if (!flag || (m_active && !kEditor)) return;
    m_active = 1;
    if (!m_top.GetSafeHwnd() || !m_top.IsWindowVisible()) return;
    m_top.SetFocusMark(1);
    m_top.GiveFocusLook(m_top.CurrentButton());
}

void CMainMenu::Deactivate() {
    if (!m_active && !kEditor) return;
    m_active = 0;
    if (!m_top.GetSafeHwnd() || !m_top.IsWindowVisible()) return;
    for (auto& sub : m_subMenus) sub->HidePanel();
    m_top.SetFocusMark(0);
    if (CQvMainMenuTopButton* current = m_top.CurrentButton()) {
        current->SetFocusLook(0);
        current->Invalidate(false);
    }
}

CQvMainMenuSubPanel* CMainMenu::FindSubMenu(int topItem) const {
    for (const auto& sub : m_subMenus)
        if (sub->GetProperty(211) == topItem) return sub.get();
    return nullptr;
}

int CMainMenu::OpenSubMenu(int topItem) {
    CQvMainMenuTopButton* button = static_cast<CQvMainMenuTopButton*>(m_top.FindDisplayedByItemId(topItem));
    CQvMainMenuSubPanel* sub = FindSubMenu(topItem);
    if (!button || !sub || !sub->GetSafeHwnd()) return 0;
    CRect rect;
    button->GetWindowRect(&rect);
    if (rect.top != sub->GetAnchorButton().top) LayoutSubMenu(topItem);
    sub->Open();
    return 1;
}

void CMainMenu::CloseSubMenu(int) {
    for (auto& sub : m_subMenus) {
        if (!sub->GetSafeHwnd() || !sub->IsWindowVisible()) continue;
        sub->HidePanel();
        if (m_owner && !kEditor) m_owner->PostMessage(WM_PP_MAIN_MENU, PP_CMD_SUBMENU_CLOSED, 0);
        return;
    }
}

void CMainMenu::DestroySubMenus() {
    m_top.DestroyAllButtons();
    for (auto& sub : m_subMenus) DestroySubMenu(*sub);
    m_subMenus.clear();
}

int CMainMenu::SetSubItem(int topItem, int itemId, int data, int icon, const CString& caption, int slot) {
    CQvMainMenuSubPanel* sub = FindSubMenu(topItem);
    if (!sub) {
        auto made = std::make_unique<CQvMainMenuSubPanel>();
        if (!m_owner || !made->CreatePanel(m_owner, itemId)) return kEditor ? 0 : 1;
        made->SetProperty(211, topItem);
        made->SetProperty(212, itemId);
        made->SetOwner(static_cast<IMainMenuOwner*>(this));
        made->SetBackgroundSource(m_background, m_imageWidth, m_imageHeight);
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
    if (!sub || (kEditor && !sub->GetSafeHwnd())) return;
    sub->SetProperty(204, m_top.GetProperty(112));
    sub->ShowItem(itemId);
}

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
    int direction = m_top.GetProperty(111);
    int x = direction ? buttonInOwner.left : buttonInOwner.right;
    int y = buttonInOwner.top - m_subSettings[227 - 200];
    if constexpr (kEditor) {
        // The sub-menu may be as tall as the column less its margin, and as wide as the screen.
        int h = panel.Height() - m_top.GetProperty(123);
        sub->SetProperty(203, direction);
        sub->SetProperty(205, kScreenWidth);
        sub->SetProperty(206, kScreenWidth);
        sub->SetProperty(207, h);
        sub->SetProperty(202, buttonInOwner.Height());
        for (int id : {221, 222, 223, 230, 231, 226, 227, 232, 233, 228, 229, 213, 214, 215, 216})
            sub->SetProperty(id, m_subSettings[id - 200]);
        sub->SetFont(MenuFont());
        for (int id : {201, 217, 218, 219, 220}) sub->SetProperty(id, m_subSettings[id - 200]);
        sub->SetProperty(208, h);
        sub->LayOut(x, y);
        return;
    }
    sub->SetProperty(203, direction);
    sub->SetProperty(205, m_top.GetProperty(103));
    sub->SetProperty(206, m_top.GetProperty(103));
    sub->SetProperty(207, m_top.GetProperty(105));
    sub->SetProperty(202, buttonInOwner.Height());
    for (int id = 213; id <= 233; ++id) sub->SetProperty(id, m_subSettings[id - 200]);
    sub->SetProperty(201, m_subSettings[201 - 200]);
    sub->SetProperty(208, kScreenWidth - m_top.GetProperty(124));
    sub->SetFont(MenuFont());
    sub->LayOut(x, y);
}

void CMainMenu::ApplyButtonSize() {
    m_top.MarkLayoutPending();
    for (auto& sub : m_subMenus) {
        sub->HidePanel();
        sub->SetProperty(222, m_subSettings[222 - 200]);
        sub->SetProperty(223, m_subSettings[223 - 200]);
    }
    Refresh(1);
}

void CMainMenu::SetProperty(int id, int32_t value) { m_top.SetProperty(id, value); }

int32_t CMainMenu::GetProperty(int id, int index) const { return m_top.GetProperty(id, index); }

void CMainMenu::SetSubMenuProperty(int id, int32_t value) {
    if (IsStoredSubSetting(id)) m_subSettings[id - 200] = value;
}

int CMainMenu::Lock(int lock) {
    if (!lock) {
        m_top.SetLocked(0);
        m_top.RestoreFocusLooks();
        for (auto& sub : m_subMenus) sub->SetProperty(210, 0);
        return 0;
    }
    m_top.RememberFocusLooks();
    m_top.SetLocked(1);
    int wasOpen = 0;
    for (auto& sub : m_subMenus) {
        sub->SetProperty(210, 1);
        if (!sub->GetSafeHwnd() || !sub->IsWindowVisible()) continue;
        sub->HidePanel();
        wasOpen = 1;
        if (auto* button = m_top.FindButton(sub->GetProperty(211))) {
            button->SetPressed(0);
            m_top.GiveFocusLook(button);
        }
    }
    return wasOpen;
}

int CMainMenu::AskFocus(int columnPressed) {
    if (!m_owner) return -1;
    // A plain value, not a record: the receiver frees nothing.
    return static_cast<int>(m_owner->SendMessage(WM_PP_MAIN_MENU, PP_CMD_FOCUS, columnPressed));
}

void CMainMenu::Post(uint32_t event, int item, int subItem, int data) {
    if (!m_owner) return;
    std::unique_ptr<CMenuData> record(kEditor ? new CMainMenuData(item, subItem, data)
                                              : new CMenuData(item, subItem, data));
    PostItemInLParam(m_owner->GetSafeHwnd(), WM_PP_MAIN_MENU, event, std::move(record));
}

int CMainMenu::OnTopPanelNotify(int code, int value) {
    switch (code) {
    case kAskFocus:
        return AskFocus(kEditor ? 1 : 0);
    case kTopItemChosen:
        OnTopItemChosen(value);
        return -1;
    case kCloseSubMenu:
        CloseSubMenu(value);
        return 0;
    case kScroll: {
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
