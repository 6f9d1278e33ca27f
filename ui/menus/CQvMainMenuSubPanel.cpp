/*
 * Runs a sub-menu window of the main menu: it collects items, lays out the shown ones in pages
 * beside a tab strip, draws them into a memory image and reports choices to its owner. Properties
 * gather in m_props and take effect as geometry in LayOut, so items, properties and the anchor
 * come first, then LayOut, then Open. Keys and clicks work on m_focus, an index into the displayed
 * list, and on m_firstVisible, the index where the current page begins. State changes are drawn
 * into the memory image first and reach the screen through an invalidate.
 */
#include "ui/menus/CQvMainMenuSubPanel.h"

#include "classlib/CWinApp.h"
#include "ui/base/portable/PanelProperties.h"
#include "ui/menus/MenuPanelCommands.h"
#include "ui/menus/SubPanelMessages.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>

namespace {
constexpr int kNoSubProperty = 209; // between the rows limit and the lock
} // namespace

CQvMainMenuSubPanel::CQvMainMenuSubPanel(const MenuProfile& profile)
    : CVpxBlowOffPanel(*profile.widgets), m_menuProfile(profile) {}

CQvMainMenuSubPanel::~CQvMainMenuSubPanel() { ReleaseImageSurface(m_looks, m_looksBitmap, m_looksPrevious); }

// The window starts hidden and with an empty rectangle: LayOut gives it a size and Open shows it.
// False means the window could not be made.
bool CQvMainMenuSubPanel::CreatePanel(CWnd* owner, int controlId) {
    // CS_DBLCLKS makes the second press of a double click arrive at OnLButtonDblClk; without it
    // that press would be one more OnLButtonDown and post a second click.
    const wchar_t* cls = RegisterClass(CS_DBLCLKS | CS_NOCLOSE, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(WS_EX_TOOLWINDOW, cls, L"MainMenu SubMenu", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  CRect(), owner, static_cast<UINT>(controlId)))
        return false;
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

void CQvMainMenuSubPanel::SetProperty(int id, int32_t value) {
    // The sub-menu keeps the ids from the tab width to the icon height but the font's, which the menu
    // keeps, and 209, which names nothing.
    if (id < MAINMENU_SUB_PROP_TAB_WIDTH || id > MAINMENU_SUB_PROP_ICON_HEIGHT || id == kNoSubProperty ||
        id == MAINMENU_PROP_SUB_FONT_SIZE || id == MAINMENU_PROP_SUB_FONT_BOLD)
        return;
    // The slot is the id less 200, so id 210 would use slot 10. Colours and paging icons are also
    // copied to members; the colours reach the items at the next LayOut.
    m_props[id - 200] = value;
    switch (id) {
    case MAINMENU_SUB_PROP_TEXT_COLOR:
        m_buttonTextColor = static_cast<COLORREF>(value);
        break;
    case MAINMENU_SUB_PROP_TEXT_COLOR2:
        m_buttonTextColor2 = static_cast<COLORREF>(value);
        break;
    case MAINMENU_SUB_PROP_FACE_COLOR:
        m_buttonFaceColor = static_cast<COLORREF>(value);
        break;
    case MAINMENU_SUB_PROP_FRAME_COLOR:
        m_buttonFrameColor = static_cast<COLORREF>(value);
        break;
    case MAINMENU_SUB_PROP_PAGE_UP_ICON:
        m_pagingIcon2001 = value;
        break;
    case MAINMENU_SUB_PROP_PAGE_DOWN_ICON:
        m_pagingIcon2002 = value;
        break;
    case MAINMENU_SUB_PROP_PAGE_UP_DISABLED_ICON:
        m_pagingDisabledIcon2001 = value;
        break;
    case MAINMENU_SUB_PROP_PAGE_DOWN_DISABLED_ICON:
        m_pagingDisabledIcon2002 = value;
        break;
    default:
        break;
    }
}

// Four ids can be read back; another id gives -1 even when SetProperty has stored a value for it.
int32_t CQvMainMenuSubPanel::GetProperty(int id) const {
    return id == MAINMENU_SUB_PROP_ALT_CAPTION || id == MAINMENU_SUB_PROP_TOP_ITEM ||
                   id == MAINMENU_SUB_PROP_ITEM || id == MAINMENU_SUB_PROP_ICON_MODE
               ? m_props[id - 200]
               : -1;
}

// Built afresh from m_props on each call. After a size or gap changes, LayOut must run again, or
// PlaceVisible would combine the new settings with the old m_layout.
SubMenuSettings CQvMainMenuSubPanel::Settings() const {
    auto p = [this](int id) { return m_props[id - 200]; };
    return SubMenuSettings{p(MAINMENU_SUB_PROP_TAB_WIDTH),    p(MAINMENU_SUB_PROP_DIRECTION),
                           p(MAINMENU_SUB_PROP_RIGHT_LIMIT),  p(MAINMENU_SUB_PROP_HEIGHT_LIMIT),
                           p(MAINMENU_PROP_SUB_BUTTON_WIDTH), p(MAINMENU_PROP_SUB_BUTTON_HEIGHT),
                           p(MAINMENU_SUB_PROP_LEFT_MARGIN),  p(MAINMENU_SUB_PROP_TOP_MARGIN),
                           p(MAINMENU_SUB_PROP_COLUMN_GAP),   p(MAINMENU_SUB_PROP_ROW_GAP),
                           m_menuProfile.subMenuEditorRules};
}

// The pair of top item and item id is the key: a known pair is updated in place, a new one gets a
// button. Either way its used mark ends up cleared until ShowItem sets it.
void CQvMainMenuSubPanel::SetItem(int topItem, int item, int data, int icon, const CString& caption,
                                  int slot) {
    CQvMainMenuSubButton* button = nullptr;
    for (int i = 0; i < GetButtonCount() && !button; ++i) {
        auto* b = static_cast<CQvMainMenuSubButton*>(GetButton(i));
        if (b->GetMenuValue1() == topItem && b->GetItemId() == item) button = b;
    }
    if (button) {
        button->Update(data, icon);
        button->SetUsed(0);
    } else {
        button = new CQvMainMenuSubButton(topItem, item, data, icon, m_profile);
        // Keeps the buttons in ascending item id, a new one going behind its equals: with ids 1,
        // 3, 5 a further 3 is inserted at index 2.
        int at = 0;
        while (at < GetButtonCount() && GetButton(at)->GetItemId() <= item) ++at;
        m_buttons.InsertAt(at, button);
    }
    button->SetCaption(caption, slot);
    button->SetAltCaption(slot);
}

// HidePanel walks the displayed list to release pressed items, so it has to run before that list
// is cleared.
void CQvMainMenuSubPanel::ResetItems() {
    HidePanel();
    ClearDisplayed();
}

// Compares the item id alone, so buttons of several top items that share the id are all marked.
void CQvMainMenuSubPanel::ShowItem(int item) {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (CVpxButton* b = GetButton(i); b->GetItemId() == item) b->SetUsed(1);
}

// Both rectangles must be set before LayOut, which takes its vertical bounds from the panel and
// the tab's place from the button. The button is in screen coordinates.
void CQvMainMenuSubPanel::KeepAnchor(const CRect& button, const CRect& panel) {
    m_anchorButton = button;
    m_anchorPanel = panel;
}

// Returns 0 only when the settings give no valid layout. Having no items or no window counts as
// done and returns 1; in these cases the earlier m_layout stays.
int CQvMainMenuSubPanel::LayOut(int x, int y) {
    RebuildDisplayed();
    m_focus = 0;
    int n = GetDisplayedCount();
    if (n == 0 || !GetSafeHwnd()) return 1;
    SubMenuSettings s = Settings();
    SubMenuLayout layout = LayoutSubMenu(s, n, x, y, m_anchorPanel.top, m_anchorPanel.bottom);
    if (!layout.valid) return 0;
    m_layout = layout;
    // Read before the window moves, because the old size decides below whether the memory image
    // must be made again.
    CRect client;
    GetClientRect(&client);
    MoveWindow(layout.x, layout.y, layout.width, layout.height, false);
    SetLeft(layout.x);
    SetTop(layout.y);
    SetWidth(layout.width);
    SetHeight(layout.height);
    // Converted only after MoveWindow, since the result depends on the new position: a button top
    // at 300 with the client area starting at 250 gives a tab top of 50.
    POINT top{m_anchorButton.left, m_anchorButton.top};
    ::ScreenToClient(m_hWnd, &top);
    SetTabTop(top.y);
    SetTabHeight(m_props[MAINMENU_SUB_PROP_TAB_HEIGHT - 200]);
    SetTabWidth(s.strip);
    SetRegion();
    if (client.Width() != layout.width || client.Height() != layout.height || !GetMemDC())
        CreateMemDC(layout.width, layout.height);
    m_rowsPerPage = layout.rows;
    SetButtonWidth(s.itemWidth);
    SetButtonHeight(s.itemHeight);
    SetPagingOn(layout.paging ? 1 : 0);
    if (layout.paging) {
        ShowPagingButtons(CString(), CString(), 1);
        SubMenuPoint up = SubMenuPageUpPlace(s, layout), down = SubMenuPageDownPlace(s, layout);
        PlacePagingSquares(CPoint(up.x, up.y), CPoint(down.x, down.y), s.itemHeight);
    } else {
        ShowPagingButtons(CString(), CString(), 0);
    }
    m_firstVisible = 0;
    // Each item carries its own copy of these values, so a property changed later needs another
    // LayOut to show.
    for (int i = 0; i < n; ++i) {
        CVpxButton* b = GetDisplayed(i);
        b->SetAltCaption(m_props[MAINMENU_SUB_PROP_ALT_CAPTION - 200]);
        b->SetSize(s.itemWidth, s.itemHeight);
        b->SetFont(GetPanelFont());
        b->SetTextMargin(m_props[MAINMENU_SUB_PROP_TEXT_LEFT - 200]);
        b->SetIconLeft(m_props[MAINMENU_SUB_PROP_ICON_LEFT - 200]);
        b->SetIconWidth(m_props[MAINMENU_SUB_PROP_ICON_WIDTH - 200]);
        b->SetIconHeight(m_props[MAINMENU_SUB_PROP_ICON_HEIGHT - 200]);
        b->SetTextColor(m_buttonTextColor);
        b->SetTextColor2(m_buttonTextColor2);
        b->SetFaceColor(m_buttonFaceColor);
        b->SetFrameColor(m_buttonFrameColor);
        b->SetIconMode(m_props[MAINMENU_SUB_PROP_ICON_MODE - 200]);
    }
    // The shared item looks depend on the item size, so they are made again only when it changes.
    // Item 0 exists here because an empty list has already returned.
    if (m_looksSize != CSize(s.itemWidth, s.itemHeight)) {
        CClientDC dc(this);
        GetDisplayed(0)->CreateImageDC(&dc, m_looks, m_looksBitmap, m_looksPrevious);
        m_looksSize = CSize(s.itemWidth, s.itemHeight);
    }
    SetImageDC(m_looks.GetSafeHdc() ? &m_looks : nullptr);
    PlaceVisible();
    EnableScrollButtons();
    m_laidOut = true;
    // Leaves the drawing of the face to Open; the selection below therefore gets no DC.
    m_freshLayout = true;
    SelectIndex(nullptr, 0);
    return 1;
}

// Shapes the window as the body plus the tab, leaving the rest of the strip outside it. With width
// 200, strip 20, tab top 50 and tab height 30, a nonzero direction gives a body from 0 to 180 and
// a tab from 180 to 200, between 50 and 80.
void CQvMainMenuSubPanel::SetRegion() {
    int w = GetWidth(), h = GetHeight(), strip = m_props[MAINMENU_SUB_PROP_TAB_WIDTH - 200], t = GetTabTop(),
        th = m_props[MAINMENU_SUB_PROP_TAB_HEIGHT - 200];
    bool left = m_props[MAINMENU_SUB_PROP_DIRECTION - 200] != 0;
    HRGN body = left ? ::CreateRectRgn(0, 0, w - strip, h) : ::CreateRectRgn(strip, 0, w, h);
    HRGN tab = left ? ::CreateRectRgn(w - strip, t, w, t + th) : ::CreateRectRgn(0, t, strip, t + th);
    ::CombineRgn(body, body, tab, RGN_OR);
    ::DeleteObject(tab);
    // The window owns the region from here on.
    ::SetWindowRgn(m_hWnd, body, FALSE);
}

// Turns display indexes into page slots. With 2 columns of 10 rows shown and m_firstVisible at 10,
// items 10 to 29 fill slots 0 to 19, and the others go far outside the window.
void CQvMainMenuSubPanel::PlaceVisible() {
    SubMenuSettings s = Settings();
    int slots = m_layout.shown * m_layout.rows;
    for (int i = 0; i < GetDisplayedCount(); ++i) {
        int slot = i - m_firstVisible;
        CVpxButton* b = GetDisplayed(i);
        if (slot >= 0 && slot < slots) {
            SubMenuPoint p = SubMenuItemPlace(s, m_layout, slot);
            b->SetPos(p.x, p.y);
        } else {
            b->SetPos(-32000, -32000);
        }
    }
}

// Frame and groove come first so that the items of the current page are drawn over them.
void CQvMainMenuSubPanel::DrawFace() {
    CDC* mem = GetMemDC();
    if (!mem) return;
    DrawFrame(mem, m_props[MAINMENU_SUB_PROP_DIRECTION - 200] ? kTabRight : kTabLeft, 1);
    DrawPagingGroove(mem, 0, 0);
    int slots = m_layout.shown * m_layout.rows;
    for (int i = std::max(m_firstVisible, 0); i < GetDisplayedCount() && i < m_firstVisible + slots; ++i)
        GetDisplayed(i)->Draw(mem, GetImageDC());
}

// Up needs a full column before the page, down needs items after it. For 25 items, 5 rows and 2
// columns shown, a start of 10 enables both, while 15 turns down off because 15 + 10 reaches 25.
void CQvMainMenuSubPanel::EnableScrollButtons() {
    int n = GetDisplayedCount(), slots = m_layout.shown * m_layout.rows;
    for (auto [id, on] : {std::pair{kPagingUpId, m_firstVisible >= m_layout.rows},
                          std::pair{kPagingDownId, m_firstVisible + slots < n}}) {
        CQvScrollButton* b = GetPagingButton(id);
        if (!b || !b->GetSafeHwnd()) continue;
        // A button is touched only when its state changes, which spares needless repaints.
        if (b->IsPageEnabled() != (on ? 1 : 0)) {
            b->SetPageEnabled(on ? 1 : 0);
            b->Invalidate(true);
        }
    }
}

void CQvMainMenuSubPanel::Open() {
    if (!GetSafeHwnd()) return;
    // The whole face is drawn once for each layout; later openings reuse the memory image.
    if (m_freshLayout) {
        DrawFace();
        m_freshLayout = false;
    }
    // The focus of the last opening is kept while it still names a displayed item.
    if (m_focus < 0 || m_focus >= GetDisplayedCount()) m_focus = 0;
    SelectIndex(GetMemDC(), m_focus);
    // The paint below erases what needs it; an erase at the show would cost as much again.
    if (!IsWindowVisible())
        SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_DEFERERASE);
    SetFocus();
    Invalidate(false);
    UpdateWindow();
}

void CQvMainMenuSubPanel::HidePanel() {
    if (!GetSafeHwnd() || !IsWindowVisible()) return;
    // Puts pressed items back to the selected look in the memory image, which the next Open may
    // reuse without drawing the face again.
    for (int i = 0; i < GetDisplayedCount(); ++i)
        if (GetDisplayed(i)->GetPressed()) SelectIndex(GetMemDC(), i);
    // Has to come before the idle loop, as the view can repaint only what is uncovered. That loop
    // ends when OnIdle returns zero, or after 1001 calls.
    ShowWindow(SW_HIDE);
    // The editor lets its idle work run at once, so that its view repaints what the sub-menu covered.
    if (m_menuProfile.subMenuEditorRules)
        if (CWinApp* app = AfxGetApp())
            for (LONG count = 0; count <= 1000 && app->OnIdle(count); ++count) {
            }
}

// The old item is reset while m_focus still names it; a target outside the list changes nothing.
void CQvMainMenuSubPanel::MoveFocus(int target) {
    if (target < 0 || target >= GetDisplayedCount()) return;
    ResetIndex(GetMemDC(), m_focus);
    m_focus = target;
    SelectIndex(GetMemDC(), m_focus);
    Invalidate(false);
    UpdateWindow();
}

// Records the choice, shows the pressed look at once through UpdateWindow, then tells the owner
// and hides last, so the panel is still up while the owner is notified.
void CQvMainMenuSubPanel::Execute(int index) {
    CVpxButton* item = GetDisplayed(index);
    if (!item) return;
    m_props[MAINMENU_SUB_PROP_ITEM - 200] = item->GetItemId();
    PressIndex(GetMemDC(), index, 1);
    Invalidate(false);
    UpdateWindow();
    if (Owner())
        Owner()->OnSubPanelNotify(IMainMenuOwner::kSubItemExecuted, m_props[MAINMENU_SUB_PROP_TOP_ITEM - 200],
                                  item->GetItemId(), item->GetItemData());
    HidePanel();
}

// Works only while both paging buttons are visible. It updates the memory image but not the
// screen, so callers must invalidate. A negative start is refused: page up from 3 with 5 rows
// gives -2 and changes nothing.
void CQvMainMenuSubPanel::ScrollTo(int first) {
    CQvScrollButton* up = GetPagingButton(kPagingUpId);
    CQvScrollButton* down = GetPagingButton(kPagingDownId);
    if (!up || !down || !up->IsWindowVisible() || !down->IsWindowVisible()) return;
    if (first < 0 || first > GetDisplayedCount()) return;
    m_firstVisible = first;
    PlaceVisible();
    DrawFace();
    EnableScrollButtons();
}

void CQvMainMenuSubPanel::OnKey(UINT key) {
    int n = GetDisplayedCount();
    if (m_props[MAINMENU_SUB_PROP_LOCK - 200] || !m_laidOut || m_focus < 0 || m_focus >= n) return;
    switch (key) {
    case VK_RETURN:
        SelectIndex(GetMemDC(), m_focus);
        Invalidate(false);
        return;
    case VK_ESCAPE:
        // The panel does not hide itself on Esc; it asks the owner to close it.
        if (Owner())
            Owner()->OnSubPanelNotify(IMainMenuOwner::kSubAsksClose,
                                      m_props[MAINMENU_SUB_PROP_TOP_ITEM - 200], 0, 0);
        return;
    case VK_SPACE:
        Execute(m_focus);
        return;
    default:
        break;
    }
    SubKeyMove move = MoveInSubMenu(key, m_focus, n, m_layout.rows, m_firstVisible, m_layout.shown);
    if (move.target < 0 || move.target >= n) return;
    // Scrolls before moving the focus, so that the new item already has its place on the page when
    // it is selected.
    if (move.first != m_firstVisible) ScrollTo(move.first);
    MoveFocus(move.target);
}

// Takes an item's position number (item 4 answers to 5) or a paging id. Items on the current page
// are tried first, and a value matching neither is ignored.
void CQvMainMenuSubPanel::OnClick(int position) {
    if (m_props[MAINMENU_SUB_PROP_LOCK - 200] || !m_laidOut) return;
    int n = GetDisplayedCount(), slots = m_layout.shown * m_layout.rows;
    for (int i = std::max(m_firstVisible, 0); i < n && i < m_firstVisible + slots; ++i) {
        if (GetDisplayed(i)->GetId() != (position & 0xFFFF)) continue;
        ResetIndex(GetMemDC(), m_focus);
        m_focus = i;
        Execute(i);
        return;
    }
    if (position != kPagingUpId && position != kPagingDownId) return;
    // Paging moves by one column, not a whole page: with 5 rows, a start of 10 becomes 5 or 15.
    ScrollTo(m_firstVisible + (position == kPagingUpId ? -m_layout.rows : m_layout.rows));
    ResetIndex(GetMemDC(), m_focus);
    // Uses the start index ScrollTo has just set, so it must follow the scroll.
    m_focus = FocusAfterScroll(m_focus, n, m_layout.rows, m_firstVisible, slots);
    SelectIndex(GetMemDC(), m_focus);
    Invalidate(false);
    UpdateWindow();
}

// Returns 1 for each code, unknown ones included, so the result does not tell whether anything was
// done.
LRESULT CQvMainMenuSubPanel::OnPanelCommand(int code, LPARAM arg) {
    const int value = static_cast<int>(arg);
    switch (code) {
    case kSubShow:
        if (value) Open();
        break;
    case kSubHide:
        HidePanel();
        break;
    case kSubSetItem:
        // The unique_ptr owns the block and frees it after SetItem; a null one is skipped.
        if (std::unique_ptr<SubItemBlock> block = TakeCommandBlock<SubItemBlock>(WM_PP_SUBPANEL_COMMAND, arg))
            SetItem(block->topItem, block->itemId, block->data, block->icon, BlockCaption(block->caption),
                    block->slot);
        break;
    case kSubResetItems:
        ResetItems();
        break;
    case kSubShowItem:
        ShowItem(value);
        break;
    case kSubEmpty:
        // A caller that holds only the window cannot free the items the emptying forgets: they go here.
        HidePanel();
        if (m_profile.emptyingKeepsButtons)
            for (int i = 0; i < GetButtonCount(); ++i) delete GetButton(i);
        DestroyAllButtons();
        DestroyPagingButtons();
        break;
    default:
        break;
    }
    return 1;
}

// Sub-panel messages are routed first; what the router leaves goes on to the base class.
LRESULT CQvMainMenuSubPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (RouteSubPanelMessage(*this, m_menuProfile, message, wParam, lParam, -1, result)) return result;
    return CVpxBlowOffPanel::WindowProc(message, wParam, lParam);
}

void CQvMainMenuSubPanel::OnPaint() { PaintMemoryImage(0); }

// Reports the background as erased, which avoids a flash before the memory image is painted.
BOOL CQvMainMenuSubPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CQvMainMenuSubPanel::OnLButtonDown(UINT flags, CPoint point) {
    if (m_props[MAINMENU_SUB_PROP_LOCK - 200] || !m_laidOut) {
        Default();
        return;
    }
    SelectIndex(GetMemDC(), m_focus);
    SetFocus();
    int n = GetDisplayedCount(), slots = m_layout.shown * m_layout.rows, hit = -1;
    // Only the current page is tested, and the right and bottom edges are outside: an item at 10
    // with width 100 takes x from 10 to 109. No hit leaves -1.
    for (int i = std::max(m_firstVisible, 0); i < n && i < m_firstVisible + slots && hit < 0; ++i) {
        CVpxButton* b = GetDisplayed(i);
        CRect box(b->GetPos(), b->GetSize());
        if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
            hit = b->GetId();
    }
    // Posted rather than handled here, so the choice runs after this mouse message has finished.
    PostMessage(WM_PP_BUTTON_CLICK, 0, hit);
    Default();
}

// Keeps selection and keyboard focus but posts no click, so a double click chooses once.
void CQvMainMenuSubPanel::OnLButtonDblClk(UINT flags, CPoint point) {
    if (m_props[MAINMENU_SUB_PROP_LOCK - 200] || !m_laidOut) return;
    SelectIndex(GetMemDC(), m_focus);
    SetFocus();
}

// Empties the displayed list and takes the shape off the window before the base class tears down.
void CQvMainMenuSubPanel::OnDestroy() {
    m_displayed.RemoveAll();
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    CVpxBlowOffPanel::OnDestroy();
}
