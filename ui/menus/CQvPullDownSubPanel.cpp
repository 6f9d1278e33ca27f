/*
 * Runs one drop-down from its settings to its reports. SetProperty and SetSubItem only store;
 * LayOut then computes the geometry, makes missing item windows, shapes the window and draws the
 * face into a memory image that OnPaint copies. Open shows the result and gives an item the focus.
 * Keys and clicks come through WindowProc and end in a move of the focus, a scroll or a notice to
 * the owner. The settings, m_layout, m_first and m_focus are shared by these steps, so LayOut has
 * to succeed once before Open, keys or clicks have an effect.
 */
#include "ui/menus/CQvPullDownSubPanel.h"

#include "ui/base/portable/PanelProperties.h"
#include "ui/menus/MenuPanelCommands.h"
#include "ui/menus/SubPanelMessages.h"
#include "ui/menus/portable/MainMenuRules.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/FrameBlits.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>
#include <array>

CQvPullDownSubPanel::~CQvPullDownSubPanel() {
    // The window goes while the object still is this class, so that this class's OnDestroy runs;
    // the call after it covers a panel whose window was not created.
    if (GetSafeHwnd()) DestroyWindow();
    DestroyAllButtons();
}

bool CQvPullDownSubPanel::CreatePanel(CWnd* owner, int topIndex) {
    m_topIndex = topIndex;
    const wchar_t* cls = RegisterClass(CS_DBLCLKS | CS_NOCLOSE, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW, cls, L"PullDownMenu SubMenu",
                  WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), owner, static_cast<UINT>(topIndex)))
        return false;
    // The window goes above its siblings without being activated, so the keyboard focus stays
    // where it is.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

// Stores a setting, and copies some into the members and base setters that use them. No window
// moves here: the geometry is read again at the next LayOut. Ids outside the list are dropped
// before they can index m_props.
void CQvPullDownSubPanel::SetProperty(int id, int32_t value) {
    bool accepted = id == PULLDOWN_SUB_PROP_DIRECTION || id == PULLDOWN_SUB_PROP_SCREEN_WIDTH ||
                    id == PULLDOWN_SUB_PROP_SCREEN_HEIGHT ||
                    (id >= PULLDOWN_SUB_PROP_ANCHOR_X && id <= PULLDOWN_SUB_PROP_BACK_COLOR) ||
                    (id >= PULLDOWN_PROP_SUB_BUTTON_WIDTH && id <= PULLDOWN_SUB_PROP_TEXT_TOP) ||
                    id == PULLDOWN_SUB_PROP_LEFT_MARGIN || id == PULLDOWN_SUB_PROP_TOP_MARGIN;
    if (!accepted) return;
    // The facade hands every setting out before each layout: only a new item size renders the bodies anew.
    bool changed = m_props[id - kFirstProp] != value;
    m_props[id - kFirstProp] = value;
    switch (id) {
    case PULLDOWN_SUB_PROP_BACK_COLOR:
        SetBackColor(static_cast<COLORREF>(value));
        break;
    case PULLDOWN_PROP_SUB_BUTTON_WIDTH:
    case PULLDOWN_PROP_SUB_BUTTON_HEIGHT:
        if (!changed) break;
        MarkLayoutPending();
        // Remembered until LayOut, which is where the items have their new size and the strip can
        // be rendered.
        m_bodiesPending = true;
        break;
    case PULLDOWN_SUB_PROP_ICON_TOP:
        m_iconLeft = value;
        break;
    case PULLDOWN_SUB_PROP_COLUMN_GAP:
        SetHorizontalGap(value);
        break;
    case PULLDOWN_SUB_PROP_ROW_GAP:
        SetVerticalGap(value);
        break;
    case PULLDOWN_SUB_PROP_TEXT_COLOR:
        m_buttonTextColor = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_SUB_PROP_TEXT_COLOR2:
        m_buttonTextColor2 = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_SUB_PROP_FACE_COLOR:
        m_buttonFaceColor = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_SUB_PROP_FRAME_COLOR:
        m_buttonFrameColor = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_SUB_PROP_ICON_WIDTH:
        SetIconWidth(value);
        break;
    case PULLDOWN_SUB_PROP_ICON_HEIGHT:
        SetIconHeight(value);
        break;
    case PULLDOWN_SUB_PROP_PAGE_UP_ICON:
        m_pagingIcon2001 = value;
        break;
    case PULLDOWN_SUB_PROP_PAGE_DOWN_ICON:
        m_pagingIcon2002 = value;
        break;
    case PULLDOWN_SUB_PROP_PAGE_UP_DISABLED_ICON:
        m_pagingDisabledIcon2001 = value;
        break;
    case PULLDOWN_SUB_PROP_PAGE_DOWN_DISABLED_ICON:
        m_pagingDisabledIcon2002 = value;
        break;
    case PULLDOWN_SUB_PROP_TEXT_TOP:
        m_textMargin = value;
        break;
    case PULLDOWN_SUB_PROP_LEFT_MARGIN:
        m_leftMargin = value;
        break;
    case PULLDOWN_SUB_PROP_TOP_MARGIN:
        m_topMargin = value;
        break;
    default:
        break;
    }
}

// Two ids are answered without the stored settings: the top is 0 and the top index is the one
// given to CreatePanel. The text top is readable only under the editor's bar profile. A stored -1
// cannot be told from a refused id.
int32_t CQvPullDownSubPanel::GetProperty(int id) const {
    if (id == PULLDOWN_SUB_PROP_TOP) return 0;
    if (id == PULLDOWN_SUB_PROP_TOP_INDEX) return m_topIndex;
    bool readable = (id >= PULLDOWN_SUB_PROP_ANCHOR_X && id <= PULLDOWN_SUB_PROP_TAB_HEIGHT) ||
                    (id >= PULLDOWN_SUB_PROP_ICON_TOP && id <= PULLDOWN_SUB_PROP_ROW_GAP) ||
                    id == PULLDOWN_SUB_PROP_ICON_WIDTH || id == PULLDOWN_SUB_PROP_ICON_HEIGHT ||
                    id == PULLDOWN_SUB_PROP_LEFT_MARGIN || id == PULLDOWN_SUB_PROP_TOP_MARGIN ||
                    (id == PULLDOWN_SUB_PROP_TEXT_TOP && m_menuProfile.editorBar);
    return readable ? P(id) : -1;
}

// Built anew at each call, so Open and PlaceVisible work with the settings as they are now, while
// m_layout stays as the last LayOut computed it.
DropDownSettings CQvPullDownSubPanel::Settings() const {
    DropDownSettings s;
    s.fromBottom = P(PULLDOWN_SUB_PROP_DIRECTION);
    s.screenWidth = P(PULLDOWN_SUB_PROP_SCREEN_WIDTH);
    s.stripWidth = P(PULLDOWN_SUB_PROP_TAB_WIDTH);
    s.stripHeight = P(PULLDOWN_SUB_PROP_TAB_HEIGHT);
    s.heightLimit = P(PULLDOWN_SUB_PROP_HEIGHT_LIMIT);
    s.itemWidth = P(PULLDOWN_PROP_SUB_BUTTON_WIDTH);
    s.itemHeight = P(PULLDOWN_PROP_SUB_BUTTON_HEIGHT);
    s.columnGap = P(PULLDOWN_SUB_PROP_COLUMN_GAP);
    s.rowGap = P(PULLDOWN_SUB_PROP_ROW_GAP);
    s.leftMargin = P(PULLDOWN_SUB_PROP_LEFT_MARGIN);
    s.topMargin = P(PULLDOWN_SUB_PROP_TOP_MARGIN);
    s.editorPlacement = m_menuProfile.editorBar;
    return s;
}

// The search runs over all buttons held, not just the displayed ones, so an item dropped by a
// reset is found and used again. Such an item keeps its first icon; the icon argument counts only
// for a new one. No window is made here, LayOut does that.
void CQvPullDownSubPanel::SetSubItem(int position, int icon, const CString& caption) {
    for (int i = 0; i < GetButtonCount(); ++i) {
        auto* item = static_cast<CQvPullDownSubButton*>(GetButton(i));
        if (item->GetPosition() != position) continue;
        item->ChangeCaption(caption);
        item->SetUsed(1);
        return;
    }
    auto* item = new CQvPullDownSubButton(m_topIndex, position, icon, caption, m_menuProfile);
    // The count is taken before the item is added: with three items held, the new one gets 7003.
    item->SetControlId(CQvPullDownSubButton::kFirstControlId + GetButtonCount());
    m_buttons.Add(item);
}

void CQvPullDownSubPanel::ResetItems() {
    // The capture is given up first, while the items are still displayed.
    ReleaseItemCapture();
    m_focus = 0;
    ClearDisplayed();
}

// The checks and the making of windows come first and the visible changes after them, so a return
// of 0 leaves window, region and m_layout as they were. The displayed list and m_focus have been
// renewed by then.
int CQvPullDownSubPanel::LayOut() {
    if (!GetSafeHwnd()) return 0;
    RebuildDisplayed();
    m_focus = 0;
    int n = GetDisplayedCount();
    if (n == 0) return 0;
    DropDownSettings s = Settings();
    DropDownLayout layout =
        LayoutDropDown(s, n, P(PULLDOWN_SUB_PROP_ANCHOR_X), P(PULLDOWN_SUB_PROP_ANCHOR_Y));
    if (!layout.valid) return 0;
    for (int j = 0; j < GetDisplayedCount(); ++j) {
        CQvButton* item = GetDisplayed(j);
        // An item keeps its window from one layout to the next; only an item without one gets it
        // here.
        if (item->GetSafeHwnd() || AddButtonWindow(item, item->GetControlId())) continue;
        // An item that got no window leaves the displayed list, because the code that places and
        // focuses items works on their windows.
        m_displayed.RemoveAt(j);
        return 0;
    }
    m_layout = layout;
    // A drop-down laid out again at the same size keeps its region and image (each packet re-lays it).
    std::array<int32_t, 6> shape{layout.width,
                                 layout.height,
                                 P(PULLDOWN_SUB_PROP_DIRECTION),
                                 P(PULLDOWN_SUB_PROP_TAB_WIDTH),
                                 P(PULLDOWN_SUB_PROP_TAB_HEIGHT),
                                 P(PULLDOWN_SUB_PROP_LEFT_MARGIN)};
    // The first layout has no memory image yet, so it counts as resized whatever the shape says.
    bool resized = shape != m_shape || !GetMemDC();
    m_shape = shape;
    // Placed where it opens and moved only when that changed: each packet lays it out and opens it again.
    CRect place(CPoint(DropDownOpenX(s, layout, P(PULLDOWN_SUB_PROP_ANCHOR_X)), layout.y),
                CSize(layout.width, layout.height)),
        now;
    // The window's rectangle comes in screen coordinates and has to be turned into the parent's
    // before it can be compared with the wanted place.
    GetWindowRect(&now);
    GetParent()->ScreenToClient(&now);
    if (now != place) MoveWindow(place.left, place.top, place.Width(), place.Height(), IsWindowVisible());
    // SetRegion and DrawFace read the width and height kept here, and Open reads the top, so these
    // are set before any of them runs.
    SetLeft(place.left);
    SetTop(layout.y);
    SetWidth(layout.width);
    SetHeight(layout.height);
    if (resized) {
        SetRegion();
        CreateMemDC(layout.width, layout.height);
    }
    SetButtonWidth(s.itemWidth);
    SetButtonHeight(s.itemHeight);
    m_rowsPerPage = layout.rows;
    SetPagingOn(layout.paging ? 1 : 0);
    if (layout.paging) {
        ShowPagingButtons(CString(), CString(), 1);
        DropDownPoint up = DropDownPageUpPlace(s, layout), down = DropDownPageDownPlace(s, layout);
        PlacePagingSquares(CPoint(up.x, up.y), CPoint(down.x, down.y), s.itemHeight);
        // Each layout starts again at the first column, as m_focus also went back to 0.
        m_first = 0;
    } else {
        ShowPagingButtons(CString(), CString(), 0);
        // A view that no longer pages has nothing to scroll: the keys treat it as never paged.
        m_first = -1;
    }
    // One render serves all items: only the first is asked to rebuild, and the others then find a
    // strip of their own size.
    bool rebuild = m_bodiesPending;
    for (int j = 0; j < n; ++j) {
        auto* item = Item(j);
        item->SetFont(GetPanelFont());
        // The place 0,0 is provisional; PlaceVisible below moves the items of the page to their
        // slots.
        PlaceButton(item, 0, 0);
        item->SetIconMode(0);
        item->PrepareSharedBodies(rebuild);
        rebuild = false;
    }
    m_bodiesPending = false;
    m_layoutPending = 0;
    // Needs m_layout and m_first as set above: together they decide which items are on the page.
    PlaceVisible();
    EnableScrollButtons();
    DrawFace();
    // From here on Open, keys and clicks are accepted. A later layout that fails does not take
    // this back, as the earlier geometry is still in place.
    m_laidOut = true;
    Invalidate(false);
    return 1;
}

// Joins two rectangles into the window's shape. For a window of 200 by 100 with margin 10, strip
// width 60 and strip height 20, opening downwards gives the body 0,20 to 200,100 and the strip
// 10,0 to 70,20. Opening upwards gives the body 0,0 to 200,80 and the strip 10,80 to 70,100.
void CQvPullDownSubPanel::SetRegion() {
    int w = GetWidth(), h = GetHeight(), left = P(PULLDOWN_SUB_PROP_LEFT_MARGIN),
        strip = P(PULLDOWN_SUB_PROP_TAB_WIDTH), joint = P(PULLDOWN_SUB_PROP_TAB_HEIGHT);
    bool up = P(PULLDOWN_SUB_PROP_DIRECTION) != 0;
    HRGN body = up ? ::CreateRectRgn(0, 0, w, h - joint) : ::CreateRectRgn(0, joint, w, h);
    HRGN tab = up ? ::CreateRectRgn(left, h - joint, left + strip, h)
                  : ::CreateRectRgn(left, 0, left + strip, joint);
    ::CombineRgn(body, body, tab, RGN_OR);
    ::DeleteObject(tab);
    // The window owns the region from here on.
    ::SetWindowRgn(m_hWnd, body, IsWindowVisible());
}

void CQvPullDownSubPanel::DrawFace() {
    CDC* mem = GetMemDC();
    // Without a memory image there is nothing to draw on; LayOut makes it before calling this.
    if (!mem) return;
    int w = GetWidth(), h = GetHeight(), left = P(PULLDOWN_SUB_PROP_LEFT_MARGIN),
        strip = P(PULLDOWN_SUB_PROP_TAB_WIDTH), joint = P(PULLDOWN_SUB_PROP_TAB_HEIGHT);
    bool up = P(PULLDOWN_SUB_PROP_DIRECTION) != 0;
    DrawBackground(mem, up ? CRect(0, 0, w, h - joint) : CRect(0, joint, w, h), 1);
    // The strip is the top (or bottom) of a box as tall as the window, so it runs into the body
    // without an edge between them.
    if (up)
        mem->IntersectClipRect(left, h - joint - kFrameBevel, left + strip, h);
    else
        mem->IntersectClipRect(left, 0, left + strip, joint + kFrameBevel);
    // The clip reaches kFrameBevel into the body, so this second background also covers the body's
    // edge along the joint.
    DrawBackground(mem, CRect(left, 0, left + strip, h), 1);
    // The memory DC is kept between layouts, so a clip left in it would cut the groove and the
    // next drawing of the face.
    mem->SelectClipRgn(nullptr);
    // The editor's drop-down draws no shaded strip between its page buttons.
    if (!m_menuProfile.editorBar) DrawPagingGroove(mem, 0, 0);
}

// Shows the items of the current page and hides the rest. With 2 columns of 5 rows there are 10
// slots; when m_first is 5, item 5 takes slot 0, item 14 takes slot 9, and items 4 and 15 are
// hidden.
void CQvPullDownSubPanel::PlaceVisible() {
    DropDownSettings s = Settings();
    int first = std::max(m_first, 0), slots = m_layout.shown * m_layout.rows;
    for (int j = 0; j < GetDisplayedCount(); ++j) {
        CQvButton* item = GetDisplayed(j);
        int slot = j - first;
        if (slot < 0 || slot >= slots) {
            // A hidden item that kept the capture would go on receiving the mouse.
            if (::GetCapture() == item->GetSafeHwnd()) ::ReleaseCapture();
            item->EnableWindow(false);
            item->ShowWindow(SW_HIDE);
            continue;
        }
        DropDownPoint p = DropDownItemPlace(s, m_layout, slot);
        CRect now;
        item->GetWindowRect(&now);
        ScreenToClient(&now);
        // Windows already in place are not moved, and a move does not repaint at once; the
        // Invalidate below queues one paint without an erase.
        if (now != CRect(p.x, p.y, p.x + s.itemWidth, p.y + s.itemHeight))
            item->MoveWindow(p.x, p.y, s.itemWidth, s.itemHeight, false);
        item->SetPos(p.x, p.y);
        item->SetSize(s.itemWidth, s.itemHeight);
        if (!item->IsWindowEnabled()) item->EnableWindow(true);
        if (!item->IsWindowVisible()) item->ShowWindow(SW_SHOW);
        item->Invalidate(false);
    }
}

// Page up works when something lies before the page, page down when something lies after it. With
// 23 items and 10 slots, a first item of 10 leaves page down on, since 20 is below 23; at 15 it
// goes off. A view that does not page has m_first at -1 and returns at once.
void CQvPullDownSubPanel::EnableScrollButtons() {
    if (m_first < 0) return;
    int n = GetDisplayedCount(), slots = m_layout.shown * m_layout.rows;
    for (auto [id, on] :
         {std::pair{kPagingUpId, m_first > 0}, std::pair{kPagingDownId, m_first + slots < n}}) {
        CQvScrollButton* b = GetPagingButton(id);
        // Only a button whose state really changes is painted again.
        if (!b || !b->GetSafeHwnd() || b->IsPageEnabled() == (on ? 1 : 0)) continue;
        b->SetPageEnabled(on ? 1 : 0);
        b->Invalidate(true);
    }
}

// A refused start leaves the page as it is. The focus is not moved here: the callers set it
// afterwards, since the focused item may have left the page.
void CQvPullDownSubPanel::ScrollTo(int first) {
    if (first < 0 || first > GetDisplayedCount()) return;
    m_first = first;
    PlaceVisible();
    EnableScrollButtons();
}

void CQvPullDownSubPanel::FocusItem(int index) {
    CQvButton* item = GetDisplayed(index);
    if (!item) return;
    // m_focus changes only when there is an item at the index, so a bad index keeps the old focus.
    m_focus = index;
    SetFocusButton(item, 1);
}

// The anchor may have been set again since the last layout, so the x is computed anew; top and
// size are still those of that layout.
void CQvPullDownSubPanel::Open() {
    if (!GetSafeHwnd() || !m_laidOut) return;
    int x = DropDownOpenX(Settings(), m_layout, P(PULLDOWN_SUB_PROP_ANCHOR_X));
    CRect now;
    GetWindowRect(&now);
    GetParent()->ScreenToClient(&now);
    if (now.left != x) MoveWindow(x, GetTop(), GetWidth(), GetHeight(), IsWindowVisible());
    SetLeft(x);
    // Shown and hidden without erasing at once what it covers or uncovers: the paint that follows does that
    // (an erase of the windows underneath, at each packet, cost more than the drop-down's own paint).
    if (!IsWindowVisible())
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_DEFERERASE);
    // The search has to follow the showing of the panel: IsWindowVisible answers false for a child
    // whose parent is hidden, and no selected item would be found.
    int target = -1;
    for (int j = 0; j < GetDisplayedCount() && target < 0; ++j)
        if (GetDisplayed(j)->GetSelected() && GetDisplayed(j)->IsWindowVisible()) target = j;
    // Without a selected item on the page, the focus goes to the page's first; max turns the -1 of
    // an unpaged view into item 0.
    FocusItem(target >= 0 ? target : std::max(m_first, 0));
    PaintItems();
    // The panel clips its children, so its own paint leaves the items just drawn as they are.
    Invalidate(false);
    UpdateWindow();
}

void CQvPullDownSubPanel::PaintItems() {
    // Each item painting itself costs a whole paint cycle of its own window (under Wine about 0.9 ms
    // each, most of an opening); one DC of the drop-down that does not clip its children draws them all,
    // with what each item's own paint would hand its DrawItem.
    HDC dc = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) return;
    // Starts empty and collects the rectangles of the items really drawn, so that only these are
    // taken off the paint queue at the end.
    HRGN painted = ::CreateRectRgn(0, 0, 0, 0);
    for (int j = 0; j < GetDisplayedCount(); ++j) {
        CQvPullDownSubButton* item = Item(j);
        if (!item->GetSafeHwnd() || !item->IsWindowVisible()) continue;
        CRect at;
        item->GetWindowRect(&at);
        ScreenToClient(&at);
        // The button's own state supplies the focus and pushed flags that its paint would have
        // carried.
        UINT state = item->GetState();
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_BUTTON;
        draw.CtlID = static_cast<UINT>(item->GetDlgCtrlID());
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = ((state & BST_FOCUS) ? ODS_FOCUS : 0) | ((state & BST_PUSHED) ? ODS_SELECTED : 0) |
                         (item->IsWindowEnabled() ? 0 : ODS_DISABLED);
        draw.hwndItem = item->GetSafeHwnd();
        draw.hDC = dc;
        // The rectangle starts at 0,0 because the origin of the DC is moved to the item below.
        draw.rcItem = CRect(0, 0, at.Width(), at.Height());
        // Clip and origin are set for one item and taken back after it. The clip comes before the
        // origin, since its rectangle is in the panel's coordinates: for an item at 10,30 the clip
        // starts there, and the item's 0,0 then lands on the same point.
        int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, at.left, at.top, at.right, at.bottom);
        ::SetViewportOrgEx(dc, at.left, at.top, nullptr);
        ::SetBkMode(dc, OPAQUE);
        item->DrawItem(&draw);
        ::RestoreDC(dc, saved);
        HRGN one = ::CreateRectRgnIndirect(&at);
        ::CombineRgn(painted, painted, one, RGN_OR);
        ::DeleteObject(one);
    }
    ::ReleaseDC(m_hWnd, dc);
    // The items drawn wait for no paint of their own.
    ::RedrawWindow(m_hWnd, nullptr, painted, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN);
    ::DeleteObject(painted);
}

// Only a capture held by a direct child of this panel is given up; one held by another window is
// left alone.
void CQvPullDownSubPanel::ReleaseItemCapture() {
    HWND capture = ::GetCapture();
    if (!capture || ::GetParent(capture) != m_hWnd) return;
    ::ReleaseCapture();
}

void CQvPullDownSubPanel::HidePanel() {
    if (!GetSafeHwnd() || !IsWindowVisible()) return;
    ReleaseItemCapture();
    // As SW_HIDE does: a focus on the drop-down itself goes to its parent.
    if (::GetFocus() == m_hWnd) ::SetFocus(::GetParent(m_hWnd));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_DEFERERASE);
}

// The owner gets the item's position, not its index in the displayed list, and gets it while the
// drop-down is still shown: the hiding comes last.
void CQvPullDownSubPanel::Execute(int index) {
    CQvPullDownSubButton* item = Item(index);
    if (!item) return;
    m_focus = index;
    SelectButton(item, 1);
    if (Owner()) Owner()->OnSubPanelNotify(IPullDownOwner::kSubItemExecuted, m_topIndex, item->GetPosition());
    HidePanel();
}

void CQvPullDownSubPanel::OnKey(UINT key) {
    int n = GetDisplayedCount();
    if (!m_laidOut || n == 0) return;
    // The current item is the one with the keyboard focus; while the program's window is not in front
    // (GetFocus answers NULL then) the item with the focus look stands in for it.
    int current = -1;
    HWND focus = ::GetFocus();
    // The test of focus keeps an item without a window from matching a null focus.
    for (int j = 0; j < n && current < 0; ++j)
        if (focus && GetDisplayed(j)->GetSafeHwnd() == focus) current = j;
    if (current < 0 && !focus && GetDisplayed(m_focus) && GetDisplayed(m_focus)->GetFocusLook())
        current = m_focus;
    // A key ends the selected looks even when no item turns out to be current and nothing else
    // happens.
    for (int j = 0; j < n; ++j)
        if (GetDisplayed(j)->GetSelected()) ResetButton(GetDisplayed(j));
    if (current < 0) return;
    switch (key) {
    case VK_ESCAPE:
        // Esc only reports the wish to close; the hiding is left to the owner.
        if (Owner()) Owner()->OnSubPanelNotify(IPullDownOwner::kSubClosing, m_topIndex, 0);
        return;
    case VK_SPACE:
        Execute(current);
        return;
    default:
        break;
    }
    int slots = m_layout.shown * m_layout.rows;
    DropDownKeyMove move = MoveInDropDown(key, current, n, m_layout.rows, m_first, slots);
    if (move.leave) {
        if (Owner()) {
            // The closing is reported before the key that caused it, so the owner hears of the key
            // second.
            Owner()->OnSubPanelNotify(IPullDownOwner::kSubClosing, m_topIndex, 0);
            Owner()->OnSubPanelNotify(IPullDownOwner::kSubLeftByKey, m_topIndex, static_cast<int>(key));
        }
        return;
    }
    if (move.target < 0 || move.target >= n) {
        // There is no item to go to, so the current one gets the focus again.
        FocusItem(current);
        return;
    }
    // The scroll comes before the focus: an item off the page is hidden and disabled until
    // PlaceVisible has shown it.
    if (move.first != m_first) ScrollTo(move.first);
    if (n > 1) ResetIndex(m_focus);
    FocusItem(move.target);
}

// Only items on the current page are matched. Any other id is then tried as one of the two scroll
// buttons, which count only while the view pages.
void CQvPullDownSubPanel::OnClick(int controlId) {
    if (!m_laidOut) return;
    int n = GetDisplayedCount(), first = std::max(m_first, 0), slots = m_layout.shown * m_layout.rows;
    for (int j = first; j < n && j < first + slots; ++j) {
        if (GetDisplayed(j)->GetControlId() != controlId) continue;
        // The old item loses its look unless it is the one clicked, which Execute marks itself.
        if (j != m_focus) ResetIndex(m_focus);
        Execute(j);
        return;
    }
    if (m_first < 0 || (controlId != kPagingUpId && controlId != kPagingDownId)) return;
    if (!GetPagingButton(kPagingUpId) || !GetPagingButton(kPagingDownId)) return;
    // One click moves by one column: with 5 rows, a first item of 5 becomes 0 or 10. Page up at
    // item 0 asks for -5, which ScrollTo refuses.
    ScrollTo(m_first + (controlId == kPagingUpId ? -m_layout.rows : m_layout.rows));
    ResetIndex(m_focus);
    // Works with m_first as the scroll left it, so that the focus follows to the new page.
    FocusItem(FocusAfterScroll(m_focus, n, m_layout.rows, m_first, slots));
}

// The answer 1 means that the code was known and carried out, 0 an unknown code or a missing
// block. A layout answers 1 even when LayOut itself returned 0.
LRESULT CQvPullDownSubPanel::OnPanelCommand(int code, LPARAM arg) {
    switch (code) {
    case kDropReset:
        ResetItems();
        // The looks are reset over all buttons held, since ResetItems has just cleared the
        // displayed list.
        for (int i = 0; i < GetButtonCount(); ++i) ResetButton(GetButton(i));
        return 1;
    case kDropSetItem: {
        // The block is owned here from now on and freed on each way out. Its command field carries
        // the item's position.
        std::unique_ptr<DropItemBlock> block = TakeCommandBlock<DropItemBlock>(WM_PP_SUBPANEL_COMMAND, arg);
        if (!block) return 0;
        SetSubItem(block->command, block->icon, BlockCaption(block->caption));
        return 1;
    }
    case kDropLayOut:
        LayOut();
        return 1;
    case kDropShow:
        Open();
        return 1;
    case kDropHide:
        HidePanel();
        return 1;
    case kDropNothing:
        return 1;
    default:
        return 0;
    }
}

LRESULT CQvPullDownSubPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The click's low word is the control id.
    LRESULT result = 0;
    if (RouteSubPanelMessage(*this, m_menuProfile, message, wParam, lParam, 0xFFFF, result)) return result;
    return CQvBlowOffButtonPanel::WindowProc(message, wParam, lParam);
}

void CQvPullDownSubPanel::OnPaint() { PaintMemoryImage(0); }

// Claims the erase as done: the paint copies the whole picture from memory, and erasing first
// would flicker.
BOOL CQvPullDownSubPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CQvPullDownSubPanel::OnDestroy() {
    // The capture is released while the items still have their windows and can be recognised as
    // children of this panel.
    ReleaseItemCapture();
    DestroyAllButtons();
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    CQvBlowOffButtonPanel::OnDestroy();
}
