/*
 * Keeps a pull-down bar and its drop-downs working together without being a window itself: it
 * passes captions, colours and sizes down to the panels and turns their callbacks into
 * WM_PP_PULLDOWN messages for the owner window. Drop-down settings wait in m_subSettings and reach
 * a panel when LayoutSubMenu or ApplyButtonSize hands them over. The bar has to be laid out first,
 * because LayoutSubMenus takes the anchor of a drop-down from the rectangle of its bar button. The
 * profile's editorFacadeEvents flag switches both the field order of the records and several focus
 * and closing rules.
 */
#include "ui/menus/CPullDownMenu.h"

#include "shared/PostedMessage.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/MenuEventQueue.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/SmallControlRules.h"

namespace {

struct Default {
    int id;
    int32_t value;
};

// The screen size is not in this table: the constructor sets it, and InitProperties does not write
// it again.
constexpr Default kBarDefaults[] = {
    {PULLDOWN_PROP_DIRECTION, 0},
    {PULLDOWN_PROP_TOP, 0},
    {PULLDOWN_PROP_LEFT, 0},
    {PULLDOWN_PROP_WIDTH, 338},
    {PULLDOWN_PROP_HEIGHT, 43},
    {PULLDOWN_PROP_FONT_SIZE, 2},
    {PULLDOWN_PROP_FONT_BOLD, 0},
    {PULLDOWN_PROP_FACE_COLOR, 0xB44632},
    {PULLDOWN_PROP_FRAME_COLOR, 0xA0A0A0},
    {PULLDOWN_PROP_BUTTON_GAP, 0},
    {PULLDOWN_PROP_VERTICAL_MARGIN, 2},
    {PULLDOWN_PROP_SIDE_MARGIN, 1},
    {PULLDOWN_PROP_BUTTON_TEXT_COLOR, 0xFFFFFF},
    {PULLDOWN_PROP_BUTTON_TEXT_COLOR2, 0},
    {PULLDOWN_PROP_BUTTON_FACE_COLOR, 0xB44632},
    {PULLDOWN_PROP_BUTTON_FRAME_COLOR, 0xA0A0A0},
    {PULLDOWN_PROP_SPARE, 2},
};

// These values pass through SetSubMenuProperty, so a new entry takes effect only if
// IsStoredSubSetting accepts its id and LayoutSubMenu hands it out. The tab width here is a
// starting value that Refresh replaces with the bar's button width.
constexpr Default kSubDefaults[] = {
    {PULLDOWN_SUB_PROP_TAB_WIDTH, 338},
    {PULLDOWN_SUB_PROP_TAB_HEIGHT, 5},
    {PULLDOWN_PROP_SUB_BUTTON_WIDTH, 120},
    {PULLDOWN_PROP_SUB_BUTTON_HEIGHT, 45},
    {PULLDOWN_SUB_PROP_ICON_TOP, 0},
    {PULLDOWN_SUB_PROP_COLUMN_GAP, 3},
    {PULLDOWN_SUB_PROP_ROW_GAP, 3},
    {PULLDOWN_SUB_PROP_TEXT_COLOR, 0xFFFFFF},
    {PULLDOWN_SUB_PROP_TEXT_COLOR2, 0},
    {PULLDOWN_SUB_PROP_FACE_COLOR, 0xB44632},
    {PULLDOWN_SUB_PROP_FRAME_COLOR, 0xA0A0A0},
    {PULLDOWN_SUB_PROP_ICON_WIDTH, 32},
    {PULLDOWN_SUB_PROP_ICON_HEIGHT, 32},
    {PULLDOWN_SUB_PROP_PAGE_UP_ICON, 505},
    {PULLDOWN_SUB_PROP_PAGE_DOWN_ICON, 506},
    {PULLDOWN_SUB_PROP_PAGE_UP_DISABLED_ICON, 508},
    {PULLDOWN_SUB_PROP_PAGE_DOWN_DISABLED_ICON, 507},
    {PULLDOWN_SUB_PROP_TEXT_TOP, 4},
    {PULLDOWN_SUB_PROP_LEFT_MARGIN, 4},
    {PULLDOWN_SUB_PROP_TOP_MARGIN, 4},
};

// Guards the writes to m_subSettings, which is indexed by id - 200: an id accepted here must lie
// in 200-252 or the write leaves the array. The range test relies on the numeric order of the
// constants between the sub-button width and the text top.
bool IsStoredSubSetting(int id) {
    return id == PULLDOWN_SUB_PROP_TAB_WIDTH || id == PULLDOWN_SUB_PROP_TAB_HEIGHT ||
           id == PULLDOWN_SUB_PROP_BACK_COLOR ||
           (id >= PULLDOWN_PROP_SUB_BUTTON_WIDTH && id <= PULLDOWN_SUB_PROP_TEXT_TOP) ||
           id == PULLDOWN_SUB_PROP_LEFT_MARGIN || id == PULLDOWN_SUB_PROP_TOP_MARGIN;
}

// The editor's records lead with their kind: 1 for a closed drop-down, 0 for anything chosen.
CMenuData* Record(int kind, int index, int data) { return new CMenuData(kind, index, data); }

} // namespace

// The bar learns its callback target before its window is created. With a null owner no bar window
// is made here, which is why later methods test the bar's handle first.
CPullDownMenu::CPullDownMenu(CWnd* owner, int screenWidth, int screenHeight, const MenuProfile& profile)
    : m_profile(profile), m_owner(owner), m_bar(profile), m_font(kComponentPullDown) {
    m_bar.SetOwner(static_cast<IPullDownOwner*>(this));
    if (m_owner) m_bar.CreatePanel(m_owner);
    m_bar.SetProperty(PULLDOWN_PROP_SCREEN_WIDTH, screenWidth);
    m_bar.SetProperty(PULLDOWN_PROP_SCREEN_HEIGHT, screenHeight);
}

// The panels hold a pointer back to this object, so their windows go while it is still whole. The
// fonts are deleted last because the bar and the drop-downs were given them through SetFont.
CPullDownMenu::~CPullDownMenu() {
    if (m_profile.editorFacadeEvents) DiscardQueuedMenuEvents(m_owner, WM_PP_PULLDOWN);
    m_subMenus.clear();
    if (m_bar.GetSafeHwnd()) m_bar.DestroyWindow();
    m_font.DeleteFonts();
}

// The source is remembered for drop-downs that SetSubItem makes later. Those that already exist
// are not told of a change, so set it before the first sub-item.
void CPullDownMenu::SetBackgroundSource(CDC* source, int width, int height) {
    m_background = source;
    m_backgroundWidth = width;
    m_backgroundHeight = height;
    m_bar.SetBackgroundSource(source, width, height);
}

// Bar values go straight to the bar, while drop-down values are only stored, since the drop-downs
// may not exist yet.
void CPullDownMenu::InitProperties() {
    for (const Default& d : kBarDefaults) m_bar.SetProperty(d.id, d.value);
    for (const Default& d : kSubDefaults) SetSubMenuProperty(d.id, d.value);
}

void CPullDownMenu::SetFontName(const wchar_t* face) { m_font.CreateFonts(face); }

// The owner's font wins over the menu's own. Size and weight are read from the bar at each call,
// so a changed font property shows at the next Refresh or layout. Callers must allow for null, as
// LayoutSubMenus does.
CFont* CPullDownMenu::BarFont() const {
    if (m_ownerFont) return m_ownerFont;
    return m_font.GetFont(m_bar.GetProperty(PULLDOWN_PROP_FONT_SIZE),
                          m_bar.GetProperty(PULLDOWN_PROP_FONT_BOLD));
}

int CPullDownMenu::SetTopItem(int index, const CString& caption) { return m_bar.SetTopItem(index, caption); }

// Returns null for index 0, for an index past the end and for a gap between drop-downs, so callers
// can pass an unchecked index.
CQvPullDownSubPanel* CPullDownMenu::SubMenu(int index) const {
    if (index < 1 || static_cast<size_t>(index) >= m_subMenus.size()) return nullptr;
    return m_subMenus[static_cast<size_t>(index)].get();
}

// Returns 0 for an index below 1 or a missing owner. The new panel enters the list only once its
// window exists, so a failed creation leaves the list as it was.
int CPullDownMenu::SetSubItem(int index, int position, int icon, const CString& caption) {
    if (index < 1 || !m_owner) return 0;
    CQvPullDownSubPanel* sub = SubMenu(index);
    if (!sub) {
        auto made = std::make_unique<CQvPullDownSubPanel>(m_profile);
        if (!made->CreatePanel(m_owner, index)) return 0;
        made->SetBackgroundSource(m_background, m_backgroundWidth, m_backgroundHeight);
        made->SetOwner(static_cast<IPullDownOwner*>(this));
        // Growing leaves empty slots: index 3 on a list of size 1 makes it size 4, with 1 and 2
        // null. Loops over the list must therefore test each pointer.
        if (static_cast<size_t>(index) >= m_subMenus.size())
            m_subMenus.resize(static_cast<size_t>(index) + 1);
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        sub = made.get();
        m_subMenus[static_cast<size_t>(index)] = std::move(made);
    }
    sub->SetSubItem(position, icon, caption);
    return 1;
}

void CPullDownMenu::HideSubMenus() {
    for (auto& sub : m_subMenus)
        if (sub) sub->HidePanel();
}

// Empties the drop-downs but keeps the panels in the list, so the next SetSubItem reuses them
// instead of making new ones.
void CPullDownMenu::ResetSubItems() {
    HideSubMenus();
    for (auto& sub : m_subMenus)
        if (sub) sub->ResetItems();
}

// Only sets properties; the caller still has to set the anchor and font and call LayOut, as
// LayoutSubMenus does.
void CPullDownMenu::LayoutSubMenu(int index) {
    CQvPullDownSubPanel* sub = SubMenu(index);
    if (!sub) return;
    auto stored = [this](int id) { return m_subSettings[id - 200]; };
    static constexpr int kHandedOut[] = {PULLDOWN_SUB_PROP_TAB_WIDTH,
                                         PULLDOWN_SUB_PROP_TAB_HEIGHT,
                                         PULLDOWN_PROP_SUB_BUTTON_WIDTH,
                                         PULLDOWN_PROP_SUB_BUTTON_HEIGHT,
                                         PULLDOWN_SUB_PROP_COLUMN_GAP,
                                         PULLDOWN_SUB_PROP_ROW_GAP,
                                         PULLDOWN_SUB_PROP_LEFT_MARGIN,
                                         PULLDOWN_SUB_PROP_TOP_MARGIN,
                                         PULLDOWN_SUB_PROP_ICON_TOP,
                                         PULLDOWN_SUB_PROP_ICON_WIDTH,
                                         PULLDOWN_SUB_PROP_ICON_HEIGHT,
                                         PULLDOWN_SUB_PROP_TEXT_TOP,
                                         PULLDOWN_SUB_PROP_TEXT_COLOR,
                                         PULLDOWN_SUB_PROP_TEXT_COLOR2,
                                         PULLDOWN_SUB_PROP_FACE_COLOR,
                                         PULLDOWN_SUB_PROP_FRAME_COLOR,
                                         PULLDOWN_SUB_PROP_PAGE_UP_ICON,
                                         PULLDOWN_SUB_PROP_PAGE_DOWN_ICON,
                                         PULLDOWN_SUB_PROP_PAGE_UP_DISABLED_ICON,
                                         PULLDOWN_SUB_PROP_PAGE_DOWN_DISABLED_ICON};
    // The bar and its sub-menus number direction and screen size alike.
    for (int id : {PULLDOWN_PROP_DIRECTION, PULLDOWN_PROP_SCREEN_WIDTH, PULLDOWN_PROP_SCREEN_HEIGHT})
        sub->SetProperty(id, m_bar.GetProperty(id));
    // The lookup has no range check, so an id added to kHandedOut must lie in 200-252.
    for (int id : kHandedOut) sub->SetProperty(id, stored(id));
    sub->SetProperty(PULLDOWN_SUB_PROP_HEIGHT_LIMIT, m_bar.GetProperty(PULLDOWN_PROP_SCREEN_HEIGHT) -
                                                         m_bar.GetProperty(PULLDOWN_PROP_BUTTON_WIDTH) -
                                                         stored(PULLDOWN_SUB_PROP_ROW_GAP) -
                                                         stored(PULLDOWN_SUB_PROP_TAB_HEIGHT));
    // Must follow the loop above, which has just handed out the stored tab width; the bar's
    // current button width is the one that counts.
    sub->SetProperty(PULLDOWN_SUB_PROP_TAB_WIDTH, m_bar.GetProperty(PULLDOWN_PROP_BUTTON_WIDTH));
}

// Does nothing without a font. A top item is skipped when it has no button window or no drop-down
// made for the same index.
void CPullDownMenu::LayoutSubMenus() {
    CFont* font = BarFont();
    if (!font) return;
    for (int i = 1; i <= m_bar.ItemCount(); ++i) {
        CQvPullDownTopButton* button = m_bar.Item(i);
        CQvPullDownSubPanel* sub = SubMenu(i);
        if (!button || !button->GetSafeHwnd() || !sub || sub->GetTopIndex() != i) continue;
        CRect anchor;
        // The button's rectangle comes in screen coordinates, but the drop-downs are created with
        // the owner as parent. With the owner's client area starting at screen x 100, a button at
        // 110 gives an anchor of 10.
        button->GetWindowRect(&anchor);
        m_owner->ScreenToClient(&anchor);
        LayoutSubMenu(i);
        sub->SetProperty(PULLDOWN_SUB_PROP_ANCHOR_X, anchor.left);
        // For a button spanning y 0 to 43 the anchor is 43 when the direction is 0, and 0
        // otherwise.
        sub->SetProperty(PULLDOWN_SUB_PROP_ANCHOR_Y,
                         m_bar.GetProperty(PULLDOWN_PROP_DIRECTION) ? anchor.top : anchor.bottom);
        sub->SetFont(font);
        sub->LayOut();
    }
}

// With editor events the other drop-downs are hidden first; otherwise this method opens the chosen
// one and leaves the others alone. The result is 1 even if the index has no drop-down.
int CPullDownMenu::OpenSubMenu(int index) {
    m_bar.Select(index);
    if (m_profile.editorFacadeEvents) return ShowSubMenu(index);
    if (CQvPullDownSubPanel* sub = SubMenu(index)) sub->Open();
    return 1;
}

int CPullDownMenu::ShowSubMenu(int index) {
    HideSubMenus();
    if (CQvPullDownSubPanel* sub = SubMenu(index)) sub->Open();
    return 1;
}

// Panels that are already hidden are left alone, unlike in HideSubMenus. An index without a
// drop-down does nothing.
void CPullDownMenu::HideSubMenu(int index) {
    if (index != -1) {
        CQvPullDownSubPanel* sub = SubMenu(index);
        if (sub && sub->GetSafeHwnd() && sub->IsWindowVisible()) sub->HidePanel();
        return;
    }
    // Stops at the first hit, so with 2 and 4 both visible only 2 is hidden.
    for (auto& sub : m_subMenus) {
        if (!sub || !sub->GetSafeHwnd() || !sub->IsWindowVisible()) continue;
        sub->HidePanel();
        return;
    }
}

// With the focus mark set, the current button gets its focus look back; without it the buttons
// lose their looks. The drop-downs are emptied either way and have to be filled again through
// SetSubItem.
void CPullDownMenu::Reset() {
    if (m_bar.HasFocusMark()) {
        m_bar.GiveFocusLook(m_bar.CurrentIndex());
    } else {
        for (int i = 1; i <= m_bar.ItemCount(); ++i) m_bar.DropLooks(i);
    }
    // The controller's end record and a new bar close whatever drop-down was open.
    ResetSubItems();
}

// Font and replace flag are set before Layout so that it can use them. The button width is read
// back afterwards and stored as the drop-downs' tab width.
void CPullDownMenu::Refresh() {
    m_bar.SetOwner(static_cast<IPullDownOwner*>(this));
    m_bar.SetFont(BarFont());
    if (m_profile.editorFacadeEvents) m_bar.SetProperty(PULLDOWN_PROP_REPLACE, 1);
    m_bar.Layout();
    m_subSettings[PULLDOWN_SUB_PROP_TAB_WIDTH - 200] = m_bar.GetProperty(PULLDOWN_PROP_BUTTON_WIDTH);
}

// The bar is laid out before the drop-downs because their anchors depend on its buttons.
void CPullDownMenu::ApplyButtonSize() {
    m_bar.SetFont(BarFont());
    m_bar.SetProperty(PULLDOWN_PROP_REPLACE, 1);
    m_bar.Layout();
    // LayoutSubMenus skips panels without a matching top item and stops without a font, so the new
    // size is handed to the existing panels here first.
    for (auto& sub : m_subMenus) {
        if (!sub) continue;
        sub->SetProperty(PULLDOWN_PROP_SUB_BUTTON_WIDTH, m_subSettings[PULLDOWN_PROP_SUB_BUTTON_WIDTH - 200]);
        sub->SetProperty(PULLDOWN_PROP_SUB_BUTTON_HEIGHT,
                         m_subSettings[PULLDOWN_PROP_SUB_BUTTON_HEIGHT - 200]);
    }
    LayoutSubMenus();
}

// Affects the bar alone; an open drop-down is not hidden with it. Returns 0 when the bar has no
// window.
int CPullDownMenu::Show(int show) {
    if (!m_bar.GetSafeHwnd()) return 0;
    if (!show) {
        m_bar.ShowWindow(SW_HIDE);
    } else if (!m_bar.IsWindowVisible()) {
        m_bar.ShowWindow(SW_SHOW);
    }
    return 1;
}

// A hidden bar cannot become active. A zero flag clears only the active state; the focus mark, the
// looks and the open drop-down stay until Deactivate.
void CPullDownMenu::Activate(int flag) {
    if (!m_bar.GetSafeHwnd() || !m_bar.IsWindowVisible()) return;
    if (!flag) {
        m_active = 0;
        return;
    }
    // A repeated activation is ignored without editor events; with them it goes on and gives the
    // focus look again.
    if (m_active && !m_profile.editorFacadeEvents) return;
    m_active = 1;
    int current = m_bar.CurrentIndex();
    m_bar.SetFocusMark(1);
    // With editor events the current item gets the focus look, or item 1 if there is no current
    // one. Otherwise the look is given only when the current index has no item.
    if (m_profile.editorFacadeEvents)
        m_bar.GiveFocusLook(m_bar.Item(current) ? current : 1);
    else if (!m_bar.Item(current))
        m_bar.GiveFocusLook(1);
}

// Takes ownership of the record at once, so the caller must not use the pointer afterwards,
// whatever the result.
bool CPullDownMenu::PostEvent(uint32_t event, CMenuData* record) {
    return PostItemInLParam(m_owner->GetSafeHwnd(), WM_PP_PULLDOWN, event,
                            std::unique_ptr<CMenuData>(record));
}

// The active state is cleared first, so a kSubClosing callback during the steps below does not
// select a bar item again. The owner receives the close event before the drop-down is hidden.
void CPullDownMenu::Deactivate() {
    m_active = 0;
    m_bar.SetFocusMark(0);
    for (int i = 1; i <= m_bar.ItemCount(); ++i) {
        if (CQvPullDownTopButton* button = m_bar.Item(i)) {
            // A button that still holds the mouse capture would go on receiving mouse input after
            // the menu was left.
            if (::GetCapture() == button->GetSafeHwnd()) ::ReleaseCapture();
            button->SetPressed(0);
        }
        m_bar.DropLooks(i);
    }
    OnTopPanelNotify(kCloseSubMenu, m_bar.CurrentIndex());
    if (CQvPullDownSubPanel* sub = SubMenu(m_bar.CurrentIndex())) sub->HidePanel();
}

void CPullDownMenu::SetSubMenuProperty(int id, int32_t value) {
    if (IsStoredSubSetting(id)) m_subSettings[id - 200] = value;
}

// Repaints at once instead of waiting for the next paint message, without erasing the background
// first.
void CPullDownMenu::UpdateWindow() {
    if (m_bar.GetSafeHwnd()) {
        m_bar.Invalidate(false);
        m_bar.UpdateWindow();
    }
}

// Closing and focus questions are sent, because the panel needs the owner's answer as the return
// value; an executed item is posted, so the owner handles it later from its queue. The result is
// -1 for a missing owner or an unknown code.
int CPullDownMenu::OnTopPanelNotify(int code, int value) {
    if (!m_owner) return -1;
    switch (code) {
    case kCloseSubMenu: {
        // For index 3 the record is (1, 3, 0) with editor events and (3, 0, 1) without.
        CMenuData* record = m_profile.editorFacadeEvents ? Record(1, value, 0) : new CMenuData(value, 0, 1);
        return static_cast<int>(SendItemInLParam(m_owner->GetSafeHwnd(), WM_PP_PULLDOWN,
                                                 PP_CMD_SUBMENU_CLOSED, std::unique_ptr<CMenuData>(record)));
    }
    case kAskFocus: {
        if (m_profile.editorFacadeEvents)
            return static_cast<int>(SendItemInLParam(m_owner->GetSafeHwnd(), WM_PP_PULLDOWN, PP_CMD_FOCUS,
                                                     std::unique_ptr<CMenuData>(Record(0, value, 0))));
        // Without editor events the question carries no record, and an answer of 0 makes the menu
        // active.
        int answer = static_cast<int>(m_owner->SendMessage(WM_PP_PULLDOWN, PP_CMD_FOCUS, 0));
        if (answer == 0) m_active = 1;
        return answer;
    }
    case kTopItemExecuted: {
        bool posted =
            PostEvent(PP_CMD_TOP_ITEM_EXECUTED,
                      m_profile.editorFacadeEvents ? Record(0, value, 0) : new CMenuData(value, 0, 0));
        // Reports 1 only for a posted editor event; without editor events the result is 0 even
        // when the post succeeded.
        return m_profile.editorFacadeEvents && posted ? 1 : 0;
    }
    default:
        return -1;
    }
}

// Unlike the bar's close notice, a closing drop-down is reported by a posted message, so no answer
// from the owner comes back to the panel.
int CPullDownMenu::OnSubPanelNotify(int code, int topIndex, int value) {
    if (!m_owner) return -1;
    switch (code) {
    case kSubClosing:
        // The bar selection follows the closing drop-down only while the menu is active.
        if (m_active) m_bar.Select(topIndex);
        PostEvent(PP_CMD_SUBMENU_CLOSED,
                  m_profile.editorFacadeEvents ? Record(1, topIndex, 0) : new CMenuData(topIndex, 0, 1));
        return 0;
    case kSubItemExecuted:
        m_bar.SetFocusMark(1);
        // For value 5 under top item 2 the record is (0, 2, 5) here and (2, 5, 0) below. The item
        // is posted before hiding, so it is queued ahead of a close event that hiding may raise.
        // Without editor events the drop-down is not hidden here.
        if (m_profile.editorFacadeEvents) {
            m_bar.GiveFocusLook(m_bar.CurrentIndex());
            PostEvent(PP_CMD_ITEM_EXECUTED, Record(0, topIndex, value));
            HideSubMenu(topIndex);
            return 0;
        }
        PostEvent(PP_CMD_ITEM_EXECUTED, new CMenuData(topIndex, value, 0));
        return 0;
    // Here value is a key code, which the bar uses to move on from the drop-down.
    case kSubLeftByKey:
        m_bar.MoveByKey(static_cast<UINT>(value));
        return 0;
    default:
        return -1;
    }
}
