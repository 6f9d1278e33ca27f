/*
 * Holds the items of one sub-menu, arranges them in columns and turns the private messages of its
 * buttons into events for the notify window. Items are added hidden and sorted by sub id; Layout
 * then works out the window, its pages and the item places. ShowPage, FocusCurrent and the key and
 * click handlers rely on the layout it stored, so it has to run first. A press makes an item
 * current, and its release goes through Execute, which reports the choice and may close the panel.
 * The item looks come from one image strip common to every instance.
 */
#include "ui/menus/CQvInstMenuSubPanel.h"

#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CQvInstMenuTopPanel.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>

namespace {

// New item windows are numbered upwards from here, and OnClick and OnButtonUp find an item again
// by that number.
constexpr int kFirstSubControlId = 6000;
// Used in two ways: OnKey passes it to Execute for Enter, and OnButtonUp compares it with an
// item's data to report that item as entered instead of executing it.
constexpr int kEnteredCode = 999;

// One strip of the three sub-item looks, shared by every sub-menu of the program.
struct SubImages {
    CDC dc;
    CBitmap bitmap;
    CBitmap previous;
    // Starts true so that the first Layout with an item to show draws the strip.
    bool dirty = true;
} g_subImages;

} // namespace

// Nothing is drawn here; the next Layout of whichever sub-menu comes first redraws the strip for
// all.
void CQvInstMenuSubPanel::MarkSubImagesDirty() { g_subImages.dirty = true; }

CQvInstMenuSubPanel::CQvInstMenuSubPanel(CQvInstMenuTopPanel* owner, int topItemId)
    : m_ownerPanel(owner), m_topItemId(topItemId) {
    SetTabWidth(5);
    SetPopupDirection(1);
}

// The window is destroyed here, while the object is still of this class, so that this class's
// OnDestroy runs.
CQvInstMenuSubPanel::~CQvInstMenuSubPanel() {
    DestroyAllButtons();
    if (GetSafeHwnd()) DestroyWindow();
}

// The window starts hidden and without size. Layout gives it its rectangle, and the top panel
// shows it when the sub-menu opens.
bool CQvInstMenuSubPanel::CreatePanel(CWnd* parent) {
    const wchar_t* cls = RegisterClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(WS_EX_TOOLWINDOW, cls, L"InstList SubMenu", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(), parent, 0);
}

void CQvInstMenuSubPanel::Post(uint32_t event, int sub, int data) {
    CQvInstMenuTopPanel::PostEvent(m_notify, event, new CMenuData(m_topItemId, sub, data));
}

// An item with the same sub id is updated and marked used again, so refilling after MarkAllUnused
// creates no second window for it. Both an update and a new item return 1.
int CQvInstMenuSubPanel::SetSubItem(int topItemId, int subId, int icon, const CString& caption,
                                    int selector) {
    for (int i = 0; i < GetButtonCount(); ++i) {
        CQvButton* b = GetButton(i);
        if (b->GetItemData() != subId) continue;
        b->SetCaption(caption, selector);
        b->SetAltCaption(selector);
        b->SetIcon(icon);
        b->SetUsed(1);
        return 1;
    }
    auto* button = new CQvInstMenuSubButton();
    button->SetItemId(topItemId);
    button->SetItemData(subId);
    button->SetCaption(caption, selector);
    button->SetAltCaption(selector);
    button->SetIcon(icon);
    button->SetUsed(1);
    button->SetFont(GetPanelFont());
    // The id follows the order of creation, not the position: with three buttons present the new
    // one gets 6003, wherever it is inserted below.
    if (!AddButtonWindow(button, kFirstSubControlId + GetButtonCount())) {
        // The button is not in m_buttons yet, so nothing else would free it.
        delete button;
        return 0;
    }
    button->ShowWindow(SW_HIDE);
    // Keeps the list ascending by sub id: with 2, 5 and 9 present, 7 goes in at index 2.
    int at = 0;
    while (at < GetButtonCount() && GetButton(at)->GetItemData() < subId) ++at;
    m_buttons.InsertAt(at, button);
    return 1;
}

void CQvInstMenuSubPanel::MarkAllUnused() {
    for (int i = 0; i < GetButtonCount(); ++i) GetButton(i)->SetUsed(0);
}

// Asks the windows, not m_layout. A child window counts as visible only while its parents are, so
// this is false as long as the sub-menu itself is hidden.
bool CQvInstMenuSubPanel::Paging() const {
    CQvScrollButton* a = GetPagingButton(kPagingUpId);
    CQvScrollButton* b = GetPagingButton(kPagingDownId);
    return a && b && a->GetSafeHwnd() && b->GetSafeHwnd() && a->IsWindowVisible() && b->IsWindowVisible();
}

// Anchor and rectangles are in the client coordinates of the parent window. The window is moved
// and reshaped only when needed, then the paging buttons and the first page of items are placed.
void CQvInstMenuSubPanel::Layout(int anchorX, int anchorY, int force, const CRect& menuRect,
                                 const CRect& topItemRect) {
    if (!GetSafeHwnd()) return;
    RebuildDisplayed();
    for (int i = 0; i < GetDisplayedCount(); ++i) GetDisplayed(i)->ShowWindow(SW_HIDE);
    int n = GetDisplayedCount();
    if (n == 0) {
        // The top panel's HasSubMenu reads this mark, so a top item with an empty sub-menu is
        // executed instead of opened.
        m_empty = 1;
        return;
    }
    m_empty = 0;
    if (m_current < 0 || m_current >= n) m_current = 0;
    // Kept as a member because PlaceItem needs the same measures later, when a page is turned.
    m_settings = InstSubSettings{GetAreaHeight(), m_buttonWidth,  m_buttonHeight, m_horizontalGap,
                                 m_verticalGap,   m_columnOffset, m_topOffset,    GetTabWidth()};
    InstSubLayout l = LayoutInstSubMenu(m_settings, n, anchorX, anchorY, menuRect.top, menuRect.bottom);
    if (!l.valid) return;
    // Read before m_layout is replaced, as a change to or from paging needs a new face even when
    // the rectangle stays the same.
    bool wasPaging = m_layout.paging;
    m_layout = l;
    CRect now;
    GetWindowRect(&now);
    GetParent()->ScreenToClient(&now);
    CRect want(l.x, l.y, l.x + l.width, l.y + l.height);
    if (force || now != want || !GetMemDC()) {
        MoveWindow(want.left, want.top, want.Width(), want.Height(), false);
        SetLeft(want.left);
        SetTop(want.top);
        SetWidth(want.Width());
        SetHeight(want.Height());
        // The tab sits level with the top item: an item at 200 and a window at 150 give a tab top
        // of 50.
        int tabTop = topItemRect.top - want.top, tab = GetTabWidth();
        SetTabTop(tabTop);
        // The window is cut to its body plus the tab. With width 205 and tab 5, the body covers 0
        // to 200, and of the last 5 pixels only the part beside the top item remains.
        HRGN body = ::CreateRectRgn(0, 0, l.width - tab, l.height);
        HRGN joint = ::CreateRectRgn(l.width - tab, tabTop, l.width, tabTop + GetTabHeight());
        ::CombineRgn(body, body, joint, RGN_OR);
        ::DeleteObject(joint);
        // The window owns the region from here on.
        ::SetWindowRgn(m_hWnd, body, FALSE);
        CreateMemDCDib(l.width, l.height);
        // The surface is new, so the face must be composed on it before the sub-menu is shown.
        MarkComposePending();
    }
    if (l.paging) {
        // The icon set depends on the button height: 32 takes 505 to 508, 31 takes 509 to 512.
        bool big = m_buttonHeight >= 32;
        m_pagingIcon2001 = big ? 505 : 509;
        m_pagingDisabledIcon2001 = big ? 508 : 510;
        m_pagingIcon2002 = big ? 506 : 511;
        m_pagingDisabledIcon2002 = big ? 507 : 512;
        ShowPagingButtons(CString(), CString(), 1);
        m_first = 0;
        InstSubPoint previous = InstSubPreviousPlace(m_settings, l), next = InstSubNextPlace(m_settings, l);
        for (auto [id, at] : {std::pair{kPagingUpId, previous}, std::pair{kPagingDownId, next}}) {
            CQvScrollButton* b = GetPagingButton(id);
            if (!b || !b->GetSafeHwnd()) continue;
            b->MoveWindow(at.x, at.y, m_buttonHeight, m_buttonHeight, false);
            b->CreateImage();
            // The layout starts at the first item, so there is nothing to go back to and only the
            // forward button is enabled.
            b->SetPageEnabled(id == kPagingDownId ? 1 : 0);
            if (!b->IsWindowVisible())
                b->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
            b->Invalidate(true);
        }
        if (!wasPaging) MarkComposePending();
    } else {
        if (wasPaging) MarkComposePending();
        HidePagingButtons();
        m_first = -1;
    }
    SetPagingOn(l.paging ? 1 : 0);
    // The strip is made as wide as the widest possible sub-menu, since sub-menus of different
    // widths copy from it.
    m_imageWidth = m_widest;
    m_imageHeight = m_buttonHeight;
    for (int k = 0; k < n; ++k) {
        auto* item = Item(k);
        PlaceButton(item, 0, 0);
        item->SetImageSource(&g_subImages.dc, m_widest);
        item->SetFont(GetPanelFont());
        // The quotient is the item's column. With 5 rows and 3 visible columns, item 14 is in
        // column 2 and shown, while item 15 stays hidden until ShowPage places it.
        if (k / l.rows >= l.visible) continue;
        PlaceItem(k, k);
        // A result other than 0 leaves the strip dirty, and the next item tries again.
        if (g_subImages.dirty)
            g_subImages.dirty =
                CreateButtonImages(item, g_subImages.dc, g_subImages.bitmap, g_subImages.previous) != 0;
        item->ShowWindow(SW_SHOW);
    }
}

// The index says which item, the slot where on the page: on a page starting at 5, item 15 takes
// slot 10.
void CQvInstMenuSubPanel::PlaceItem(int index, int slot) {
    CQvButton* item = GetDisplayed(index);
    if (!item || !item->GetSafeHwnd()) return;
    InstSubPoint p = InstSubItemPlace(m_settings, m_layout, slot);
    item->SetPos(p.x, p.y);
    item->SetSize(m_buttonWidth, m_buttonHeight);
    item->MoveWindow(p.x, p.y, m_buttonWidth, m_buttonHeight, false);
}

// Takes the index of the first item to show, not a page number. With 23 items, 15 per page and
// first 5, items 5 to 19 fill slots 0 to 14 and both paging buttons are enabled.
void CQvInstMenuSubPanel::ShowPage(int first) {
    int n = GetDisplayedCount();
    if (first < 0 || first > n || m_layout.perPage < 1) return;
    int last = first + m_layout.perPage;
    for (int i = 0; i < n; ++i) {
        CQvButton* item = GetDisplayed(i);
        if (!item->GetSafeHwnd() || (i >= first && i < last)) continue;
        item->ShowWindow(SW_HIDE);
    }
    for (int i = first; i < last && i < n; ++i) {
        PlaceItem(i, i - first);
        GetDisplayed(i)->EnableWindow(true);
        GetDisplayed(i)->ShowWindow(SW_SHOW);
        GetDisplayed(i)->Invalidate(true);
    }
    for (auto [id, on] : {std::pair{kPagingUpId, first > 0}, std::pair{kPagingDownId, last < n}})
        if (CQvScrollButton* b = GetPagingButton(id); b && b->GetSafeHwnd()) {
            b->SetPageEnabled(on ? 1 : 0);
            b->Invalidate(true);
        }
    // A value of -1 means that the sub-menu is not paging.
    m_first = Paging() ? first : -1;
}

// The window must be visible before this call, because Paging() is false otherwise and no page
// would be chosen.
void CQvInstMenuSubPanel::FocusCurrent() {
    int n = GetDisplayedCount();
    if (n == 0) return;
    if (m_current < 0 || m_current >= n) m_current = 0;
    if (!Paging()) {
        m_first = -1;
    } else {
        if (m_first < 0 || m_first >= n) m_first = 0;
        // The page stays if the current item is on it; otherwise the page holding that item is
        // looked up.
        if (m_current < m_first || m_current >= m_first + m_layout.perPage)
            ShowPage(InstSubPageOf(m_current, n, m_layout.rows, m_layout.visible));
        else
            ShowPage(m_first);
    }
    CQvButton* item = GetDisplayed(m_current);
    item->EnableWindow(true);
    SetFocusButton(item, 1);
    m_currentSub = item->GetItemData();
    Post(PP_CMD_SUBITEM_FOCUSED, m_currentSub, 0);
    for (int i = 0; i < n; ++i)
        if (i != m_current && GetDisplayed(i)->GetSelected()) ResetButton(GetDisplayed(i));
}

void CQvInstMenuSubPanel::HideSubMenu() {
    if (GetSafeHwnd() && IsWindowVisible()) ShowWindow(SW_HIDE);
}

void CQvInstMenuSubPanel::ReleasePressed() {
    for (int i = 0; i < GetDisplayedCount(); ++i)
        if (CQvButton* b = GetDisplayed(i); b->GetPressed()) {
            b->SetPressed(0);
            b->Invalidate(true);
            b->UpdateWindow();
            return;
        }
}

// Does not turn pages, so OnKey calls ShowPage first when the target lies on another one.
void CQvInstMenuSubPanel::MoveTo(int target) {
    if (target < 0 || target >= GetDisplayedCount()) return;
    ResetButton(GetDisplayed(m_current));
    m_current = target;
    SetFocusButton(GetDisplayed(target), 1);
    m_currentSub = GetDisplayed(target)->GetItemData();
    Post(PP_CMD_SUBITEM_FOCUSED, m_currentSub, 0);
}

// There are three outcomes: Enter reports the item as entered, a menu kept open reports it as
// chosen and stays, and otherwise it is reported as executed and the sub-menu closes.
void CQvInstMenuSubPanel::Execute(int code, int index) {
    CQvButton* item = GetDisplayed(index);
    if (!item) return;
    SelectButton(item, 1);
    CRect r;
    item->GetWindowRect(&r);
    GetParent()->ScreenToClient(&r);
    // Stored in the parent's client coordinates; the top panel hands it out through
    // GetOpenSubMenuRect.
    m_chosenRect = r;
    int sub = item->GetItemData();
    if (code == kEnteredCode) {
        Post(PP_CMD_SUBITEM_ENTERED, m_currentSub, 0);
        SetFocusButton(item, 0);
    } else if (m_keepOpen) {
        Post(PP_CMD_SUBITEM_CHOSEN, sub, sub);
    } else {
        Post(PP_CMD_ITEM_EXECUTED, sub, sub);
        HideSubMenu();
        if (m_ownerPanel && m_ownerPanel->GetSafeHwnd())
            m_ownerPanel->SendMessage(WM_PP_SUBMENU_DONE, static_cast<WPARAM>(m_topItemId), 1);
        SetFocusButton(item, 0);
    }
}

void CQvInstMenuSubPanel::OnKey(UINT key) {
    // A key can still arrive after the sub-menu was hidden; the focus then goes to the notify
    // window.
    if (!IsWindowVisible()) {
        if (m_notify && m_notify->GetSafeHwnd()) m_notify->SetFocus();
        return;
    }
    int n = GetDisplayedCount();
    CQvButton* item = GetDisplayed(m_current);
    if (!item || !item->GetSafeHwnd()) return;
    switch (key) {
    case VK_RETURN:
        if (m_enterHandling) Execute(kEnteredCode, m_current);
        SetFocusButton(GetDisplayed(m_current), 1);
        return;
    case VK_SPACE:
        Execute(0, m_current);
        return;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT: {
        InstSubMove move = MoveInInstSubMenu(key, m_current, n, m_layout.rows, m_first, m_layout.visible);
        if (move.target < 0) return;
        if (move.page >= 0) ShowPage(move.page);
        MoveTo(move.target);
        return;
    }
    default:
        return;
    }
}

void CQvInstMenuSubPanel::OnButtonKeyUp(UINT key) {
    CQvButton* item = GetDisplayed(m_current);
    if (!item || !item->GetSafeHwnd()) return;
    if (key == VK_ESCAPE) {
        // Posted, so the top panel takes the focus back only after this sub-menu has been hidden.
        if (m_ownerPanel && m_ownerPanel->GetSafeHwnd())
            m_ownerPanel->PostMessage(WM_PP_SUBMENU_CANCEL, static_cast<WPARAM>(m_topItemId), 0);
        HideSubMenu();
    } else if (key == VK_SPACE && item->GetPressed()) {
        Execute(0, m_current);
    }
}

void CQvInstMenuSubPanel::OnClick(int controlId) {
    int n = GetDisplayedCount();
    for (int i = 0; i < n; ++i) {
        CQvButton* b = GetDisplayed(i);
        if (b->GetControlId() != controlId) continue;
        if (i != m_current) ResetButton(GetDisplayed(m_current));
        // Pressing the item that is already pressed in a menu kept open asks to resume the menu
        // and reports no new focus.
        if (i == m_current && m_keepOpen && b->GetPressed()) {
            CQvInstMenuTopPanel::PostEvent(m_notify, PP_CMD_RESUME_MENU, LPARAM{0});
            return;
        }
        m_current = i;
        SelectButton(b, 1);
        m_currentSub = b->GetItemData();
        Post(PP_CMD_SUBITEM_FOCUSED, m_currentSub, 0);
        return;
    }
    if (!Paging() || (controlId != kPagingUpId && controlId != kPagingDownId)) return;
    // Paging moves by one column, not by a whole page: with 5 rows, first 5 becomes 10 or 0.
    int R = m_layout.rows;
    ShowPage(m_first + (controlId == kPagingUpId ? -R : R));
    ResetButton(GetDisplayed(m_current));
    // The current item follows the page by one column and keeps its row: when first goes from 5 to
    // 10, item 7 becomes 12. The last and first items limit the step.
    if (m_first >= 0 && m_current < m_first)
        m_current = std::min(m_current + R, n - 1);
    else if (m_first >= 0 && m_current >= m_first + m_layout.perPage)
        m_current = m_current - R >= 0 ? m_current - R : 0;
    CQvButton* now = GetDisplayed(m_current);
    m_currentSub = now->GetItemData();
    SetFocusButton(now, 1);
    // This report carries the sub id as its data too, where the other focus reports carry 0.
    Post(PP_CMD_SUBITEM_FOCUSED, m_currentSub, m_currentSub);
}

void CQvInstMenuSubPanel::OnButtonUp(int controlId) {
    int index = -1;
    for (int i = 0; i < GetDisplayedCount() && index < 0; ++i)
        if (GetDisplayed(i)->GetControlId() == controlId) index = i;
    if (index < 0) return;
    if (index != m_current) ResetButton(GetDisplayed(m_current));
    m_current = index;
    CQvButton* item = GetDisplayed(index);
    m_currentSub = item->GetItemData();
    SelectButton(item, 1);
    CRect r;
    item->GetWindowRect(&r);
    GetParent()->ScreenToClient(&r);
    m_chosenRect = r;
    if (m_currentSub == kEnteredCode) {
        Post(PP_CMD_SUBITEM_ENTERED, m_currentSub, 0);
        SetFocusButton(item, 0);
        return;
    }
    Execute(0, index);
}

// Key messages carry the key in wParam, click and release messages the control id in lParam.
LRESULT CQvInstMenuSubPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PP_BUTTON_KEY:
        OnKey(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_KEYUP:
        OnButtonKeyUp(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_CLICK:
        OnClick(static_cast<int>(lParam));
        return 0;
    case WM_PP_BUTTON_UP:
        OnButtonUp(static_cast<int>(lParam));
        return 0;
    case WM_PP_BUTTON_UP_UNPRESSED:
        if (CQvButton* b = GetDisplayed(m_current); b && b->GetSafeHwnd()) b->SetFocus();
        return 0;
    // Hovering does not choose another item; the current one is simply given its focused look
    // again.
    case WM_PP_BUTTON_HOVER:
        SetFocusButton(GetDisplayed(m_current), 0);
        return 0;
    default:
        return CQvBlowOffButtonPanel::WindowProc(message, wParam, lParam);
    }
}

void CQvInstMenuSubPanel::OnMouseMove(UINT flags, CPoint point) {
    if (!m_ownerPanel || !m_ownerPanel->IsMouseLocked()) SetFocusButton(GetDisplayed(m_current), 0);
    Default();
}

void CQvInstMenuSubPanel::OnPaint() { PaintMemoryImage(0); }

void CQvInstMenuSubPanel::OnDestroy() {
    m_displayed.RemoveAll();
    HidePagingButtons();
    // The strip also serves the other sub-menus. Their items point to the static DC object, which
    // outlives this window, and the dirty mark has the next Layout fill it again.
    ReleaseImageSurface(g_subImages.dc, g_subImages.bitmap, g_subImages.previous);
    g_subImages.dirty = true;
    CQvBlowOffButtonPanel::OnDestroy();
}
