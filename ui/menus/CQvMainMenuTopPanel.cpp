#include "ui/menus/CQvMainMenuTopPanel.h"

#include "ui/menus/MenuPanelCommands.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>

namespace {

bool Readable(int id) {
    return (id >= 101 && id <= 107) || id == 111 || id == 112 || (id >= 119 && id <= 127) || id == 129 ||
           id == 130;
}

bool Stored(int id) { return (id >= 101 && id <= 134) || (id >= 234 && id <= 237); }

} // namespace

CQvMainMenuTopPanel::CQvMainMenuTopPanel(const MenuProfile& profile)
    : CQvButtonsPanel(*profile.widgets), m_menuProfile(profile) {}

CQvMainMenuTopPanel::~CQvMainMenuTopPanel() { DestroyAllButtons(); }

bool CQvMainMenuTopPanel::CreatePanel(CWnd* owner) {
    const wchar_t* cls = RegisterClass(CS_DBLCLKS | CS_NOCLOSE, ::LoadCursorW(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, L"MainMenu", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), owner,
                  kControlId))
        return false;
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

int32_t CQvMainMenuTopPanel::Prop(int id) const {
    if (id >= 101 && id <= 139) return m_props[id - 100];
    if (id >= 234 && id <= 237) return m_props[id - 234 + 135];
    return 0;
}

void CQvMainMenuTopPanel::SetProperty(int id, int32_t value) {
    if (!Stored(id) || id == 104) return;
    if (id >= 234) {
        m_props[id - 234 + 135] = value;
        m_pagingIcon2001 = Prop(234);
        m_pagingDisabledIcon2001 = Prop(236);
        m_pagingIcon2002 = Prop(235);
        m_pagingDisabledIcon2002 = Prop(237);
        return;
    }
    m_props[id - 100] = value;
    switch (id) {
    case 103:
        SetParentWidth(value);
        break;
    case 111:
        SetPopupDirection(value);
        break;
    case 112:
        SetAltCaption(value);
        break;
    case 113:
        SetTextColor(static_cast<COLORREF>(value));
        break;
    case 114:
        SetTextColor2(static_cast<COLORREF>(value));
        break;
    case 115:
        SetFaceColor(static_cast<COLORREF>(value));
        break;
    case 116:
        SetFrameColor(static_cast<COLORREF>(value));
        SetBackColor(static_cast<COLORREF>(value));
        break;
    case 131:
        m_buttonTextColor = static_cast<COLORREF>(value);
        break;
    case 132:
        m_buttonTextColor2 = static_cast<COLORREF>(value);
        break;
    case 133:
        m_buttonFaceColor = static_cast<COLORREF>(value);
        break;
    case 134:
        m_buttonFrameColor = static_cast<COLORREF>(value);
        break;
    default:
        break;
    }
}

int32_t CQvMainMenuTopPanel::GetProperty(int id, int index) const {
    if (id == 14) {
        CQvButton* b = GetDisplayed(index);
        return b ? b->GetItemId() : -1;
    }
    return Readable(id) ? Prop(id) : -1;
}

CQvMainMenuTopButton* CQvMainMenuTopPanel::FindButton(int itemId) const {
    for (int i = 0; i < GetButtonCount(); ++i)
        if (CQvButton* b = GetButton(i); b && b->GetItemId() == itemId)
            return static_cast<CQvMainMenuTopButton*>(b);
    return nullptr;
}

int CQvMainMenuTopPanel::SetTopItem(int itemId, int icon, int selectedIcon, const CString& caption,
                                    int slot) {
    CQvMainMenuTopButton* button = FindButton(itemId);
    bool created = false;
    if (!button) {
        button = new CQvMainMenuTopButton(m_menuProfile);
        button->SetCaption(caption, slot);
        button->SetUsed(0);
        if (!AddButtonWindow(button, itemId)) {
            delete button;
            return 0;
        }
        button->ShowWindow(SW_HIDE);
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
    if (!created && button->GetCaption(slot) != caption) button->SetCaption(caption, slot);
    return 1;
}

void CQvMainMenuTopPanel::ResetTopItems() {
    for (int i = 0; i < GetButtonCount(); ++i) {
        CQvButton* b = GetButton(i);
        ResetButton(b);
        b->SetUsed(0);
    }
    m_displayed.RemoveAll();
}

void CQvMainMenuTopPanel::ShowTopItem(int itemId) {
    if (CQvMainMenuTopButton* b = FindButton(itemId)) {
        b->SetUsed(1);
        b->SetAltCaption(Prop(112));
    }
}

TopButtonLook CQvMainMenuTopPanel::Look() const {
    TopButtonLook look;
    look.font = GetPanelFont();
    look.captionTop = Prop(125);
    look.iconTop = Prop(126);
    look.iconWidth = Prop(127);
    look.iconHeight = Prop(128);
    look.textOnFace = static_cast<COLORREF>(Prop(131));
    look.textOnFrame = static_cast<COLORREF>(Prop(132));
    look.face = static_cast<COLORREF>(Prop(133));
    look.frame = static_cast<COLORREF>(Prop(134));
    return look;
}

EditorTopColumnSettings CQvMainMenuTopPanel::EditorSettings() const {
    return {Prop(105), Prop(120), Prop(122), Prop(124), Prop(117), Prop(129)};
}

void CQvMainMenuTopPanel::Place() {
    int height = Prop(105), width = Prop(121) + 2 * Prop(119);
    TopColumnSettings s{height, Prop(120), Prop(122), Prop(124), Prop(117), Prop(129)};
    const bool fits = m_menuProfile.editorTopColumn ? LayoutEditorTopColumn(EditorSettings(), 0).valid
                                                    : TopColumnRows(s) >= 1;
    if (!fits || width <= 0 || !GetSafeHwnd()) return;
    m_leftMargin = Prop(119);
    m_topMargin = Prop(120);
    SetButtonWidth(Prop(121));
    SetButtonHeight(Prop(122));
    SetHorizontalGap(Prop(123));
    SetVerticalGap(Prop(124));
    m_props[104 - 100] = width;
    int left = EditorTopPanelLeft(Prop(102), Prop(103), width, Prop(111) != 0);
    CRect before;
    GetClientRect(&before);
    SetLeft(left);
    SetTop(Prop(101));
    SetWidth(width);
    SetHeight(height);
    MoveWindow(left, Prop(101), width, height, true);
    int count = CountUsedButtons();
    // The editor's column keeps its backgrounds while only the number of buttons changes.
    const bool countChanged = !m_menuProfile.editorTopColumn && count != m_backgroundCount;
    if (before.Width() != width || before.Height() != height || countChanged || !GetMemDC()) {
        m_backgroundCount = count;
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
    page.page = std::clamp(m_currentPage, 0, LastTopPage(displayed, column.rows));
    page.upEnabled = page.page > 0;
    page.downEnabled = page.page < LastTopPage(displayed, column.rows);
    return page;
}

void CQvMainMenuTopPanel::LayoutPage() {
    TopColumnSettings s{Prop(105), Prop(120), Prop(122), Prop(124), Prop(117), Prop(129)};
    int gap = Prop(124);
    TopColumnPage page = m_menuProfile.editorTopColumn
                             ? EditorPage(CountUsedButtons(), gap)
                             : LayoutTopColumn(s, CountUsedButtons(), m_currentPage);
    if (!page.valid || !GetSafeHwnd()) return;
    RebuildDisplayed();
    int n = GetDisplayedCount();
    if (m_menuProfile.editorTopColumn)
        m_props[124 - 100] = gap; // the gap used is the one read back
    else if (page.paging && Prop(120) > 4)
        m_props[120 - 100] = 3;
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
    for (int i = 0; i < n; ++i) {
        CQvButton* b = GetDisplayed(i);
        b->SetPos(Prop(119), TopButtonY(page, Prop(124), i));
        b->SetSize(Prop(121), page.buttonHeight);
        b->SetFont(GetPanelFont());
        b->SetTextColor(static_cast<COLORREF>(Prop(131)));
        b->SetTextColor2(static_cast<COLORREF>(Prop(132)));
        b->SetFaceColor(static_cast<COLORREF>(Prop(133)));
        b->SetFrameColor(static_cast<COLORREF>(Prop(134)));
        b->SetIconMode(Prop(130));
    }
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
    if (m_remembered.empty()) {
        GiveFocusLook(CurrentButton());
    } else {
        RestoreFocusLooks();
    }
    Invalidate(false);
    UpdateWindow();
}

void CQvMainMenuTopPanel::ShowPage() {
    int n = GetDisplayedCount(), first = m_currentPage * m_rowsPerPage;
    int end = std::min(first + m_rowsPerPage, n);
    TopButtonLook look = Look();
    for (int i = 0; i < n; ++i) {
        auto* b = Displayed(i);
        if (i >= first && i < end) {
            b->PrepareLooks(b->GetPos().x, b->GetPos().y, b->GetSize().cx, b->GetSize().cy, look);
            b->ShowWindow(SW_SHOW);
        } else {
            b->ShowWindow(SW_HIDE);
        }
    }
    EnableScrollButtons();
}

void CQvMainMenuTopPanel::PlaceScrollButtons() {
    int side = Prop(117), margin = Prop(119), width = Prop(104);
    int top = Prop(105) - Prop(120) - side - 1;
    if (m_menuProfile.editorTopColumn) {
        // Two squares at the bottom corners, inside the horizontal margin.
        top = Prop(105) - m_page.topMargin - side - 1;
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
    if (space > Prop(118)) {
        upWidth = side + (space - Prop(118)) / 2;
        downX = margin + upWidth + Prop(118);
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
    if (m_rowsPerPage <= 0) return nullptr;
    return Displayed(GetSelectedOnPage());
}

void CQvMainMenuTopPanel::GiveFocusLook(CQvMainMenuTopButton* button) {
    if (!button) return;
    if (!button->GetSelected() || !button->GetFocusLook()) {
        button->SetSelected(1);
        button->SetFocusLook(1);
        button->Invalidate(false);
    }
    if (m_active && IsWindowVisible() && button->GetSafeHwnd()) button->SetFocus();
}

void CQvMainMenuTopPanel::DropLooks(CQvMainMenuTopButton* button) { ResetButton(button); }

void CQvMainMenuTopPanel::TurnPage(int scrollId) {
    int n = GetDisplayedCount(), rows = m_rowsPerPage, page = m_currentPage;
    if (rows <= 0) return;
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
        if (b->GetPressed()) {
            if (Owner()) Owner()->OnTopPanelNotify(IMainMenuOwner::kCloseSubMenu, b->GetItemId());
            b->SetPressed(0);
        }
    }
    m_currentPage = page;
    ShowPage();
    GiveFocusLook(CurrentButton());
}

void CQvMainMenuTopPanel::SetFocusMark(int on) { Activate(on); }

void CQvMainMenuTopPanel::SetLocked(int locked) { m_locked = locked ? 1 : 0; }

void CQvMainMenuTopPanel::RememberFocusLooks() {
    m_remembered.clear();
    for (int i = 0; i < GetDisplayedCount(); ++i)
        if (CQvButton* b = GetDisplayed(i); b->GetSelected() && b->GetFocusLook())
            m_remembered.push_back(static_cast<uint16_t>(i));
}

void CQvMainMenuTopPanel::RestoreFocusLooks() {
    if (m_remembered.empty()) {
        GiveFocusLook(CurrentButton());
        return;
    }
    for (uint16_t i : m_remembered)
        if (i < GetDisplayedCount()) GiveFocusLook(Displayed(i));
    m_remembered.clear();
}

void CQvMainMenuTopPanel::OnButtonKey(UINT key) {
    if (m_locked || !m_laidOut || !IsWindowVisible()) return;
    CQvMainMenuTopButton* current = CurrentButton();
    if (!current) return;
    if (key == VK_SPACE) {
        if (Owner())
            Owner()->OnTopPanelNotify(current->GetPressed() ? IMainMenuOwner::kCloseSubMenu
                                                            : IMainMenuOwner::kTopItemChosen,
                                      current->GetItemId());
        return;
    }
    TopKeyMove move =
        MoveOnTopColumn(key, IndexOf(current), GetDisplayedCount(), m_rowsPerPage, m_currentPage);
    if (move.target < 0 || move.target >= GetDisplayedCount()) return;
    if (move.pageTurn) {
        TurnPage(key == VK_LEFT ? kPagingUpId : kPagingDownId);
        return;
    }
    DropLooks(current);
    GiveFocusLook(Displayed(move.target));
}

void CQvMainMenuTopPanel::OnButtonClick(int id, int scroll) {
    if (m_locked || !m_laidOut || !Owner()) return;
    if (!m_active && Owner()->OnTopPanelNotify(IMainMenuOwner::kAskFocus, id) != 0) return;
    if (scroll == kPagingUpId || scroll == kPagingDownId) {
        Owner()->OnTopPanelNotify(IMainMenuOwner::kScroll, scroll);
        return;
    }
    auto* clicked = static_cast<CQvMainMenuTopButton*>(FindDisplayedByItemId(id));
    if (!clicked) return;
    CQvMainMenuTopButton* current = CurrentButton();
    if (current && current != clicked) {
        if (current->GetPressed())
            Owner()->OnTopPanelNotify(IMainMenuOwner::kCloseSubMenu, current->GetItemId());
        DropLooks(current);
    }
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

LRESULT CQvMainMenuTopPanel::OnPanelCommand(int code, LPARAM arg) {
    const int value = static_cast<int>(arg);
    switch (code) {
    case kTopLock:
        if (value) {
            RememberFocusLooks();
            SetLocked(1);
        } else {
            SetLocked(0);
            RestoreFocusLooks();
        }
        return 1;
    case kTopSetItem: {
        std::unique_ptr<TopItemBlock> block(reinterpret_cast<TopItemBlock*>(arg));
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
        if (arg) SetOwner(reinterpret_cast<IMainMenuOwner*>(arg));
        Place();
        LayoutPage();
        return 1;
    case kTopDestroyButtons:
        DestroyAllButtons();
        return 1;
    case kTopShow:
        ShowWindow(value ? SW_SHOW : SW_HIDE);
        return 1;
    case kTopActivate:
        if (value) {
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
    if (m_menuProfile.panelCommands && message == WM_PP_PANEL_COMMAND)
        return OnPanelCommand(static_cast<int>(wParam), lParam);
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

void CQvMainMenuTopPanel::OnPaint() {
    CPaintDC dc(this);
    CDC* mem = GetMemDC();
    if (!mem) return;
    dc.BitBlt(0, 0, GetWidth(), GetHeight(), mem->GetSafeHdc(), 0, m_active ? GetHeight() : 0, SRCCOPY);
}

BOOL CQvMainMenuTopPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CQvMainMenuTopPanel::OnLButtonDown(UINT flags, CPoint point) {
    if (!m_locked && m_laidOut && Owner()) {
        int pressed = GetPressedOnPage();
        CQvButton* b = GetDisplayed(pressed);
        Owner()->OnTopPanelNotify(IMainMenuOwner::kAskFocus, b ? b->GetItemId() : -1);
    }
    Default();
}

void CQvMainMenuTopPanel::OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }

void CQvMainMenuTopPanel::OnDestroy() {
    DestroyAllButtons();
    CQvButtonsPanel::OnDestroy();
}
