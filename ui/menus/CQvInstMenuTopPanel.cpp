/*
 * Builds the grid of top items, owns a sub-menu for each item that has sub items, and reports
 * focus changes and choices to the notify window as posted events. Items are set first, then
 * LayoutMenu places them and lays out the sub-menus. A mouse click does not act at once:
 * OnTopClick remembers the item and asks for the focus, and Activate later carries out the choice.
 * Space reaches ChooseItem directly. The handlers share the current index, the engaged and busy
 * marks, and the background colour, which equals the face colour while the menu has the focus.
 */
#include "ui/menus/CQvInstMenuTopPanel.h"

#include "shared/PostedMessage.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/portable/InstMenuRules.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

namespace {

constexpr int kMenuControlId = 640;
constexpr int kCancelLamp = 3;

// One strip of the three top-item looks, shared by every instruction-list menu of the program.
struct TopImages {
    CDC dc;
    CBitmap bitmap;
    CBitmap previous;
} g_topImages;

} // namespace

// For events whose lParam is a plain number. Without a notify window the event is dropped.
void CQvInstMenuTopPanel::PostEvent(CWnd* notify, uint32_t event, LPARAM value) {
    if (notify && notify->GetSafeHwnd()) ::PostMessageW(notify->GetSafeHwnd(), WM_PP_INST_MENU, event, value);
}

void CQvInstMenuTopPanel::PostEvent(CWnd* notify, uint32_t event, CMenuData* data) {
    // Takes ownership at once, so the record is freed here when there is no window to post to;
    // otherwise it travels with the message.
    std::unique_ptr<CMenuData> record(data);
    if (notify && notify->GetSafeHwnd())
        PostItemInLParam(notify->GetSafeHwnd(), WM_PP_INST_MENU, event, std::move(record));
}

// The parent receives the events until SetNotifyWnd names another window. The window starts hidden
// and without size, and LayoutMenu and ShowMenu do the rest.
CQvInstMenuTopPanel::CQvInstMenuTopPanel(CWnd* parent) : m_parentWnd(parent), m_notify(parent) {
    SetParentWidth(640);
    const wchar_t* cls = RegisterClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    CreateEx(0, cls, L"InstList", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), parent,
             kMenuControlId);
}

// Destroying the window already frees the font set and clears the pointer in OnDestroy, so this
// delete has work only if that did not happen.
CQvInstMenuTopPanel::~CQvInstMenuTopPanel() {
    DestroyMenu();
    delete m_fontSet;
}

int CQvInstMenuTopPanel::OnCreate(CREATESTRUCTW* cs) {
    if (!m_fontSet) m_fontSet = new CComponentFont(2);
    return CQvButtonsPanel::OnCreate(cs);
}

void CQvInstMenuTopPanel::Post(uint32_t event, int item, int sub, int data) {
    PostEvent(m_notify, event, new CMenuData(item, sub, data));
}

// An empty name is ignored. The new font reaches the buttons at the next LayoutMenu, which the
// marks set here ask for.
void CQvInstMenuTopPanel::SetFontName(const wchar_t* face) {
    if (!face || !*face || !m_fontSet) return;
    m_fontSet->CreateFonts(face);
    m_fontChanged = 1;
    MarkForRebuild();
}

CFont* CQvInstMenuTopPanel::GetFont() const {
    return m_fontSet ? m_fontSet->GetFont(m_fontSize, m_bold) : nullptr;
}

CQvInstMenuTopButton* CQvInstMenuTopPanel::FindTop(int itemId) const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (GetButton(i)->GetItemId() == itemId) return static_cast<CQvInstMenuTopButton*>(GetButton(i));
    return nullptr;
}

// Gives the position among the displayed items, which is what m_current counts, whereas FindTop
// searches every button, displayed or not.
int CQvInstMenuTopPanel::DisplayedIndex(int itemId) const {
    for (int i = 0; i < GetDisplayedCount(); ++i)
        if (GetDisplayed(i)->GetItemId() == itemId) return i;
    return -1;
}

void CQvInstMenuTopPanel::SetSubMenuChars(int itemId, int chars) {
    if (CQvInstMenuTopButton* b = FindTop(itemId)) b->SetSubMenuChars(chars);
}

int CQvInstMenuTopPanel::GetSubMenuChars(int itemId) const {
    CQvInstMenuTopButton* b = FindTop(itemId);
    return b ? b->GetSubMenuChars() : 8;
}

// Sub-menus made later take m_notify in GetSubMenu, so only the existing ones need telling.
void CQvInstMenuTopPanel::SetNotifyWnd(CWnd* wnd) {
    m_notify = wnd;
    for (CQvInstMenuSubPanel* s : m_subMenus)
        if (s->GetSafeHwnd()) s->SetNotifyWnd(wnd);
}

// Gives the rectangle of the item last chosen in the open sub-menu, not that of the sub-menu
// window. It is all zero when none is open.
RECT CQvInstMenuTopPanel::GetOpenSubMenuRect() const {
    if (GetSafeHwnd())
        for (CQvInstMenuSubPanel* s : m_subMenus)
            if (s->GetSafeHwnd() && s->IsWindowVisible()) return s->GetChosenRect();
    return RECT{};
}

// A known id is updated in place and marked used again. The item id is also the control id of the
// button's window.
int CQvInstMenuTopPanel::SetItem(int itemId, int icon, int disabledIcon, const CString& caption,
                                 int selector) {
    if (CQvInstMenuTopButton* b = FindTop(itemId)) {
        b->SetCaption(caption, 0);
        b->SetAltCaption(selector);
        b->SetIcon(icon);
        b->SetDisabledIcon(disabledIcon);
        b->SetUsed(1);
        return 1;
    }
    auto* button = new CQvInstMenuTopButton();
    button->SetItemId(itemId);
    button->SetCaption(caption, 0);
    button->SetAltCaption(selector);
    button->SetIcon(icon);
    button->SetDisabledIcon(disabledIcon);
    button->SetUsed(1);
    button->SetImageSource(&g_topImages.dc);
    button->SetFont(GetPanelFont());
    if (!AddButtonWindow(button, itemId)) {
        // The button has not joined m_buttons yet and must be freed here.
        delete button;
        return 0;
    }
    button->ShowWindow(SW_HIDE);
    // Keeps the list ascending by item id: 20 goes between 10 and 30.
    int at = 0;
    while (at < GetButtonCount() && GetButton(at)->GetItemId() <= itemId) ++at;
    m_buttons.InsertAt(at, button);
    return 1;
}

CQvInstMenuSubPanel* CQvInstMenuTopPanel::FindSubMenu(int itemId) const {
    for (CQvInstMenuSubPanel* s : m_subMenus)
        if (s->GetTopItemId() == itemId) return s;
    return nullptr;
}

// Makes the sub-menu on first use. Its window is a child of this menu's parent and not of the
// menu, so it can lie outside the menu's own rectangle.
CQvInstMenuSubPanel* CQvInstMenuTopPanel::GetSubMenu(int itemId) {
    if (CQvInstMenuSubPanel* s = FindSubMenu(itemId)) return s;
    auto* sub = new CQvInstMenuSubPanel(this, itemId);
    if (!sub->CreatePanel(m_parentWnd)) {
        delete sub;
        return nullptr;
    }
    sub->SetNotifyWnd(m_notify);
    sub->SetIconSettings(m_subIconLeft, m_subIconWidth, m_subIconHeight);
    sub->SetTextMarginAll(m_subTextMargin);
    // Colours are handed over when the sub-menu is made; LayoutSubMenus later renews the gaps,
    // offsets and margins, but not these.
    sub->m_buttonTextColor = m_buttonTextColor;
    sub->m_buttonTextColor2 = m_buttonTextColor2;
    sub->m_buttonFaceColor = m_buttonFaceColor;
    sub->m_buttonFrameColor = m_buttonFrameColor;
    sub->SetFaceColor(GetFaceColor());
    sub->SetFrameColor(GetFrameColor());
    sub->SetEnterHandling(m_enterHandling);
    sub->SetHorizontalGap(m_subColumnGap);
    sub->SetVerticalGap(m_subRowGap);
    sub->SetColumnOffset(m_subColumnOffset);
    sub->SetTopOffset(m_subTopOffset);
    // From here on the list owns the sub-menu, and DestroyMenu deletes it.
    m_subMenus.push_back(sub);
    return sub;
}

int CQvInstMenuTopPanel::SetSubItem(int topId, int subId, int icon, const CString& caption, int selector) {
    // The top item has to be set before its sub items.
    if (!FindTop(topId)) return 0;
    CQvInstMenuSubPanel* sub = GetSubMenu(topId);
    if (!sub) return 0;
    return sub->SetSubItem(topId, subId, icon, caption, selector) ? 1 : 0;
}

// A sub-menu starts out as empty and its own Layout updates that, so newly added sub items count
// only after the menu has been laid out.
bool CQvInstMenuTopPanel::HasSubMenu(int itemId) const {
    CQvInstMenuSubPanel* s = FindSubMenu(itemId);
    return s && !s->IsEmpty();
}

void CQvInstMenuTopPanel::SetBackground(COLORREF colour, bool repaint) {
    m_backColor = colour;
    if (repaint && GetSafeHwnd()) Invalidate(false);
}

// Places the items column by column, aligns the menu to the right of its parent and then lays out
// the sub-menus. A visible menu is hidden while its items move.
void CQvInstMenuTopPanel::LayoutMenu() {
    if (!GetSafeHwnd()) return;
    if (m_layoutNeeded || m_fontChanged) {
        SetFont(GetFont());
        m_fontChanged = 0;
    }
    m_horizontalGap = m_columnGap;
    m_verticalGap = m_rowGap;
    bool visible = IsWindowVisible() != 0;
    if (visible) ShowWindow(SW_HIDE);
    RebuildDisplayed();
    int n = GetDisplayedCount();
    m_rows = InstMenuRows(m_menuHeight, m_rowGap, m_buttonHeight, n);
    if (n == 0) return;
    // Not one row fits: nothing is placed or moved.
    if (m_rows < 1) {
        if (visible) ShowWindow(SW_SHOW);
        return;
    }
    if (m_current < 0 || m_current >= n) m_current = 0;
    for (int i = 0; i < n; ++i) {
        CQvInstMenuTopButton* b = Top(i);
        // With 8 rows, item 17 lands in column 2, row 1; a left margin of 2, width 100 and column
        // gap 4 then put it at x 210.
        int column = i / m_rows, row = i % m_rows;
        int x = m_leftMargin + column * (m_buttonWidth + m_columnGap);
        int y = m_topMargin + row * (m_buttonHeight + m_rowGap);
        ApplyButtonColors(b);
        b->SetPos(x, y);
        b->SetSize(m_buttonWidth, m_buttonHeight);
        b->MoveWindow(x, y, m_buttonWidth, m_buttonHeight, false);
        b->ShowWindow(SW_SHOW);
        // The current item is shown focused only while the background has the face colour, that
        // is, while the menu has the focus.
        if (i == m_current && m_backColor == m_faceColor)
            SetFocusButton(b, 1);
        else
            ResetButton(b);
    }
    for (int i = 0; i < GetButtonCount(); ++i) {
        auto* b = static_cast<CQvInstMenuTopButton*>(GetButton(i));
        b->SetImageSource(&g_topImages.dc);
        b->SetFont(GetPanelFont());
        // The first used button serves as the pattern for the strip; a result other than 0 keeps
        // the mark, and the next button tries.
        if (m_imagesDirty && b->IsUsed())
            m_imagesDirty = CreateButtonImages(b, g_topImages.dc, g_topImages.bitmap, g_topImages.previous);
    }
    int columns = InstMenuColumns(n, m_rows);
    m_menuWidth = InstMenuWidth(m_buttonWidth, columns, m_leftMargin, m_columnGap);
    int parentWidth = GetParentWidth();
    // m_menuLeft is the distance from the parent's right edge: 640 less 10 less a width of 206
    // gives 424.
    int left = parentWidth - m_menuLeft - m_menuWidth;
    CRect before;
    GetClientRect(&before);
    MoveWindow(left, m_menuTop, m_menuWidth, m_menuHeight, true);
    m_windowRect = CRect(left, m_menuTop, left + m_menuWidth, m_menuTop + m_menuHeight);
    if (before.Width() != m_menuWidth || before.Height() != m_menuHeight || !m_laidOut) {
        m_laidOut = 1;
        // LayoutSubMenus passes this on as the force flag, so the sub-menus are placed and
        // composed anew even if their rectangles come out the same.
        m_sizeChanged = 1;
    }
    // Must follow MoveWindow, because the sub-menus are anchored to where the items now are on the
    // screen.
    LayoutSubMenus();
    if (visible) ShowWindow(SW_SHOW);
    m_layoutNeeded = 0;
    m_sizeChanged = 0;
}

void CQvInstMenuTopPanel::LayoutSubMenus() {
    CFont* font = GetPanelFont();
    int charWidth = GetCharSize(font).cx;
    CRect menu = m_windowRect;
    for (int i = 0; i < GetDisplayedCount(); ++i) {
        CQvInstMenuTopButton* b = Top(i);
        if (!b->GetSafeHwnd()) continue;
        CQvInstMenuSubPanel* sub = FindSubMenu(b->GetItemId());
        if (!sub || !sub->GetSafeHwnd()) continue;
        CRect item;
        b->GetWindowRect(&item);
        // Sub-menus are placed in the client area of the parent window, so the item's screen
        // rectangle is converted to it.
        m_parentWnd->ScreenToClient(&item);
        // With 12 characters of 8 pixels, a margin of 6 and an offset of 3, the width is 96 + 6 +
        // 6 = 108. The widest uses 32 characters, the upper limit in SetSubMenuChars, and comes to
        // 268.
        int width = GetSubMenuChars(b->GetItemId()) * charWidth + m_subTextMargin + 2 * m_subColumnOffset;
        int widest = 32 * charWidth + m_subTextMargin + 2 * m_subColumnOffset;
        sub->SetButtonWidth(width);
        sub->SetButtonHeight(m_subButtonHeight);
        sub->SetWidest(widest);
        sub->SetAreaHeight(GetHeight());
        sub->SetHorizontalGap(m_subColumnGap);
        sub->SetVerticalGap(m_subRowGap);
        sub->SetColumnOffset(m_subColumnOffset);
        sub->SetTopOffset(m_subTopOffset);
        sub->SetIconSettings(m_subIconLeft, m_subIconWidth, m_subIconHeight);
        sub->SetTextMarginAll(m_subTextMargin);
        sub->SetTabHeight(m_buttonHeight);
        sub->SetFont(font);
        if (m_keepOpen) sub->SetKeepOpen(1);
        sub->Layout(item.left, item.top - m_subTopOffset, m_sizeChanged, menu, item);
        // A sub-menu left open keeps no stale or empty face when its surface is made again.
        if (sub->IsWindowVisible()) ComposeSubFace(sub);
    }
}

// Sub-menu windows and their buttons are kept and only marked unused, so that filling the menu
// again can reuse them.
void CQvInstMenuTopPanel::ClearItems() {
    ClearDisplayed();
    for (CQvInstMenuSubPanel* s : m_subMenus) {
        if (s->GetSafeHwnd() && s->IsWindowVisible()) CloseSubMenus(s->GetTopItemId());
        s->MarkAllUnused();
    }
}

// The sub-menus are not children of this window and would not go with it, so they are deleted one
// by one.
void CQvInstMenuTopPanel::DestroyMenu() {
    m_displayed.RemoveAll();
    DestroyAllButtons();
    for (CQvInstMenuSubPanel* s : m_subMenus) {
        s->HideSubMenu();
        delete s;
    }
    // The list has to be empty before DestroyWindow, since OnDestroy walks it and would meet
    // deleted sub-menus.
    m_subMenus.clear();
    if (GetSafeHwnd()) DestroyWindow();
}

// Only sets marks and closes what is open; the work is done by the next LayoutMenu.
void CQvInstMenuTopPanel::MarkForRebuild() {
    m_layoutNeeded = 1;
    m_imagesDirty = 1;
    CloseSubMenus(-1);
    // One mark is enough for all sub-menus, as they share the strip, so the loop stops at the
    // first that has a window.
    for (CQvInstMenuSubPanel* s : m_subMenus)
        if (s->GetSafeHwnd()) {
            CQvInstMenuSubPanel::MarkSubImagesDirty();
            break;
        }
}

void CQvInstMenuTopPanel::ShowMenu(int show) {
    if (!GetSafeHwnd()) return;
    if (show) {
        if (!IsWindowVisible()) SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        UpdateWindow();
        return;
    }
    // Hiding also ends the session: the current item's sub-menu closes, keep-open is switched off,
    // and the next Activate without a flag starts again through FocusMenu.
    if (CQvButton* b = GetDisplayed(m_current)) {
        SetFocusButton(b, 0);
        CloseSubMenus(b->GetItemId());
    }
    m_keepOpen = 0;
    for (CQvInstMenuSubPanel* s : m_subMenus) s->SetKeepOpen(0);
    ShowWindow(SW_HIDE);
    m_engaged = 0;
}

// An id of -1 closes every open sub-menu. For each one closed the focus is reported as back on its
// top item, with -1 in place of a sub id.
void CQvInstMenuTopPanel::CloseSubMenus(int itemId) {
    for (CQvInstMenuSubPanel* s : m_subMenus) {
        if (!s->GetSafeHwnd() || !s->IsWindowVisible() || (itemId != -1 && s->GetTopItemId() != itemId))
            continue;
        Post(PP_CMD_ITEM_FOCUSED, s->GetTopItemId(), -1, 0);
        for (int i = 0; i < s->GetDisplayedCount(); ++i)
            if (s->GetDisplayed(i)->GetPressed()) s->SetFocusButton(s->GetDisplayed(i), 0);
        s->HideSubMenu();
    }
}

// Gives the menu its focused look and puts the focus on the current item, opening its sub-menu if
// that was asked for.
void CQvInstMenuTopPanel::FocusMenu() {
    CloseSubMenus(-1);
    int n = GetDisplayedCount();
    if (n == 0) return;
    m_engaged = 1;
    if (m_current < 0 || m_current >= n) m_current = 0;
    SetBackground(m_faceColor, true);
    if (m_laidOut)
        for (int i = 0; i < n; ++i) {
            GetDisplayed(i)->SetBodyColor(m_backColor);
            GetDisplayed(i)->Invalidate(true);
        }
    CQvButton* item = GetDisplayed(m_current);
    if (!item || !item->GetSafeHwnd()) return;
    // After a click the item is only focused and nothing is reported, because ChooseItem goes on
    // to open or execute the clicked one. The mark serves once.
    if (m_openedByClick) {
        m_openedByClick = 0;
        SetFocusButton(item, 1);
        return;
    }
    Post(PP_CMD_ITEM_FOCUSED, item->GetItemId(), -1, 0);
    // The request to open serves for one call and is ignored while the menu is being kept open.
    if (m_openOnFocus && !m_keepOpen && HasSubMenu(item->GetItemId())) {
        if (SelectButton(item, 1)) item->UpdateWindow();
        OpenSubMenu();
    } else {
        SetFocusButton(item, 1);
    }
    m_openOnFocus = 0;
}

void CQvInstMenuTopPanel::UnfocusMenu() {
    CloseSubMenus(-1);
    // The frame colour marks the menu as unfocused; LayoutMenu, OnPaint and ChooseItem tell the
    // state by comparing with the face colour.
    SetBackground(m_frameColor, true);
    int n = GetDisplayedCount();
    if (n > 0) {
        if (m_current < 0 || m_current >= n) {
            m_current = 0;
            SetFocusButton(GetDisplayed(0), 0);
            for (int i = 1; i < n; ++i) ResetButton(GetDisplayed(i));
        } else {
            ResetButton(GetDisplayed(m_current));
        }
    }
    m_engaged = 0;
}

// With a flag, the item remembered by OnTopClick is chosen. Without one, the focus returns to the
// open sub-menu, else to the current item, or the menu is entered afresh if it was not engaged.
// Either way the pending item and the busy mark are cleared.
void CQvInstMenuTopPanel::Activate(int flag) {
    if (flag) {
        ChooseItem(m_pending, 1);
    } else if (m_engaged) {
        CQvInstMenuSubPanel* open = nullptr;
        for (CQvInstMenuSubPanel* s : m_subMenus)
            if (!open && s->GetSafeHwnd() && s->IsWindowVisible()) open = s;
        if (open) {
            open->FocusCurrent();
        } else if (CQvButton* b = GetDisplayed(m_current)) {
            SetFocusButton(b, 1);
            m_backColor = m_faceColor;
        }
    } else {
        FocusMenu();
    }
    m_pending = -1;
    m_busy = 0;
}

void CQvInstMenuTopPanel::ExecuteTop(CQvButton* item) {
    // UpdateWindow paints the pressed look at once; it would otherwise be lost, as the item goes
    // back to focused two lines on.
    if (SelectButton(item, 1)) item->UpdateWindow();
    // A sub id of 0xFFFF stands for no sub item, and only the low 16 bits of the item id are
    // reported.
    Post(PP_CMD_TOP_ITEM_EXECUTED, item->GetItemId() & 0xFFFF, 0xFFFF, 0);
    SetFocusButton(item, 0);
}

void CQvInstMenuTopPanel::OpenSubMenu() {
    CQvButton* item = GetDisplayed(m_current);
    if (!item) return;
    CQvInstMenuSubPanel* sub = FindSubMenu(item->GetItemId());
    if (!sub || sub->IsEmpty() || !sub->GetSafeHwnd()) return;
    if (m_keepOpen) sub->SetKeepOpen(1);
    // The order matters: the face is composed before the window appears, and the window is visible
    // before FocusCurrent, which can recognise paging only then.
    ComposeSubFace(sub);
    if (!sub->IsWindowVisible())
        sub->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    sub->FocusCurrent();
    sub->UpdateWindow();
}

// The face is composed from the lower (face-colour) image of the menu's background source, once per
// layout that changed it.
void CQvInstMenuTopPanel::ComposeSubFace(CQvInstMenuSubPanel* sub) {
    if (!sub->IsComposePending()) return;
    CSize image = GetBackgroundSize();
    sub->ComposePopup(GetBackgroundSource(), image.cx, image.cy);
    sub->Invalidate(false);
}

// A different item closes the previous one's sub-menu and then opens its own or is executed. The
// same item is executed again if it has no sub-menu; otherwise its sub-menu is toggled by the
// pressed state.
void CQvInstMenuTopPanel::ChooseItem(int itemId, int how) {
    if (m_backColor != m_faceColor && !m_engaged) FocusMenu();
    m_previous = m_current;
    m_current = DisplayedIndex(itemId);
    // An id that is not displayed leaves m_current at -1; OnKey and FocusMenu pick an item again
    // later.
    if (m_current < 0) {
        m_busy = 0;
        return;
    }
    CQvButton* item = GetDisplayed(m_current);
    bool sub = HasSubMenu(itemId);
    if (m_current != m_previous) {
        SetBackground(m_faceColor, true);
        if (CQvButton* before = GetDisplayed(m_previous)) {
            m_busy = 0;
            CloseSubMenus(before->GetItemId());
            ResetButton(before);
        }
        if (!sub) {
            ExecuteTop(item);
        } else {
            OpenSubMenu();
            SelectButton(item, 1);
            m_openedByClick = 0;
        }
    } else if (!sub) {
        ExecuteTop(item);
    } else if (item->GetPressed()) {
        // The second choice of a pressed item closes its sub-menu and leaves the item focused.
        SetFocusButton(item, 0);
        CloseSubMenus(itemId);
        SetFocusButton(item, 1);
        Post(PP_CMD_ITEM_FOCUSED, itemId, -1, 0);
    } else {
        SetBackground(m_faceColor, true);
        UpdateWindow();
        OpenSubMenu();
        SelectButton(item, 1);
    }
    m_busy = 0;
}

// Enter makes the item current but neither opens a sub-menu nor executes anything. Only an item
// without a sub-menu is reported as entered.
void CQvInstMenuTopPanel::ChooseByEnter(int itemId) {
    int index = DisplayedIndex(itemId);
    if (index < 0) return;
    m_current = index;
    if (!HasSubMenu(itemId)) Post(PP_CMD_ITEM_ENTERED, itemId, -1, 0);
    SetFocusButton(GetDisplayed(index), 1);
}

void CQvInstMenuTopPanel::ReleaseSubMenuPress() {
    CQvButton* item = GetDisplayed(m_current);
    if (!item) return;
    if (CQvInstMenuSubPanel* sub = FindSubMenu(item->GetItemId())) sub->ReleasePressed();
}

void CQvInstMenuTopPanel::OnKey(UINT key) {
    if (!m_engaged || !IsWindowVisible()) return;
    int n = GetDisplayedCount();
    if (n == 0) return;
    // Possible after ChooseItem was given an id that is not displayed; the first button with a
    // window becomes current.
    if (m_current < 0) {
        for (int i = 0; i < n && m_current < 0; ++i)
            if (GetDisplayed(i)->GetSafeHwnd()) {
                m_current = i;
                SetFocusButton(GetDisplayed(i), 0);
            }
        if (m_current < 0) return;
    }
    int itemId = GetDisplayed(m_current)->GetItemId();
    switch (key) {
    case VK_RETURN:
        if (m_enterHandling) ChooseByEnter(itemId);
        return;
    case VK_ESCAPE:
        // Escape is reported unless the cancel lamp is lit. With no lamp query installed it is
        // always reported.
        if (!m_isLampOn || !m_isLampOn(kCancelLamp)) PostEvent(m_notify, PP_CMD_INST_CANCEL, LPARAM{1});
        return;
    case VK_SPACE:
        ChooseItem(itemId, 0);
        return;
    default:
        break;
    }
    // A negative target means that the key does not move the focus, and nothing is reported.
    int target = MoveOnInstMenu(key, m_current, n, m_rows);
    if (target < 0) return;
    ResetButton(GetDisplayed(m_current));
    m_current = target;
    SetFocusButton(GetDisplayed(target), 1);
    Post(PP_CMD_ITEM_FOCUSED, GetDisplayed(target)->GetItemId(), -1, 0);
}

void CQvInstMenuTopPanel::OnTopClick(int itemId) {
    if (m_busy) return;
    m_openedByClick = 1;
    // Kept for Activate, which passes it to ChooseItem.
    m_pending = itemId;
    // Resuming is posted before the focus request, so the notify window gets them in that order.
    if (m_keepOpen) PostEvent(m_notify, PP_CMD_RESUME_MENU, LPARAM{0});
    PostEvent(m_notify, PP_CMD_FOCUS, LPARAM{0});
}

void CQvInstMenuTopPanel::OnBackgroundClick() {
    if (m_keepOpen) PostEvent(m_notify, PP_CMD_RESUME_MENU, LPARAM{0});
    PostEvent(m_notify, PP_CMD_FOCUS, LPARAM{0});
}

void CQvInstMenuTopPanel::OnSubCancel(int itemId) {
    int index = DisplayedIndex(itemId);
    if (index < 0) {
        m_busy = 0;
        return;
    }
    m_current = index;
    if (!HasSubMenu(itemId)) return;
    // The sub-menu hides itself right after posting the cancel, so this usually finds nothing
    // open, and the report below is the one that tells of the focus coming back.
    CloseSubMenus(itemId);
    SetFocusButton(GetDisplayed(index), 1);
    Post(PP_CMD_ITEM_FOCUSED, itemId, -1, 0);
}

// Sent by a sub-menu's Execute, which has already reported the choice, so only the focus look is
// restored and no event is posted.
void CQvInstMenuTopPanel::OnSubDone(int itemId) {
    int index = DisplayedIndex(itemId);
    if (index < 0) return;
    m_current = index;
    if (!HasSubMenu(itemId)) return;
    FindSubMenu(itemId)->HideSubMenu();
    SetFocusButton(GetDisplayed(index), 1);
}

LRESULT CQvInstMenuTopPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_BUTTON_KEY:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_KEYUP:
        return 0;
    // Unlike a sub item's click, a top item's click carries the item id in wParam.
    case WM_PP_BUTTON_CLICK:
        OnTopClick(static_cast<int>(wParam));
        return 0;
    case WM_PP_SUBMENU_CANCEL:
        OnSubCancel(static_cast<int>(wParam));
        return 0;
    case WM_PP_SUBMENU_DONE:
        OnSubDone(static_cast<int>(wParam));
        return 0;
    default:
        return CQvButtonsPanel::WindowProc(message, wParam, lParam);
    }
}

void CQvInstMenuTopPanel::OnPaint() {
    // Made before the busy check on purpose: it validates the window, and without it Windows would
    // keep sending paint messages.
    CPaintDC dc(this);
    if (m_busy) return;
    CRect client;
    GetClientRect(&client);
    if (m_backgroundSource) {
        // The second image of the background source goes with the face colour, the first with any
        // other.
        DrawBackground(&dc, client, m_backColor == m_faceColor ? 1 : 0);
    } else {
        dc.FillSolidRect(client, m_backColor);
        DrawBevel(&dc, client.left, client.top, client.right, client.bottom, 0);
    }
}

void CQvInstMenuTopPanel::OnLButtonDown(UINT flags, CPoint point) { OnBackgroundClick(); }

void CQvInstMenuTopPanel::OnLButtonDblClk(UINT flags, CPoint point) { OnBackgroundClick(); }

// The sub-menus are only hidden here, and deleting them is left to DestroyMenu. The font pointer
// is cleared so that the destructor does not free it twice.
void CQvInstMenuTopPanel::OnDestroy() {
    m_displayed.RemoveAll();
    for (CQvInstMenuSubPanel* s : m_subMenus) {
        s->HideSubMenu();
        s->HidePagingButtons();
    }
    CQvButtonsPanel::OnDestroy();
    delete m_fontSet;
    m_fontSet = nullptr;
}
