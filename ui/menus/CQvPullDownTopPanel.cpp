/*
 * Runs the row of top entries of a pull-down menu: it stores numbered settings, lays the entry
 * buttons out from them, and turns clicks, keys and panel commands into changes of one current
 * entry. Most settings are just stored until Layout reads them, sizes the window, draws both
 * backgrounds and shows the buttons, so Layout has to follow a change of settings or entries.
 * Messages come in through WindowProc and end in Execute, Select, MoveByKey or ScrollBy, which
 * share m_current, m_first and m_layout. A button's pressed state also records that its drop-down
 * is open; the owner is told through OnTopPanelNotify what to open or close.
 */
#include "ui/menus/CQvPullDownTopPanel.h"

#include "ui/base/portable/PanelProperties.h"
#include "ui/menus/MenuPanelCommands.h"
#include "ui/menus/portable/MenuProfile.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <algorithm>

namespace {

constexpr int kFirstProp = 100;
// Ids are turned into m_props indexes by subtracting kFirstProp, so id 130 lands on index 30, the
// last of the 31 elements. A higher last id needs a longer array.
constexpr int kLastProp = PULLDOWN_PROP_SPARE;
// Read by GetProperty; the others answer -1.
constexpr int kReadable[] = {PULLDOWN_PROP_DIRECTION,
                             PULLDOWN_PROP_TOP,
                             PULLDOWN_PROP_LEFT,
                             PULLDOWN_PROP_WIDTH,
                             PULLDOWN_PROP_HEIGHT,
                             PULLDOWN_PROP_FONT_SIZE,
                             PULLDOWN_PROP_FONT_BOLD,
                             PULLDOWN_PROP_SCREEN_WIDTH,
                             PULLDOWN_PROP_SCREEN_HEIGHT,
                             PULLDOWN_PROP_BUTTON_WIDTH,
                             PULLDOWN_PROP_BUTTON_HEIGHT,
                             PULLDOWN_PROP_BUTTON_GAP,
                             PULLDOWN_PROP_VERTICAL_MARGIN,
                             PULLDOWN_PROP_SIDE_MARGIN,
                             PULLDOWN_PROP_ITEM_COUNT,
                             PULLDOWN_PROP_SPARE};

} // namespace

CQvPullDownTopPanel::CQvPullDownTopPanel(const MenuProfile& profile)
    : CQvButtonsPanel(*profile.widgets), m_menuProfile(profile) {
    m_props[PULLDOWN_PROP_SCREEN_WIDTH - kFirstProp] = 640;
    m_props[PULLDOWN_PROP_SCREEN_HEIGHT - kFirstProp] = 480;
}

// The window is destroyed here, while the object is still of this class, so that this class's
// OnDestroy runs and m_items still exists. Left to a base destructor, the override would no longer
// be reached.
CQvPullDownTopPanel::~CQvPullDownTopPanel() {
    if (GetSafeHwnd()) DestroyWindow();
}

// The window starts with an empty rectangle and without WS_VISIBLE: Layout gives it its place and
// kBarShow shows it.
bool CQvPullDownTopPanel::CreatePanel(CWnd* owner) {
    const wchar_t* cls = RegisterClass(CS_DBLCLKS | CS_NOCLOSE, ::LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, cls, L"PullDownMenu", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), owner,
                    kControlId) != FALSE;
}

// Ids outside the range are ignored, which keeps the array index valid, and so is the item count,
// which follows from m_items.
void CQvPullDownTopPanel::SetProperty(int id, int32_t value) {
    if (id < kFirstProp || id > kLastProp || id == PULLDOWN_PROP_ITEM_COUNT) return;
    // The entry size is the layout's; the editor's bar also takes one set by hand until its next layout.
    if (id == PULLDOWN_PROP_BUTTON_WIDTH || id == PULLDOWN_PROP_BUTTON_HEIGHT) {
        if (!m_menuProfile.editorBar) return;
        if (id == PULLDOWN_PROP_BUTTON_WIDTH)
            SetButtonWidth(value);
        else
            SetButtonHeight(value);
        return;
    }
    // The raw value is kept even for ids handled below, because GetProperty and Layout read it
    // from here.
    m_props[id - kFirstProp] = value;
    switch (id) {
    case PULLDOWN_PROP_LEFT:
        SetLeft(value);
        break;
    case PULLDOWN_PROP_WIDTH:
    case PULLDOWN_PROP_HEIGHT:
    case PULLDOWN_PROP_REPLACE:
        // A new size makes the window and its memory image outdated, so the next Layout rebuilds
        // both. Left, top and direction do not set this flag; PULLDOWN_PROP_REPLACE requests the
        // rebuild for them.
        m_replace = 1;
        break;
    case PULLDOWN_PROP_FACE_COLOR:
        SetFaceColor(static_cast<COLORREF>(value));
        break;
    case PULLDOWN_PROP_FRAME_COLOR:
        SetFrameColor(static_cast<COLORREF>(value));
        break;
    case PULLDOWN_PROP_BUTTON_TEXT_COLOR:
        // Colours kept in members reach the buttons through ApplyButtonColors, at their creation
        // and again on each ShowVisible.
        m_buttonTextColor = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_PROP_BUTTON_TEXT_COLOR2:
        m_buttonTextColor2 = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_PROP_BUTTON_FACE_COLOR:
        m_buttonFaceColor = static_cast<COLORREF>(value);
        break;
    case PULLDOWN_PROP_BUTTON_FRAME_COLOR:
        m_buttonFrameColor = static_cast<COLORREF>(value);
        break;
    default:
        break;
    }
}

// The entry size and the item count come from live state, the rest from the stored values. A
// stored value of -1 cannot be told from an id that is not answered.
int32_t CQvPullDownTopPanel::GetProperty(int id) const {
    for (int readable : kReadable) {
        if (readable != id) continue;
        if (id == PULLDOWN_PROP_BUTTON_WIDTH) return GetButtonWidth();
        if (id == PULLDOWN_PROP_BUTTON_HEIGHT) return GetButtonHeight();
        if (id == PULLDOWN_PROP_ITEM_COUNT) return ItemCount();
        return m_props[id - kFirstProp];
    }
    return -1;
}

// Null can also come back for an index within the count, since SetTopItem may leave gaps, so
// callers test the result and not just the range.
CQvPullDownTopButton* CQvPullDownTopPanel::Item(int index) const {
    if (index < 1 || index > ItemCount()) return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

int CQvPullDownTopPanel::SetTopItem(int index, const CString& caption) {
    if (index < 1) return 0;
    if (CQvPullDownTopButton* button = Item(index)) {
        button->SetCaption(caption, 0);
        if (button->GetSafeHwnd()) button->SetWindowText(caption);
        return 1;
    }
    auto button = std::make_unique<CQvPullDownTopButton>(m_menuProfile);
    button->SetItemId(index);
    button->SetCaption(caption, 0);
    button->SetIconMode(0);
    ApplyButtonColors(button.get());
    // The button needs the panel's window as parent. On failure m_items has not grown yet and the
    // unique_ptr frees the button, so the count stays as it was.
    if (!GetSafeHwnd() || !AddButtonWindow(button.get(), index)) return 0;
    button->SetWindowText(caption);
    // Setting item 5 when two exist resizes the vector to 6: ItemCount becomes 5, and items 3 and
    // 4 stay null until they are set.
    if (static_cast<size_t>(index) >= m_items.size()) m_items.resize(static_cast<size_t>(index) + 1);
    m_items[static_cast<size_t>(index)] = std::move(button);
    return 1;
}

int CQvPullDownTopPanel::Layout() {
    if (!GetSafeHwnd()) return 0;
    BarSettings s;
    s.fromBottom = m_props[PULLDOWN_PROP_DIRECTION - kFirstProp];
    s.offset = m_props[PULLDOWN_PROP_TOP - kFirstProp];
    s.left = m_props[PULLDOWN_PROP_LEFT - kFirstProp];
    s.width = m_props[PULLDOWN_PROP_WIDTH - kFirstProp];
    s.height = m_props[PULLDOWN_PROP_HEIGHT - kFirstProp];
    s.screenHeight = m_props[PULLDOWN_PROP_SCREEN_HEIGHT - kFirstProp];
    s.gap = m_props[PULLDOWN_PROP_BUTTON_GAP - kFirstProp];
    s.vMargin = m_props[PULLDOWN_PROP_VERTICAL_MARGIN - kFirstProp];
    s.hMargin = m_props[PULLDOWN_PROP_SIDE_MARGIN - kFirstProp];
    const int textWidth = MeasureText(CString(L"\xFF0D...")), scrollWidth = MeasureText(CString(L"<<"));
    if (m_menuProfile.editorBar) {
        // The entries share the whole bar, centred; the margin is computed, not set.
        s.hMargin = SizeEditorBar(s.width, ItemCount(), s.gap).leftMargin;
        // Written back because ShowVisible and PlaceScrollButtons read the margin from m_props,
        // not from this local copy.
        m_props[PULLDOWN_PROP_SIDE_MARGIN - kFirstProp] = s.hMargin;
    }
    BarLayout layout = LayoutBar(s, ItemCount(), textWidth, scrollWidth);
    // This runs before the validity check, so the bar itself is moved and drawn even when its
    // entries do not fit. While width or height is zero the flag stays set, and the first Layout
    // with a real size does the work.
    if (m_replace && s.width > 0 && s.height > 0) {
        SetTop(layout.top);
        SetWidth(s.width);
        SetHeight(s.height);
        MoveWindow(s.left, layout.top, s.width, s.height, true);
        // Both backgrounds share one image: with a height of 40 it has 80 rows, the inactive one
        // from row 0 and the active one from row 40. OnPaint picks one by that offset.
        CreateMemDCDib(s.width, 2 * s.height);
        if (CDC* mem = GetMemDC()) {
            DrawBackground(mem, CRect(0, 0, s.width, s.height), 0);
            DrawBackground(mem, CRect(0, s.height, s.width, 2 * s.height), 1);
        }
        m_replace = 0;
    }
    if (!layout.valid) {
        // Too narrow entries: the pendant's keep their places, the editor's are not shown.
        if (m_menuProfile.editorBar)
            for (int index = 1; index <= ItemCount(); ++index)
                if (CQvPullDownTopButton* button = Item(index); button && button->GetSafeHwnd())
                    button->ShowWindow(SW_HIDE);
        return 0;
    }
    // Stored only once valid, so after a failed layout the paging and placing code still works
    // with the last good one.
    m_layout = layout;
    SetButtonWidth(layout.buttonWidth);
    SetButtonHeight(layout.buttonHeight);
    // The pendant starts again from the first entry; the editor keeps its current entry while it exists.
    if (!m_menuProfile.editorBar || !Item(m_current)) m_current = 1;
    m_first = 1;
    ShowVisible();
    PlaceScrollButtons(scrollWidth);
    Invalidate(false);
    UpdateWindow();
    return 1;
}

void CQvPullDownTopPanel::PlaceScrollButtons(int scrollWidth) {
    BarSettings s;
    s.width = m_props[PULLDOWN_PROP_WIDTH - kFirstProp];
    s.gap = m_props[PULLDOWN_PROP_BUTTON_GAP - kFirstProp];
    s.hMargin = m_props[PULLDOWN_PROP_SIDE_MARGIN - kFirstProp];
    for (int k = 0; k < 2; ++k) {
        auto& button = m_scroll[k];
        if (!m_layout.paging) {
            if (button && button->GetSafeHwnd()) {
                // Hiding a window does not end its mouse capture, so a button hidden while held
                // down would go on receiving the mouse.
                if (::GetCapture() == button->GetSafeHwnd()) ::ReleaseCapture();
                button->ShowWindow(SW_HIDE);
            }
            continue;
        }
        int id = k == 0 ? kPagingUpId : kPagingDownId;
        if (!button) {
            button = std::make_unique<CQvPullDownTopButton>(m_menuProfile);
            button->SetItemId(id);
            button->SetCaption(k == 0 ? L"<<" : L">>", 0);
            button->SetIconMode(0);
            if (!AddButtonWindow(button.get(), id)) {
                // Dropping the button whose window failed lets the next Layout try again, as a
                // missing button is what triggers creation.
                button.reset();
                continue;
            }
        }
        button->SetFont(GetPanelFont());
        ApplyButtonColors(button.get());
        int x = BarScrollButtonX(s, scrollWidth, k == 1),
            y = m_props[PULLDOWN_PROP_VERTICAL_MARGIN - kFirstProp];
        button->SetPos(x, y);
        button->SetSize(scrollWidth, m_layout.buttonHeight);
        button->MoveWindow(x, y, scrollWidth, m_layout.buttonHeight, true);
        button->SetWindowText(button->GetCaption(0));
        button->ShowWindow(SW_SHOW);
    }
}

// Moves the first shown entry by the step as ScrollBar allows; an unchanged result means there is
// nothing to redraw.
void CQvPullDownTopPanel::ScrollBy(int step) {
    int n = ItemCount(), fit = m_layout.fit;
    int first = ScrollBar(m_first, step, n, fit);
    if (first == m_first) return;
    m_first = first;
    // The editor's paging moves the shown entries only; the pendant's keeps the current one among them.
    if (m_menuProfile.editorBar) {
        ShowVisible();
        return;
    }
    // With fit 4, scrolling from first 1 to 2 moves a current entry 1 to 2, and scrolling back
    // from 3 to 2 moves a current entry 6 to 5. std::clamp needs the lower bound not above the
    // upper, so fit must be at least 1.
    int current = std::clamp(m_current, m_first, m_first + fit - 1);
    if (current != m_current) {
        DropLooks(m_current);
        m_current = current;
    }
    ShowVisible();
    if (HasFocusMark()) GiveFocusLook(m_current);
}

void CQvPullDownTopPanel::ShowVisible() {
    BarSettings s;
    s.gap = m_props[PULLDOWN_PROP_BUTTON_GAP - kFirstProp];
    s.hMargin = m_props[PULLDOWN_PROP_SIDE_MARGIN - kFirstProp];
    int fit = m_layout.fit;
    for (int index = 1; index <= ItemCount(); ++index) {
        CQvPullDownTopButton* button = Item(index);
        if (!button || !button->GetSafeHwnd()) continue;
        // With m_first 3 and fit 4, entries 3 to 6 get slots 0 to 3 and are shown. The others are
        // hidden but still prepared at slot 0, so they have the right size, font and colours when
        // paging brings them in.
        int slot = index - m_first;
        bool shown = slot >= 0 && slot < fit;
        button->SetFont(GetPanelFont());
        ApplyButtonColors(button);
        button->PrepareLooks(BarButtonX(s, m_layout, shown ? slot : 0),
                             m_props[PULLDOWN_PROP_VERTICAL_MARGIN - kFirstProp], m_layout.buttonWidth,
                             m_layout.buttonHeight);
        if (!shown && ::GetCapture() == button->GetSafeHwnd()) ::ReleaseCapture();
        button->ShowWindow(shown ? SW_SHOW : SW_HIDE);
    }
}

// Switching the mark off changes the background state alone; the current button keeps its look
// until DropLooks is called, as kBarClearMark does.
void CQvPullDownTopPanel::SetFocusMark(int on) {
    Activate(on ? 1 : 0);
    if (on) GiveFocusLook(m_current);
}

void CQvPullDownTopPanel::GiveFocusLook(int index) {
    CQvPullDownTopButton* button = Item(index);
    if (!button) return;
    // Clearing the pressed state also erases the sign that a drop-down is open, so Select and
    // Execute read it before they call this method.
    button->SetPressed(0);
    SelectButton(button, 0);
    SetFocusButton(button, 1);
    if (button->GetSafeHwnd()) button->SetFocus();
}

void CQvPullDownTopPanel::DropLooks(int index) {
    if (CQvPullDownTopButton* button = Item(index)) ResetButton(button);
}

// An entry already pressed goes back to the focus look, any other gets the selected look. The
// remaining entries lose theirs, so one entry at most stands out.
void CQvPullDownTopPanel::Select(int index) {
    CQvPullDownTopButton* button = Item(index);
    if (index == 0 || !button) {
        SetFocusMark(1);
        return;
    }
    // Whether its drop-down was open decides the look, so the mark must not clear it first.
    bool wasPressed = button->GetPressed() != 0;
    Activate(1);
    for (int i = 1; i <= ItemCount(); ++i)
        if (i != index) DropLooks(i);
    m_current = index;
    if (wasPressed)
        GiveFocusLook(index);
    else
        SelectButton(button, 1); // the pressed look stays while its drop-down is open
}

// With entry 2 open, executing 3 reports the close of 2, resets its look, focuses 3 and reports 3
// as executed. Executing 2 again just closes it and reports no execution. A missing entry still
// leaves the bar active.
void CQvPullDownTopPanel::Execute(int index) {
    Activate(1); // the mark alone: the looks below still tell whether a drop-down is open
    if (!Item(index)) return;
    int old = m_current;
    // Set before the owner is notified, so a CurrentIndex call made from within the notification
    // already sees the new entry.
    m_current = index;
    CQvPullDownTopButton* previous = Item(old);
    if (previous && previous->GetPressed()) {
        if (Owner()) Owner()->OnTopPanelNotify(IPullDownOwner::kCloseSubMenu, old);
        if (old == index) {
            GiveFocusLook(index); // a second press closes the sub-menu
            return;
        }
        DropLooks(old);
    } else if (old != index) {
        DropLooks(old);
    }
    GiveFocusLook(index);
    if (Owner()) Owner()->OnTopPanelNotify(IPullDownOwner::kTopItemExecuted, index);
}

void CQvPullDownTopPanel::OnButtonClick(int index) {
    // The paging ids are tested first because they are not item indexes, and Item would otherwise
    // decide their meaning.
    if (m_layout.paging && (index == kPagingUpId || index == kPagingDownId)) {
        ScrollBy(index == kPagingUpId ? -1 : 1);
        return;
    }
    if (!Item(index)) return;
    if (HasFocusMark()) {
        Execute(index);
        return;
    }
    int old = m_current;
    // Made current before the question, so that if the owner sets the focus mark while answering,
    // the clicked entry gets the look. A refusal, or no owner (-1), restores the old one.
    m_current = index;
    int answer = Owner() ? Owner()->OnTopPanelNotify(IPullDownOwner::kAskFocus, index) : -1;
    if (answer != 0) {
        m_current = old;
        return;
    }
    if (Owner()) Owner()->OnTopPanelNotify(IPullDownOwner::kTopItemExecuted, index);
}

void CQvPullDownTopPanel::OnButtonKey(UINT key) {
    if (!Item(m_current)) return;
    if (key == VK_SPACE) {
        Execute(m_current);
        return;
    }
    MoveByKey(key);
}

void CQvPullDownTopPanel::MoveByKey(UINT key) {
    int n = ItemCount();
    if (!Item(m_current)) return;
    // Without paging the whole count is passed as the fit, since every entry is on the bar. A
    // target of 0 means the key moves nothing.
    BarKeyMove move = MoveOnBar(key, m_current, n, m_first, m_layout.paging ? m_layout.fit : n);
    if (move.target == 0) return;
    DropLooks(m_current);
    m_current = move.target;
    if (move.first != m_first) {
        m_first = move.first;
        // The shown range is moved first, so that the target button is visible by the time it
        // takes the keyboard focus.
        ShowVisible();
    }
    GiveFocusLook(m_current);
}

LRESULT CQvPullDownTopPanel::OnPanelCommand(int code, LPARAM arg) {
    // Shortened to int for the plain arguments; a block's token is taken from the full arg
    // instead.
    const int value = static_cast<int>(arg);
    switch (code) {
    case kBarLooks:
        if (HasFocusMark())
            GiveFocusLook(m_current);
        else
            DropLooks(m_current);
        return 1;
    case kBarSetEntry: {
        // Taking the block passes its ownership here, and it is freed when this case returns. A
        // token that finds no block answers 0.
        std::unique_ptr<BarEntryBlock> block = TakeCommandBlock<BarEntryBlock>(WM_PP_PANEL_COMMAND, arg);
        return block ? SetTopItem(block->index, BlockCaption(block->caption)) : 0;
    }
    case kBarLayOut:
        // The answer is 1 even when Layout reports that the entries did not fit.
        Layout();
        return 1;
    case kBarShow:
        ShowWindow(value ? SW_SHOW : SW_HIDE);
        return 1;
    case kBarFocusThen:
        if (value) GiveFocusLook(m_current);
        // A value of 0 finds no item, so the current entry stays and nothing was focused.
        if (Item(value)) m_current = value;
        return 1;
    case kBarClearMark:
        SetFocusMark(0);
        for (int i = 1; i <= ItemCount(); ++i) DropLooks(i);
        // Sent whether or not a drop-down is open, because the looks that would tell were just
        // dropped.
        if (Owner()) Owner()->OnTopPanelNotify(IPullDownOwner::kCloseSubMenu, m_current);
        return m_current;
    case kBarSelect:
        Select(value);
        return 1;
    case kBarMark:
        SetFocusMark(1);
        if (Item(value)) m_current = value;
        GiveFocusLook(m_current);
        return 1;
    case kBarMove:
        MoveByKey(static_cast<UINT>(value));
        return 1;
    default:
        return 0;
    }
}

LRESULT CQvPullDownTopPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_menuProfile.panelCommands && message == WM_PP_PANEL_COMMAND)
        return OnPanelCommand(static_cast<int>(wParam), lParam);
    // The profile's own button message numbers are mapped to the common ones first, so the cases
    // below serve every profile.
    switch (ButtonKeyMessage(m_profile, message)) {
    case WM_PP_BUTTON_CLICK:
        OnButtonClick(static_cast<int>(wParam));
        return 0;
    case WM_PP_BUTTON_KEY:
        OnButtonKey(static_cast<UINT>(wParam));
        return 0;
    case WM_PP_BUTTON_KEYUP:
        // Down acts on release, while Space and the moving keys act through WM_PP_BUTTON_KEY.
        if (wParam == VK_DOWN && Item(m_current)) Execute(m_current);
        return 0;
    default:
        return CQvButtonsPanel::WindowProc(message, wParam, lParam);
    }
}

void CQvPullDownTopPanel::OnPaint() { PaintMemoryImage(IsActive() ? GetHeight() : 0); }

// Reports the background as erased, since OnPaint draws the bar from the memory image; erasing
// first would flicker.
BOOL CQvPullDownTopPanel::OnEraseBkgnd(CDC*) { return TRUE; }

void CQvPullDownTopPanel::OnDestroy() {
    for (auto& button : m_items)
        if (button && button->GetSafeHwnd()) {
            if (::GetCapture() == button->GetSafeHwnd()) ::ReleaseCapture();
            button->DestroyWindow();
        }
    // Keeps the empty element 0, so ItemCount gives 0 and not -1 afterwards.
    m_items.resize(1);
    for (auto& button : m_scroll)
        if (button && button->GetSafeHwnd()) {
            if (::GetCapture() == button->GetSafeHwnd()) ::ReleaseCapture();
            button->DestroyWindow();
        }
    // The base class comes last, after the child buttons have given up the capture and their
    // windows.
    CQvButtonsPanel::OnDestroy();
}
