/*
 * Keeps the main menu's top column: its properties, its buttons ordered by item id, and the page
 * of them now shown. Items are set and marked used first; then Place sizes the window and its
 * backgrounds, and LayoutPage rebuilds the displayed list, works out the page and has ShowPage
 * render the visible buttons. Keys and clicks come in as messages from the buttons, move the focus
 * look here, and go to the owner as notifications when a sub-menu is to open or close. The owner's
 * operations arrive through OnPanelCommand. Until a layout has succeeded, and while locked, keys
 * and clicks are ignored.
 */
#include "ui/menus/CQvMainMenuTopPanel.h"

#include "ui/base/portable/PanelProperties.h"
#include "ui/menus/MenuPanelCommands.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>

namespace {

bool Readable(int id) {
    return (id >= MAINMENU_PROP_TOP && id <= MAINMENU_PROP_FONT_BOLD) || id == MAINMENU_PROP_DIRECTION ||
           id == MAINMENU_PROP_ALT_CAPTION ||
           (id >= MAINMENU_PROP_SIDE_MARGIN && id <= MAINMENU_PROP_ICON_WIDTH) ||
           id == MAINMENU_PROP_SHRINK_ABOVE || id == MAINMENU_PROP_ICON_MODE;
}

bool IsPagingIcon(int id) {
    return id >= MAINMENU_PROP_PAGE_UP_ICON && id <= MAINMENU_PROP_PAGE_DOWN_DISABLED_ICON;
}

bool Stored(int id) {
    return (id >= MAINMENU_PROP_TOP && id <= MAINMENU_PROP_BUTTON_FRAME_COLOR) || IsPagingIcon(id);
}

// Where a property is kept: the column's own ids at their number less 100 (up to kLastOwnProp), the
// paging pictures after them.
constexpr int kLastOwnProp = 139;
constexpr int kPagingIconSlot = 135;
// Id 139 goes to slot 39 and the page-up picture to slot 135, so the two ranges cannot meet.
int Slot(int id) { return IsPagingIcon(id) ? id - MAINMENU_PROP_PAGE_UP_ICON + kPagingIconSlot : id - 100; }

} // namespace

CQvMainMenuTopPanel::CQvMainMenuTopPanel(const MenuProfile& profile)
    : CQvButtonsPanel(*profile.widgets), m_menuProfile(profile) {}

CQvMainMenuTopPanel::~CQvMainMenuTopPanel() { DestroyAllButtons(); }

bool CQvMainMenuTopPanel::CreatePanel(CWnd* owner) {
    const wchar_t* cls = RegisterClass(CS_DBLCLKS | CS_NOCLOSE, ::LoadCursorW(nullptr, IDC_ARROW));
    // The window is created empty and without WS_VISIBLE; Place gives it a size and kTopShow makes
    // it appear.
    if (!CreateEx(0, cls, L"MainMenu", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), owner,
                  kControlId))
        return false;
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

// An id outside the store reads as 0, just like a stored 0; GetProperty answers -1 for ids it does
// not offer.
int32_t CQvMainMenuTopPanel::Prop(int id) const {
    if ((id >= MAINMENU_PROP_TOP && id <= kLastOwnProp) || IsPagingIcon(id)) return m_props[Slot(id)];
    return 0;
}

void CQvMainMenuTopPanel::SetProperty(int id, int32_t value) {
    // The width is refused because Place derives it from the button width and side margin, and
    // would overwrite it.
    if (!Stored(id) || id == MAINMENU_PROP_WIDTH) return;
    m_props[Slot(id)] = value;
    if (IsPagingIcon(id)) {
        m_pagingIcon2001 = Prop(MAINMENU_PROP_PAGE_UP_ICON);
        m_pagingDisabledIcon2001 = Prop(MAINMENU_PROP_PAGE_UP_DISABLED_ICON);
        m_pagingIcon2002 = Prop(MAINMENU_PROP_PAGE_DOWN_ICON);
        m_pagingDisabledIcon2002 = Prop(MAINMENU_PROP_PAGE_DOWN_DISABLED_ICON);
        return;
    }
    // Some values are also passed to the base class or kept in members. The layout numbers are
    // only stored and take effect at the next Place and LayoutPage; nothing is repainted here.
    switch (id) {
    case MAINMENU_PROP_SCREEN_WIDTH:
        SetParentWidth(value);
        break;
    case MAINMENU_PROP_DIRECTION:
        SetPopupDirection(value);
        break;
    case MAINMENU_PROP_ALT_CAPTION:
        SetAltCaption(value);
        break;
    case MAINMENU_PROP_TEXT_COLOR:
        SetTextColor(static_cast<COLORREF>(value));
        break;
    case MAINMENU_PROP_TEXT_COLOR2:
        SetTextColor2(static_cast<COLORREF>(value));
        break;
    case MAINMENU_PROP_FACE_COLOR:
        SetFaceColor(static_cast<COLORREF>(value));
        break;
    case MAINMENU_PROP_FRAME_COLOR:
        SetFrameColor(static_cast<COLORREF>(value));
        SetBackColor(static_cast<COLORREF>(value));
        break;
    case MAINMENU_PROP_BUTTON_TEXT_COLOR:
        m_buttonTextColor = static_cast<COLORREF>(value);
        break;
    case MAINMENU_PROP_BUTTON_TEXT_COLOR2:
        m_buttonTextColor2 = static_cast<COLORREF>(value);
        break;
    case MAINMENU_PROP_BUTTON_FACE_COLOR:
        m_buttonFaceColor = static_cast<COLORREF>(value);
        break;
    case MAINMENU_PROP_BUTTON_FRAME_COLOR:
        m_buttonFrameColor = static_cast<COLORREF>(value);
        break;
    default:
        break;
    }
}

// For the displayed item, index counts through the displayed list across all pages; -1 means there
// is no such button.
int32_t CQvMainMenuTopPanel::GetProperty(int id, int index) const {
    if (id == MAINMENU_PROP_DISPLAYED_ITEM) {
        CQvButton* b = GetDisplayed(index);
        return b ? b->GetItemId() : -1;
    }
    return Readable(id) ? Prop(id) : -1;
}

// Searches the whole list, so items that are not displayed are found too.
CQvMainMenuTopButton* CQvMainMenuTopPanel::FindButton(int itemId) const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (CQvButton* b = GetButton(i); b && b->GetItemId() == itemId)
            return static_cast<CQvMainMenuTopButton*>(b);
    return nullptr;
}

// Creates the item's button or updates the existing one, and returns 0 only when a new button's
// window cannot be made. A new button is hidden and unused until ShowTopItem and a layout bring it
// in. An existing one keeps its used mark.
int CQvMainMenuTopPanel::SetTopItem(int itemId, int icon, int selectedIcon, const CString& caption,
                                    int slot) {
    CQvMainMenuTopButton* button = FindButton(itemId);
    bool created = false;
    if (!button) {
        button = new CQvMainMenuTopButton(m_menuProfile);
        button->SetCaption(caption, slot);
        button->SetUsed(0);
        if (!AddButtonWindow(button, itemId)) {
            // The button is not in the list yet, so nothing else would free it.
            delete button;
            return 0;
        }
        button->ShowWindow(SW_HIDE);
        // The list stays sorted by item id: with 10, 20 and 30 present, a new 25 is put at index
        // 2. This order does not depend on the order in which items are set.
        int at = 0;
        while (at < GetButtonCount() && GetButton(at)->GetItemId() <= itemId) ++at;
        m_buttons.InsertAt(at, button);
        created = true;
    }
    button->SetControlId(itemId);
    button->SetItemId(itemId);
    button->SetItemData(0);
    button->SetIcon(icon);
    button->SetSelectedIcon(selectedIcon);
    button->SetAltCaption(slot);
    // A new button got its caption before its window was made, so only an existing one needs the
    // comparison.
    if (!created && button->GetCaption(slot) != caption) button->SetCaption(caption, slot);
    return 1;
}

// The buttons stay in the full list for SetTopItem to find and reuse. Only their looks, their used
// marks and the displayed list are cleared, so the column is empty until items are shown and laid
// out again.
void CQvMainMenuTopPanel::ResetTopItems() {
    for (int i = 0; i < GetButtonCount(); ++i) {
        CQvButton* b = GetButton(i);
        ResetButton(b);
        b->SetUsed(0);
    }
    m_displayed.RemoveAll();
}

// Only marks the button as used; an unknown id is ignored. The alternative caption set here
// overrides the slot that SetTopItem chose.
void CQvMainMenuTopPanel::ShowTopItem(int itemId) {
    if (CQvMainMenuTopButton* b = FindButton(itemId)) {
        b->SetUsed(1);
        b->SetAltCaption(Prop(MAINMENU_PROP_ALT_CAPTION));
    }
}

TopButtonLook CQvMainMenuTopPanel::Look() const {
    TopButtonLook look;
    look.font = GetPanelFont();
    look.captionTop = Prop(MAINMENU_PROP_TEXT_TOP);
    look.iconTop = Prop(MAINMENU_PROP_ICON_TOP);
    look.iconWidth = Prop(MAINMENU_PROP_ICON_WIDTH);
    look.iconHeight = Prop(MAINMENU_PROP_ICON_HEIGHT);
    look.textOnFace = static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_TEXT_COLOR));
    look.textOnFrame = static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_TEXT_COLOR2));
    look.face = static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_FACE_COLOR));
    look.frame = static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_FRAME_COLOR));
    return look;
}

EditorTopColumnSettings CQvMainMenuTopPanel::EditorSettings() const {
    return {Prop(MAINMENU_PROP_HEIGHT),        Prop(MAINMENU_PROP_TOP_MARGIN),
            Prop(MAINMENU_PROP_BUTTON_HEIGHT), Prop(MAINMENU_PROP_BUTTON_GAP),
            Prop(MAINMENU_PROP_SCROLL_SIDE),   Prop(MAINMENU_PROP_SHRINK_ABOVE)};
}

void CQvMainMenuTopPanel::Place() {
    int height = Prop(MAINMENU_PROP_HEIGHT),
        width = Prop(MAINMENU_PROP_BUTTON_WIDTH) + 2 * Prop(MAINMENU_PROP_SIDE_MARGIN);
    TopColumnSettings s{height,
                        Prop(MAINMENU_PROP_TOP_MARGIN),
                        Prop(MAINMENU_PROP_BUTTON_HEIGHT),
                        Prop(MAINMENU_PROP_BUTTON_GAP),
                        Prop(MAINMENU_PROP_SCROLL_SIDE),
                        Prop(MAINMENU_PROP_SHRINK_ABOVE)};
    // Checked before anything is changed, so settings that leave no room for a button keep the
    // window as it was.
    const bool fits = m_menuProfile.editorTopColumn ? LayoutEditorTopColumn(EditorSettings(), 0).valid
                                                    : TopColumnRows(s) >= 1;
    if (!fits || width <= 0 || !GetSafeHwnd()) return;
    m_leftMargin = Prop(MAINMENU_PROP_SIDE_MARGIN);
    m_topMargin = Prop(MAINMENU_PROP_TOP_MARGIN);
    SetButtonWidth(Prop(MAINMENU_PROP_BUTTON_WIDTH));
    SetButtonHeight(Prop(MAINMENU_PROP_BUTTON_HEIGHT));
    SetHorizontalGap(Prop(MAINMENU_PROP_BUTTON_SPACING));
    SetVerticalGap(Prop(MAINMENU_PROP_BUTTON_GAP));
    // With buttons 148 wide and side margins of 6 the column is 160 wide. PlaceScrollButtons reads
    // the width back from here, so Place has to run before LayoutPage.
    m_props[Slot(MAINMENU_PROP_WIDTH)] = width;
    int left = EditorTopPanelLeft(Prop(MAINMENU_PROP_EDGE_OFFSET), Prop(MAINMENU_PROP_SCREEN_WIDTH), width,
                                  Prop(MAINMENU_PROP_DIRECTION) != 0);
    // Taken before MoveWindow; afterwards the old size could no longer be compared with the new
    // one.
    CRect before;
    GetClientRect(&before);
    SetLeft(left);
    SetTop(Prop(MAINMENU_PROP_TOP));
    SetWidth(width);
    SetHeight(height);
    MoveWindow(left, Prop(MAINMENU_PROP_TOP), width, height, true);
    int count = CountUsedButtons();
    // The editor's column keeps its backgrounds while only the number of buttons changes.
    const bool countChanged = !m_menuProfile.editorTopColumn && count != m_backgroundCount;
    if (before.Width() != width || before.Height() != height || countChanged || !GetMemDC()) {
        m_backgroundCount = count;
        // Twice the height, for two backgrounds one above the other. In a column 600 high the
        // second starts at y 600, and OnPaint copies from there while the column is active.
        CreateMemDCDib(width, 2 * height);
        MarkLayoutPending();
        if (CDC* mem = GetMemDC()) {
            DrawBackground(mem, CRect(0, 0, width, height), 0);
            DrawBackground(mem, CRect(0, height, width, 2 * height), 1);
        }
    }
    Invalidate(false);
    UpdateWindow();
}

// Turns the editor's column layout into the page form that LayoutPage uses. The gap is written
// only when the layout is valid, so the caller's starting value survives a failure.
TopColumnPage CQvMainMenuTopPanel::EditorPage(int displayed, int& gap) const {
    EditorTopColumn column = LayoutEditorTopColumn(EditorSettings(), displayed);
    TopColumnPage page;
    if (!column.valid) return page;
    gap = column.gap;
    page.valid = true;
    page.paging = column.paging;
    page.rows = column.rows;
    page.buttonHeight = column.buttonHeight;
    page.topMargin = column.margin;
    // Buttons may have gone since the page was chosen. If the last page is now 2, a current page
    // of 5 becomes 2, with up enabled and down disabled.
    page.page = std::clamp(m_currentPage, 0, LastTopPage(displayed, column.rows));
    page.upEnabled = page.page > 0;
    page.downEnabled = page.page < LastTopPage(displayed, column.rows);
    return page;
}

void CQvMainMenuTopPanel::LayoutPage() {
    TopColumnSettings s{Prop(MAINMENU_PROP_HEIGHT),        Prop(MAINMENU_PROP_TOP_MARGIN),
                        Prop(MAINMENU_PROP_BUTTON_HEIGHT), Prop(MAINMENU_PROP_BUTTON_GAP),
                        Prop(MAINMENU_PROP_SCROLL_SIDE),   Prop(MAINMENU_PROP_SHRINK_ABOVE)};
    int gap = Prop(MAINMENU_PROP_BUTTON_GAP);
    TopColumnPage page = m_menuProfile.editorTopColumn
                             ? EditorPage(CountUsedButtons(), gap)
                             : LayoutTopColumn(s, CountUsedButtons(), m_currentPage);
    // Nothing has been changed so far, so a failed layout leaves the earlier page, its displayed
    // list and its positions in force.
    if (!page.valid || !GetSafeHwnd()) return;
    RebuildDisplayed();
    int n = GetDisplayedCount();
    // These values are written back to the store and stay until SetProperty replaces them. The
    // margin has to change before PlaceScrollButtons reads it: in a column 600 high with a scroll
    // side of 24, a margin of 10 becomes 3 and the scroll buttons sit at 600 - 3 - 24 - 1 = 572.
    if (m_menuProfile.editorTopColumn)
        m_props[Slot(MAINMENU_PROP_BUTTON_GAP)] = gap; // the gap used is the one read back
    else if (page.paging && Prop(MAINMENU_PROP_TOP_MARGIN) > 4)
        m_props[Slot(MAINMENU_PROP_TOP_MARGIN)] = 3;
    m_page = page;
    m_rowsPerPage = page.rows;
    m_currentPage = page.page;
    m_pagingOn = page.paging ? 1 : 0;
    if (page.paging) {
        ShowPagingButtons(CString(), CString(), 1);
        PlaceScrollButtons();
    } else {
        HidePagingButtons();
    }
    // Every displayed button gets its place and colours, not just those of this page, because a
    // later TurnPage calls ShowPage without laying out again.
    for (int i = 0; i < n; ++i) {
        CQvButton* b = GetDisplayed(i);
        b->SetPos(Prop(MAINMENU_PROP_SIDE_MARGIN), TopButtonY(page, Prop(MAINMENU_PROP_BUTTON_GAP), i));
        b->SetSize(Prop(MAINMENU_PROP_BUTTON_WIDTH), page.buttonHeight);
        b->SetFont(GetPanelFont());
        b->SetTextColor(static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_TEXT_COLOR)));
        b->SetTextColor2(static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_TEXT_COLOR2)));
        b->SetFaceColor(static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_FACE_COLOR)));
        b->SetFrameColor(static_cast<COLORREF>(Prop(MAINMENU_PROP_BUTTON_FRAME_COLOR)));
        b->SetIconMode(Prop(MAINMENU_PROP_ICON_MODE));
    }
    // Must come before ShowPage: the first button prepared then draws the shared bodies anew and
    // others of the same size reuse them. Cleared later, this page would still be rendered over
    // the old bodies.
    if (m_layoutPending) {
        CQvMainMenuTopButton::ClearSharedBodies();
        m_layoutPending = 0;
    }
    ShowPage();
    if (CDC* mem = GetMemDC()) {
        DrawPagingGroove(mem, 0, 0);
        DrawPagingGroove(mem, 1, 1);
    }
    m_laidOut = true;
    // Comes after ShowPage, since GiveFocusLook can hand the window focus to a button, which has
    // to be shown by then.
    RestoreFocusLooks();
    Invalidate(false);
    UpdateWindow();
}

void CQvMainMenuTopPanel::ShowPage() {
    int n = GetDisplayedCount(), first = m_currentPage * m_rowsPerPage;
    // With 7 buttons and 4 rows, page 1 covers indexes 4 to 6, as the end is cut from 8 to 7.
    int end = std::min(first + m_rowsPerPage, n);
    TopButtonLook look = Look();
    for (int i = 0; i < n; ++i) {
        auto* b = Displayed(i);
        if (i >= first && i < end) {
            // Only buttons on the page are rendered; the others wait until their page is shown.
            // Rendering comes before ShowWindow, so a button does not appear without its image.
            b->PrepareLooks(b->GetPos().x, b->GetPos().y, b->GetSize().cx, b->GetSize().cy, look);
            b->ShowWindow(SW_SHOW);
        } else {
            b->ShowWindow(SW_HIDE);
        }
    }
    EnableScrollButtons();
}

void CQvMainMenuTopPanel::PlaceScrollButtons() {
    int side = Prop(MAINMENU_PROP_SCROLL_SIDE), margin = Prop(MAINMENU_PROP_SIDE_MARGIN),
        width = Prop(MAINMENU_PROP_WIDTH);
    int top = Prop(MAINMENU_PROP_HEIGHT) - Prop(MAINMENU_PROP_TOP_MARGIN) - side - 1;
    if (m_menuProfile.editorTopColumn) {
        // Two squares at the bottom corners, inside the horizontal margin.
        top = Prop(MAINMENU_PROP_HEIGHT) - m_page.topMargin - side - 1;
        // In a column 160 wide with a margin of 6 and a side of 24, the squares start at x 6 and x
        // 130.
        for (auto [id, x] :
             {std::pair{kPagingUpId, margin}, std::pair{kPagingDownId, width - margin - side}}) {
            CQvScrollButton* b = GetPagingButton(id);
            if (!b || !b->GetSafeHwnd()) continue;
            b->MoveWindow(x, top, side, side, false);
            b->CreateImage();
            b->ShowWindow(SW_SHOW);
        }
        return;
    }
    int upWidth = side, downX = width - margin - side;
    int space = downX - (margin + side);
    if (space > Prop(MAINMENU_PROP_LEAST_SCROLL_GAP)) {
        upWidth = side + (space - Prop(MAINMENU_PROP_LEAST_SCROLL_GAP)) / 2;
        downX = margin + upWidth + Prop(MAINMENU_PROP_LEAST_SCROLL_GAP);
    }
    if (CQvScrollButton* up = GetPagingButton(kPagingUpId); up && up->GetSafeHwnd()) {
        up->MoveWindow(margin, top, upWidth, side, false);
        up->CreateImage();
        up->ShowWindow(SW_SHOW);
    }
    if (CQvScrollButton* down = GetPagingButton(kPagingDownId); down && down->GetSafeHwnd()) {
        down->MoveWindow(downX, top, side, side, false);
        down->CreateImage();
        down->ShowWindow(SW_SHOW);
    }
}

void CQvMainMenuTopPanel::EnableScrollButtons() {
    int last = LastTopPage(GetDisplayedCount(), m_rowsPerPage);
    for (auto [id, on] :
         {std::pair{kPagingUpId, m_currentPage > 0}, std::pair{kPagingDownId, m_currentPage < last}}) {
        CQvScrollButton* b = GetPagingButton(id);
        if (!b || !b->GetSafeHwnd()) continue;
        // Repaints only when the state really changes, so showing the same page again does not
        // make the scroll buttons flicker.
        if (b->IsPageEnabled() != (on ? 1 : 0)) {
            b->SetPageEnabled(on ? 1 : 0);
            b->Invalidate(true);
        }
    }
}

int CQvMainMenuTopPanel::IndexOf(CQvButton* button) const {
    for (int i = 0; i < GetDisplayedCount(); ++i)
        if (GetDisplayed(i) == button) return i;
    return -1;
}

CQvMainMenuTopButton* CQvMainMenuTopPanel::CurrentButton() {
    // Before the first valid layout there are no rows and so no current button; the callers have
    // to expect null.
    if (m_rowsPerPage <= 0) return nullptr;
    return Displayed(GetSelectedOnPage());
}

void CQvMainMenuTopPanel::GiveFocusLook(CQvMainMenuTopButton* button) {
    if (!button) return;
    // The editor's column takes the buttons panel's look: repainted at once, and the window focus on the
    // button even while the column is inactive or hidden.
    if (m_menuProfile.editorTopColumn) {
        SetFocusButton(button, 1);
        return;
    }
    // A button that already has both marks is not repainted.
    if (!button->GetSelected() || !button->GetFocusLook()) {
        button->SetSelected(1);
        button->SetFocusLook(1);
        button->Invalidate(false);
    }
    // The keyboard focus moves only while the column is active and visible. Otherwise the button
    // is merely marked, and the focus stays where the user has it.
    if (m_active && IsWindowVisible() && button->GetSafeHwnd()) button->SetFocus();
}

// Used when looks are put back after a layout or an unlock. The editor's column selects the button
// without passing through GiveFocusLook, which would move the window focus there.
void CQvMainMenuTopPanel::GiveSelectedLook(CQvMainMenuTopButton* button) {
    if (!button) return;
    if (m_menuProfile.editorTopColumn)
        SelectButton(button, 0);
    else
        GiveFocusLook(button);
}

void CQvMainMenuTopPanel::DropLooks(CQvMainMenuTopButton* button) { ResetButton(button); }

void CQvMainMenuTopPanel::TurnPage(int scrollId) {
    int n = GetDisplayedCount(), rows = m_rowsPerPage, page = m_currentPage;
    if (rows <= 0) return;
    // With 9 buttons and 4 rows, page 1 can go down to 2 because 8 < 9, but page 2 cannot go on
    // because 12 is past the end. Up from page 0 gives -4 and is refused. A refused turn changes
    // nothing.
    if (scrollId == kPagingUpId && (page - 1) * rows >= 0)
        page -= 1;
    else if (scrollId == kPagingDownId && (page + 1) * rows < n)
        page += 1;
    else
        return;
    int first = page * rows, end = std::min(first + rows, n);
    for (int i = 0; i < n; ++i) {
        auto* b = Displayed(i);
        if (i >= first && i < end) continue;
        // A pressed button that leaves the page has its sub-menu closed, or the pop-up would stand
        // beside a button no longer there. The mark is cleared after the owner is told, so the
        // button ends up released whatever the owner did with it.
        if (b->GetPressed()) {
            if (Owner()) Owner()->OnTopPanelNotify(IMainMenuOwner::kCloseSubMenu, b->GetItemId());
            b->SetPressed(0);
        }
    }
    // Set before ShowPage and CurrentButton, which both work from the current page.
    m_currentPage = page;
    ShowPage();
    GiveFocusLook(CurrentButton());
}

void CQvMainMenuTopPanel::SetFocusMark(int on) { Activate(on); }

void CQvMainMenuTopPanel::SetLocked(int locked) { m_locked = locked ? 1 : 0; }

// Keeps positions in the displayed list, not item ids, so after a rebuild a position can stand for
// another item.
void CQvMainMenuTopPanel::RememberFocusLooks() {
    m_remembered.clear();
    for (int i = 0; i < GetDisplayedCount(); ++i)
        if (CQvButton* b = GetDisplayed(i); b->GetSelected() && b->GetFocusLook())
            m_remembered.push_back(static_cast<uint16_t>(i));
}

void CQvMainMenuTopPanel::RestoreFocusLooks() {
    // With nothing remembered, the current button gets the look instead.
    if (m_remembered.empty()) {
        GiveSelectedLook(CurrentButton());
        return;
    }
    // Positions past the end of a list that has become shorter are skipped. The memory is used
    // once: a layout during a lock already spends it, and the unlock then falls back to the
    // current button.
    for (uint16_t i : m_remembered)
        if (i < GetDisplayedCount()) GiveSelectedLook(Displayed(i));
    m_remembered.clear();
}

void CQvMainMenuTopPanel::OnButtonKey(UINT key) {
    if (m_locked || !m_laidOut || !IsWindowVisible()) return;
    CQvMainMenuTopButton* current = CurrentButton();
    if (!current) return;
    // Space asks the owner to close the sub-menu of a pressed button or to open that of a released
    // one. The pressed mark is not touched here; kTopTogglePressed changes it.
    if (key == VK_SPACE) {
        if (Owner())
            Owner()->OnTopPanelNotify(current->GetPressed() ? IMainMenuOwner::kCloseSubMenu
                                                            : IMainMenuOwner::kTopItemChosen,
                                      current->GetItemId());
        return;
    }
    TopKeyMove move =
        MoveOnTopColumn(key, IndexOf(current), GetDisplayedCount(), m_rowsPerPage, m_currentPage);
    // A target outside the list means that the key moves nothing.
    if (move.target < 0 || move.target >= GetDisplayedCount()) return;
    // The page turn chooses the new focus itself, so the target is not used in this case.
    if (move.pageTurn) {
        TurnPage(key == VK_LEFT ? kPagingUpId : kPagingDownId);
        return;
    }
    // The old look goes first, so that two buttons are never marked as current at the same time.
    DropLooks(current);
    GiveFocusLook(Displayed(move.target));
}

void CQvMainMenuTopPanel::OnButtonClick(int id, int scroll) {
    if (m_locked || !m_laidOut || !Owner()) return;
    // An inactive column first asks for the focus; any answer but 0 refuses the click, and nothing
    // changes.
    if (!m_active && Owner()->OnTopPanelNotify(IMainMenuOwner::kAskFocus, id) != 0) return;
    if (scroll == kPagingUpId || scroll == kPagingDownId) {
        // The page is not turned here: the owner is told, and kTopPage is the command that leads
        // to TurnPage.
        Owner()->OnTopPanelNotify(IMainMenuOwner::kScroll, scroll);
        return;
    }
    auto* clicked = static_cast<CQvMainMenuTopButton*>(FindDisplayedByItemId(id));
    if (!clicked) return;
    CQvMainMenuTopButton* current = CurrentButton();
    // Moving to another button first closes the sub-menu of the one being left, if it is pressed,
    // and then takes its looks away.
    if (current && current != clicked) {
        if (current->GetPressed())
            Owner()->OnTopPanelNotify(IMainMenuOwner::kCloseSubMenu, current->GetItemId());
        DropLooks(current);
    }
    // A click on the pressed button closes its sub-menu instead of opening it again.
    if (clicked->GetPressed()) {
        clicked->SetPressed(0);
        GiveFocusLook(clicked);
        clicked->Invalidate(false);
        Owner()->OnTopPanelNotify(IMainMenuOwner::kCloseSubMenu, id);
        return;
    }
    GiveFocusLook(clicked);
    Owner()->OnTopPanelNotify(IMainMenuOwner::kTopItemChosen, id);
}

// Returns 1 when the operation was carried out, 0 when a block could not be taken or an item not
// created, and -1 for an unknown code.
LRESULT CQvMainMenuTopPanel::OnPanelCommand(int code, LPARAM arg) {
    const int value = static_cast<int>(arg);
    switch (code) {
    case kTopLock:
        if (value) {
            // The looks are recorded before the lock and put back after it is lifted, so the
            // column looks the same again.
            RememberFocusLooks();
            SetLocked(1);
        } else {
            SetLocked(0);
            RestoreFocusLooks();
        }
        return 1;
    case kTopSetItem: {
        // The block belongs to this case from here on and is freed on each way out.
        std::unique_ptr<TopItemBlock> block = TakeCommandBlock<TopItemBlock>(WM_PP_PANEL_COMMAND, arg);
        if (!block) return 0;
        return SetTopItem(block->itemId, block->icon, block->selectedIcon, BlockCaption(block->caption),
                          block->slot);
    }
    case kTopResetItems:
        ResetTopItems();
        return 1;
    case kTopShowItem:
        ShowTopItem(value);
        return 1;
    case kTopLayOut:
        // A zero argument lays out again with the owner already set; otherwise the block brings a
        // new one.
        if (arg) {
            std::unique_ptr<TopOwnerBlock> block = TakeCommandBlock<TopOwnerBlock>(WM_PP_PANEL_COMMAND, arg);
            if (!block) return 0;
            SetOwner(block->owner);
        }
        Place();
        LayoutPage();
        return 1;
    case kTopDestroyButtons:
        DestroyAllButtons();
        return 1;
    case kTopShow:
        // Shown, a hidden column comes to the top of its siblings, as the menu's own show brings it; hidden,
        // it keeps no focus mark, so that it shows inactive again.
        if (value) {
            if (!IsWindowVisible())
                SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
            return 1;
        }
        SetFocusMark(0);
        ShowWindow(SW_HIDE);
        return 1;
    case kTopActivate:
        if (value) {
            // Activated before the look is given, because GiveFocusLook sets the window focus only
            // in an active column. A zero value does nothing here; kTopClearMark takes the mark
            // away.
            SetFocusMark(1);
            GiveFocusLook(CurrentButton());
        }
        return 1;
    case kTopClearMark:
        SetFocusMark(0);
        return 1;
    case kTopFocusItem:
        if (CQvMainMenuTopButton* button = FindButton(value)) GiveFocusLook(button);
        return 1;
    case kTopTogglePressed:
        if (CQvMainMenuTopButton* button = FindButton(value)) {
            button->SetPressed(!button->GetPressed());
            button->Invalidate(false);
        }
        return 1;
    case kTopPage:
        TurnPage(value);
        return 1;
    default:
        return -1;
    }
}

LRESULT CQvMainMenuTopPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Without panel commands in the profile this message goes on to the base class like any other.
    if (m_menuProfile.panelCommands && message == WM_PP_PANEL_COMMAND)
        return OnPanelCommand(static_cast<int>(wParam), lParam);
    // The profile decides which message carries button keys, so it is translated before the cases
    // are compared.
    switch (ButtonKeyMessage(m_profile, message)) {
    case WM_PP_BUTTON_KEY:
        OnButtonKey(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_CLICK:
        OnButtonClick(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    default:
        return CQvButtonsPanel::WindowProc(message, wParam, lParam);
    }
}

void CQvMainMenuTopPanel::OnPaint() { PaintMemoryImage(m_active ? GetHeight() : 0); }

// Reports the background as erased, because OnPaint copies a complete image and erasing first
// would flicker.
BOOL CQvMainMenuTopPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CQvMainMenuTopPanel::OnLButtonDown(UINT flags, CPoint point) {
    if (!m_locked && m_laidOut && Owner()) {
        // A press on the bare column asks for the focus on behalf of the pressed button, or with
        // -1 when there is none.
        int pressed = GetPressedOnPage();
        CQvButton* b = GetDisplayed(pressed);
        Owner()->OnTopPanelNotify(IMainMenuOwner::kAskFocus, b ? b->GetItemId() : -1);
    }
    Default();
}

// The window class has CS_DBLCLKS, so a quick second press arrives as a double click and would
// otherwise miss the handling of a press.
void CQvMainMenuTopPanel::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CQvMainMenuTopPanel::OnDestroy() {
    // The parent gets WM_DESTROY before its children, so the buttons are taken down here while
    // their windows still exist.
    DestroyAllButtons();
    CQvButtonsPanel::OnDestroy();
}
