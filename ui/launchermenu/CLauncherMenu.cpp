/*
 * Builds and drives a panel of owner-drawn buttons. SetType chooses the item rows, creates the
 * panel window and rebuilds the buttons from the rows; Layout, called directly or through ShowAt,
 * then sizes, places and shows them. The item methods find a button by its control id and do
 * nothing when no button window has it. The buttons live only until the next SetType.
 */
#include "ui/launchermenu/CLauncherMenu.h"

#include "ui/base/CQvLanguage.h"
#include "ui/launchermenu/portable/LauncherRules.h"

#include <algorithm>

namespace {

constexpr COLORREF kTextColor = 0xFFFFFF;
constexpr COLORREF kTextColor2 = 0;
constexpr COLORREF kFaceColor = 0xB44632;
constexpr COLORREF kSimpleMenuFaceColor = 0xD2805A; // button 2
constexpr COLORREF kFrameColor = 0xA0A0A0;

// Text id 0 stands for no caption and skips the lookup.
CString LanguageText(int textId) { return textId ? CQvLanguage().GetLanguageText(textId) : CString(); }

} // namespace

CLauncherMenu::CLauncherMenu(CWnd* parent, CWnd* notify, int panelId, uint8_t tag)
    : m_parent(parent), m_notify(notify), m_panelId(panelId), m_tag(tag),
      m_panel(std::make_unique<CLauncherPanel>(parent, notify, panelId)) {}

// The buttons are child windows of the panel, so they are destroyed while it still exists.
CLauncherMenu::~CLauncherMenu() {
    DestroyButtons();
    m_panel.reset();
}

// Only the low byte counts, so 0x103 acts as 3. A type outside 1 to 5 leaves the item rows as they
// were.
void CLauncherMenu::SetType(int type) {
    if (!m_panel) return;
    m_type = static_cast<uint8_t>(type & 0xFF);
    if (m_type >= 1 && m_type <= 5) m_items = LauncherItems(m_type);
    if (!m_panel->CreatePanel())
        ::MessageBoxW(m_parent ? m_parent->GetSafeHwnd() : nullptr, L"子ウィンドウの作成に失敗しました",
                      L".\\CLAUNCHERMENU\\LauncherPanel", MB_ICONERROR);
    RebuildButtons();
}

// A size of -1 or a null face keeps the former one; bold has no such value. Buttons already built
// get the new font from Layout or ChangeLanguage, not here.
void CLauncherMenu::SetFont(int size, const wchar_t* face, int bold) {
    if (!m_panel) return;
    if (size != -1) m_size = size;
    if (face) m_face = face;
    m_panel->SetFont(m_face, m_size, bold);
}

void CLauncherMenu::RebuildButtons() {
    DestroyButtons();
    for (const LauncherItemDef& row : m_items) {
        auto button = std::make_unique<CMenuButton>();
        CString caption = LanguageText(row.textId);
        button->SetShown(row.shown);
        button->SetItemId(row.id);
        button->SetTextId(row.textId);
        button->SetState(row.state);
        button->SetGrid(row.column, row.row);
        button->SetIconMode(0);
        button->SetTextColor(kTextColor);
        button->SetTextColor2(kTextColor2);
        button->SetFaceColor(row.id == 2 ? kSimpleMenuFaceColor : kFaceColor);
        button->SetFrameColor(kFrameColor);
        button->SetCaption(caption, 0);
        if (CFont* font = m_panel->GetLauncherFont()) button->SetFont(font);
        // Without a panel window the button stays an object without a window, which Button()
        // skips. The row's id becomes the control id that Button() compares, and Layout sets the
        // real position and size.
        if (m_panel->GetSafeHwnd())
            button->Create(caption,
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP |
                               BS_OWNERDRAW,
                           CRect(), m_panel.get(), static_cast<UINT>(row.id));
        button->SetControlId(row.id);
        m_buttons.push_back(std::move(button));
    }
}

// Ends the life of the button objects too, so a pointer from Button() must not be kept across this
// call.
void CLauncherMenu::DestroyButtons() {
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd()) button->DestroyWindow();
    m_buttons.clear();
}

CMenuButton* CLauncherMenu::Button(int id) {
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd() && button->GetDlgCtrlID() == id) return button.get();
    return nullptr;
}

// The rectangle is in client coordinates of the panel's parent. If no item is marked shown, the
// panel stays where it was.
void CLauncherMenu::Layout(const RECT& rect) {
    int shown = static_cast<int>(
        std::count_if(m_buttons.begin(), m_buttons.end(), [](const auto& b) { return b->IsShown() != 0; }));
    if (shown == 0 || !m_panel->GetSafeHwnd()) return;
    m_panel->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
    m_panel->Invalidate(false);
    m_panel->UpdateWindow();
    // The cell size depends on the number of shown items, so it has to be worked out again
    // whenever that number changes.
    LauncherCell cell = LauncherCellSize(m_type, {rect.left, rect.top, rect.right, rect.bottom}, shown);
    for (auto& button : m_buttons) {
        if (!button->GetSafeHwnd()) continue;
        if (!button->IsShown()) {
            button->ShowWindow(SW_HIDE);
            continue;
        }
        button->SetFont(m_panel->GetLauncherFont());
        button->SetWindowText(button->GetCaption(0));
        // Positions count from the panel's corner: with cells 100 wide, column 2 starts at x 200.
        // A hidden button leaves its grid place empty, since the others keep their columns and
        // rows.
        int x = button->GetColumn() * cell.width, y = button->GetRow() * cell.height;
        button->SetSize(cell.width, cell.height);
        button->SetPos(x, y);
        button->SetWindowPos(HWND_TOP, x, y, cell.width, cell.height, SWP_SHOWWINDOW);
        button->Invalidate(false);
        button->UpdateWindow();
    }
}

void CLauncherMenu::ShowAt(int x, int y) {
    if (!m_parent || !m_parent->GetSafeHwnd()) return;
    // Highest column and row, counted from 0 and with hidden buttons included.
    int column = 0, row = 0;
    for (auto& button : m_buttons) {
        column = std::max(column, button->GetColumn());
        row = std::max(row, button->GetRow());
    }
    CRect parent;
    m_parent->GetWindowRect(&parent);
    LauncherRect r =
        LauncherShowAtRect(x, y, column, row, {parent.left, parent.top, parent.right, parent.bottom});
    CRect client(r.left, r.top, r.right, r.bottom);
    // The rectangle was worked out against the parent's screen position, but a child window is
    // moved in client coordinates.
    m_parent->ScreenToClient(&client);
    Layout(client);
}

// Only a hidden panel is raised and shown; the flags make the zero position and size ignored.
void CLauncherMenu::Show() {
    if (m_panel->GetSafeHwnd() && !m_panel->IsWindowVisible())
        m_panel->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CLauncherMenu::UpdateWindow() {
    if (m_panel->GetSafeHwnd()) m_panel->UpdateWindow();
}

// The text lasts until ChangeLanguage or SetType, which take the caption from the text id again.
// Null clears it.
void CLauncherMenu::SetItemText(int id, const wchar_t* text) {
    CMenuButton* button = Button(id);
    if (!button) return;
    CString caption(text ? text : L"");
    button->SetCaption(caption, 0);
    button->SetWindowText(caption);
    button->Invalidate(false);
    button->UpdateWindow();
}

void CLauncherMenu::SetItemBlink(int id, int flag) {
    if (CMenuButton* button = Button(id)) button->SetBlink((flag & 0xFF) == 1 ? 1 : 0);
}

// With repaint 0 no redraw is requested here, so a caller can change several items first.
void CLauncherMenu::SetItemState(int id, int state, int repaint) {
    CMenuButton* button = Button(id);
    if (!button) return;
    button->SetState(state);
    if (!repaint) return;
    button->Invalidate(false);
    button->UpdateWindow();
}

// A missing button also answers 0, the same as a button whose state is 0.
int CLauncherMenu::GetItemState(int id) {
    CMenuButton* button = Button(id);
    return button ? button->GetState() : 0;
}

void CLauncherMenu::EnableItem(int id, int enable) {
    CMenuButton* button = Button(id);
    if (!button || button->IsWindowEnabled() == (enable != 0)) return;
    button->EnableWindow(enable != 0);
}

// Changes only the mark; the window appears or disappears at the next Layout.
void CLauncherMenu::SetItemVisible(int id, int flag) {
    if (CMenuButton* button = Button(id)) button->SetShown(flag);
}

// The mode is not remembered for buttons built later, so it has to be set again after SetType.
void CLauncherMenu::SetButtonMode(int mode) {
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd()) button->SetPressMode(static_cast<uint8_t>(mode & 0xFF));
}

// The panel's font is renewed first because the buttons fetch theirs from it. A null face keeps
// the current one, and bold is switched off.
void CLauncherMenu::ChangeLanguage(const wchar_t* face) {
    SetFont(m_size, face, 0);
    for (auto& button : m_buttons) {
        if (!button->GetSafeHwnd()) continue;
        CString caption = LanguageText(button->GetTextId());
        button->SetCaption(caption, 0);
        button->SetFont(m_panel->GetLauncherFont());
        button->SetWindowText(caption);
        button->Invalidate(false);
        button->UpdateWindow();
    }
}

int CLauncherMenu::IsMenuWindow(HWND window) {
    // A panel or button without a window has a null handle, which a null argument would otherwise
    // match.
    if (!window) return 0;
    if (m_panel->GetSafeHwnd() == window) return 1;
    for (auto& button : m_buttons)
        if (button->GetSafeHwnd() == window) return 1;
    return 0;
}
