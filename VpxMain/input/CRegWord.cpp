// The registered-words panel: the word table's rules behind the grid, the command column and the
// "Register" button, with the keyboard reached through IRegWordHost.
#include "VpxMain/input/CRegWord.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/input/CRegWordAlert.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/FontHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

// The panel that SetWordList informs. Each place that clears it first checks that it still points
// to the same panel, so the end of an old panel cannot unhook a newer one.
CRegWord* s_current = nullptr;

int Language() { return CQvLanguage().GetLanguageId(); }

// Words come from the controller in its code page, whatever the system's.
std::u16string DecodeController(const uint8_t* bytes, size_t length) {
    // The extra zero byte keeps the copy terminated even when the input fills or exceeds
    // kRegWordTextBytes; anything longer is cut.
    char text[kRegWordTextBytes + 1] = {};
    std::memcpy(text, bytes, std::min(length, kRegWordTextBytes));
    wchar_t out[kRegWordTextBytes + 1] = {};
    ControllerTextToWide(text, static_cast<int>(kRegWordTextBytes), Language(), out, 0, nullptr);
    return std::u16string(reinterpret_cast<const char16_t*>(out));
}

std::string EncodeController(const std::wstring& text) {
    // The cut matches the buffer below: 128 wide characters at two bytes each, plus the
    // terminator, make 257 bytes.
    std::wstring cut = text.substr(0, 128);
    char out[2 * 128 + 1] = {};
    WideToControllerText(cut.c_str(), static_cast<int>(cut.size()), Language(), out);
    return out;
}

std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring FontFace() {
    CString face;
    CQvLanguage().GetFontName(face);
    // LOGFONTW holds a face name of 31 characters and a terminator, so a name of 32 or more is
    // replaced.
    return face.GetLength() >= 32 ? L"MS Gothic" : static_cast<const wchar_t*>(face);
}

std::unique_ptr<CFont> MakeFont(const std::wstring& face, int points) {
    LOGFONTW logFont{};
    MakeLogFont(&logFont, face.c_str(), points, 1);
    auto font = std::make_unique<CFont>();
    font->CreatePointFontIndirect(&logFont);
    return font;
}

} // namespace

// The operator's answers through the panel's message box, the requests through the keyboard.
class CRegWord::Actions : public IRegWordActions {
public:
    explicit Actions(CRegWord& panel) : m_panel(panel) {}
    int Ask(int textId, const std::u16string& word) override {
        return CRegWordAlert::Run(m_panel.m_host->GetOwnerWindow(), m_panel.m_keyboard, textId, Wide(word));
    }
    void Tell(int textId, const std::u16string& word) override { Ask(textId, word); }
    int Send(uint16_t code, const uint8_t* payload, size_t size) override {
        return m_panel.m_host->SendRequest(code, payload, size);
    }

private:
    CRegWord& m_panel;
};

CRegWord::CRegWord() = default;

CRegWord::~CRegWord() {
    // The window must end while the members still exist: WM_DESTROY in WindowProc uses the grid,
    // the column and the button.
    if (m_hWnd) DestroyWindow();
    if (s_current == this) s_current = nullptr;
}

CRegWord* CRegWord::Current() { return s_current; }
int CRegWord::GetWordCount() { return RegisteredWords().Count(); }
void CRegWord::EndAlert(int code) { CRegWordAlert::EndOpen(code); }
int CRegWord::Group() const { return m_host ? m_host->GetLayoutGroup() : 0; }
int CRegWord::Mode() const { return m_host ? m_host->GetInputMode() : 0; }
// m_shown alone would not do, because IsWindowVisible is also false while a parent window is
// hidden.
bool CRegWord::IsShown() const { return m_shown && m_grid.m_hWnd && m_grid.IsWindowVisible(); }
bool CRegWord::IsWordList(HWND window) const { return window && window == m_grid.m_hWnd; }
bool CRegWord::IsButtonArea(HWND window) const { return window && window == m_column.m_hWnd; }

bool CRegWord::CreatePanel(IRegWordHost* host, HWND keyboard, const RECT& rect) {
    // A panel that already has its window is refused here; it is taken up again through Reattach.
    if (m_hWnd || !host || !::IsWindow(keyboard)) return false;
    RegisteredWords().SetDecoder(&DecodeController);
    // Host, keyboard and rectangle are set before CreateEx, because WM_CREATE arrives inside that
    // call and MakeChildren already uses m_host.
    m_host = host;
    m_keyboard = keyboard;
    m_rect = rect;
    // The static initialiser registers the window class once; later panels reuse the name, a
    // literal that lives as long as the program.
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"CRegWord WndClass";
        ::RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    if (!CreateEx(WS_EX_TOOLWINDOW, name, L"", WS_CHILD, rect, CWnd::FromHandle(keyboard), 101)) return false;
    // It only receives messages; the grid and the column are the keyboard's children.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE);
    s_current = this;
    Refresh();
    return true;
}

bool CRegWord::Reattach(IRegWordHost* host, HWND keyboard) {
    // Refused when the window belongs to another keyboard or the language's face has changed: the
    // fonts are chosen only in MakeChildren, so a new face needs a new window.
    if (!m_hWnd || !host || keyboard != m_keyboard || ::GetParent(m_hWnd) != keyboard ||
        FontFace() != m_fontFace)
        return false;
    RegisteredWords().SetDecoder(&DecodeController);
    m_host = host;
    s_current = this;
    Refresh();
    return true;
}

void CRegWord::Detach() {
    if (!m_hWnd) return;
    // As the end of its window would leave it: no grid or column (made again when the words page is
    // shown), nothing shown, no capture, no host.
    if (m_grid.m_hWnd) m_grid.DestroyWindow();
    if (m_column.m_hWnd) m_column.DestroyWindow();
    if (m_capture) ::ReleaseCapture();
    m_capture = false;
    m_shown = false;
    // The null host is what turns away keys, commands and show messages until Reattach sets
    // another. The panel's own window and its button stay.
    m_host = nullptr;
    if (s_current == this) s_current = nullptr;
    // A command the button posted before the end belongs to the ended opening, as it would have died
    // with the window.
    MSG pending;
    while (::PeekMessageW(&pending, m_hWnd, WM_PP_REGWORD_COMMAND, WM_PP_REGWORD_COMMAND, PM_REMOVE)) {
        // PeekMessage returns WM_QUIT whatever the filter: it is put back for the message loop.
        if (pending.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(pending.wParam));
            // Without leaving the loop, the next PeekMessage would fetch the WM_QUIT just put
            // back, and the loop would not end.
            break;
        }
    }
}

bool CRegWord::MakeChildren() {
    // Kept for the panel's later windows (one per keyboard opening) while the language's face stays.
    const std::wstring face = FontFace();
    // Replacing the fonts is possible here because WM_DESTROY has already ended the grid, column
    // and button of the previous window, which used the old ones.
    if (!m_wordFont || face != m_fontFace) {
        m_wordFont = MakeFont(face, 12);
        m_columnFont = MakeFont(face, 11);
        m_buttonFont = MakeFont(face, 12);
        m_fontFace = face;
    }
    // A failure here makes WM_CREATE return -1, and so makes CreateEx fail in CreatePanel.
    return m_button.Create(m_hWnd, m_host->GetDialogWindow(), Group(), *m_buttonFont);
}

// The word grid and its command column are made when the words page is first shown: most entries never
// show it, and making their windows took about 7 ms of the keyboard's opening under Wine.
bool CRegWord::MakeWordList() {
    if (m_grid.m_hWnd) return true;
    RECT grid{m_rect.left, m_rect.top, m_rect.left + CRegWordArea::kWidth,
              m_rect.top + kRegWordCellHeight * VisibleRows()};
    RECT keyboard{};
    ::GetClientRect(m_keyboard, &keyboard);
    // The column runs to the keyboard's right edge, but is at least kRegWordColumnLeft +
    // kRegWordColumnWidth wide even when the keyboard ends sooner.
    RECT column{grid.right, m_rect.top,
                std::max<LONG>(keyboard.right, grid.right + kRegWordColumnLeft + kRegWordColumnWidth),
                m_rect.top + 246};
    if (!m_grid.Create(this, m_keyboard, grid, *m_wordFont) ||
        !m_column.Create(this, m_keyboard, column, *m_columnFont))
        return false;
    // Earlier refreshes skipped the grid and column because they had no windows; this one draws
    // the words and sets the labels and marks.
    Refresh();
    return true;
}

LRESULT CRegWord::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return MakeChildren() ? 0 : -1;
    case WM_DESTROY:
        // The grid and column are children of the keyboard, not of this window, so its destruction
        // would not take them along.
        if (m_grid.m_hWnd) m_grid.DestroyWindow();
        if (m_column.m_hWnd) m_column.DestroyWindow();
        if (m_button.m_hWnd) m_button.DestroyWindow();
        m_shown = false;
        break;
    case WM_PP_REGWORD_SHOW:
        if (!::IsWindow(m_keyboard) || !m_host) return 0;
        Refresh();
        m_button.ShowWindow(SW_SHOW);
        // The button has been shown in either case; wParam decides only whether the words appear.
        ShowPanel(wParam == 1 ? 1 : 0);
        return 0;
    case WM_PP_REGWORD_INPUT: {
        // The posted MSG is taken before the host is checked, so that it is also taken over when
        // no keyboard is attached.
        const auto key = TakePosted<MSG>(message, wParam);
        if (!m_host) return -1; // kept between openings, no keyboard of its own
        if (key && (key->message == WM_KEYDOWN || key->message == WM_KEYUP))
            return KeyEvent(key->message, static_cast<UINT>(key->wParam), key->lParam, false);
        return -1;
    }
    case WM_PP_REGWORD_COMMAND:
        if (!m_host) return -1;
        return Command(static_cast<int>(wParam), static_cast<int>(lParam));
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CRegWord::PostNcDestroy() {
    // The object is not deleted with its window: it keeps its fonts and can be given a new window
    // by CreatePanel.
    if (s_current == this) s_current = nullptr;
}

void CRegWord::Refresh() {
    if (!m_hWnd || !m_host) return;
    RegWordTable& table = RegisteredWords();
    int mode = Mode();
    int charClass = m_host->GetCharClass();
    // The selection never rests on a word the entry cannot take while another one can.
    if (!table.IsUsable(table.SelectedPosition(), charClass, mode))
        for (int p = 0; p < table.Count(); ++p)
            if (table.IsUsable(p, charClass, mode)) {
                table.SelectPosition(p);
                break;
            }
    if (m_grid.m_hWnd) m_grid.DrawWords(table, charClass, mode);
    table.SetRedraw(false);
    CQvLanguage language;
    auto text = [&](int id) {
        return std::wstring(static_cast<const wchar_t*>(language.GetLanguageText(id)));
    };
    // The labels follow the column's rows from 0 to 5. The sort label names the order a press
    // would change to, not the present one: while sorted by name it reads as the order of
    // registration.
    if (m_column.m_hWnd)
        m_column.SetLabels({text(RegWordText::kBackSpace), text(RegWordText::kCancel),
                            text(table.SortMode() == RegWordSort::kName ? RegWordText::kRegisterOrder
                                                                        : RegWordText::kNameOrder),
                            text(RegWordText::kDelete), text(RegWordText::kDeleteAll),
                            text(mode == 2 ? RegWordText::kExit : RegWordText::kEnter)});
    m_button.SetMode(mode, Group());
    // m_side is 1 for the word grid and 0 for the command column. A refresh puts the cursor in the
    // grid when there are words; RefreshMarks moves it back if none can be used.
    if (table.Count() > 0) m_side = 1;
    RefreshMarks();
    ScrollToSelection();
    ::InvalidateRect(m_keyboard, nullptr, FALSE);
}

void CRegWord::RefreshMarks() {
    if (!m_hWnd || !m_host) return;
    RegWordTable& table = RegisteredWords();
    int count = table.Count(), mode = Mode(), charClass = m_host->GetCharClass();
    if (count == 0 || (m_side == 1 && !table.AnyUsable(charClass, mode))) m_side = 0;
    // Row 5, Enter or Exit, is the fallback when the cursor's row is not available with the
    // present word count and mode.
    if (!RegWordColumnRowAvailable(m_columnRow, count, mode)) m_columnRow = 5;
    int selected = table.SelectedPosition();
    // 0 draws no frame, 1 marks the selected word with the cursor in the grid, and 2 marks it
    // while the cursor is in the column.
    int frame = !m_marks || !table.IsUsable(selected, charClass, mode) ? 0 : m_side == 1 ? 1 : 2;
    // The corrections above are made even without the windows, so that the key handling relies on
    // a valid side and row; only the drawing needs them.
    if (!m_grid.m_hWnd || !m_column.m_hWnd) return;
    m_grid.SetMarks(selected, frame, m_pressedWord);
    std::array<bool, kRegWordColumnRows> available{};
    for (int row = 0; row < kRegWordColumnRows; ++row)
        available[row] = RegWordColumnRowAvailable(row, count, mode);
    m_column.SetState(available, m_columnRow, m_marks && m_side == 0, m_pressedRow);
    m_grid.SetScroll(table.Scroll(), count, VisibleRows());
}

void CRegWord::UpdateFocusMarks(int show) {
    m_marks = show != 0;
    // Dropping the pressed word means that a mouse release after the marks went off inserts
    // nothing.
    if (!m_marks) m_pressedWord = -1;
    RefreshMarks();
}

void CRegWord::ScrollToSelection() {
    RegWordTable& table = RegisteredWords();
    // The scroll is changed before RefreshMarks, which passes it on to the grid.
    table.SetScroll(
        RegWordScrollToShow(table.Scroll(), table.SelectedPosition(), VisibleRows(), table.Count()));
    RefreshMarks();
}

void CRegWord::ShowPanel(int show) {
    if (!m_hWnd) return;
    if (!show) {
        if (m_grid.m_hWnd) m_grid.ShowWindow(SW_HIDE);
        if (m_column.m_hWnd) m_column.ShowWindow(SW_HIDE);
        m_shown = false;
        return;
    }
    if (!MakeWordList()) return;
    RegWordTable& table = RegisteredWords();
    // A grid kept from an earlier showing must be redrawn, because MakeWordList refreshes only
    // windows it has just made.
    m_grid.DrawWords(table, m_host->GetCharClass(), Mode());
    m_grid.ShowWindow(SW_SHOW);
    m_column.ShowWindow(SW_SHOW);
    m_shown = true;
    m_marks = true;
    RefreshMarks();
    ScrollToSelection();
}

// A Space press is marked on key-down and carried out on key-up. The result is -1 or a code for
// the caller: kRegister, kCancel, kEnter, or the 32 that Enter gives.
int CRegWord::KeyEvent(UINT message, UINT key, LPARAM keyData, bool tabHeld) {
    if (!m_hWnd || !m_host) return -1;
    RegWordTable& table = RegisteredWords();
    if (message == WM_KEYDOWN) {
        switch (key) {
        case VK_BACK:
            // keyData stands in for the release argument, and kBackSpace acts only on exactly 1;
            // an lParam that also carries a scan code, such as 0x000E0001, deletes nothing here.
            return Command(RegWordCommand::kBackSpace, static_cast<int>(keyData));
        case VK_TAB:
            m_movedByKey = false;
            break;
        case VK_SPACE:
            if (keyData & 0x40000000) break; // auto-repeat
            m_spacePressed = true;
            if (m_side == 1) {
                int selected = table.SelectedPosition();
                if (table.IsUsable(selected, m_host->GetCharClass(), Mode())) m_pressedWord = selected;
                RefreshMarks();
            } else if (table.Pending() == RegWordPending::kNone) {
                m_pressedRow = m_columnRow;
                RefreshMarks();
                // This is the press half: with release 0, Backspace, Enter, Cancel, sorting and
                // both deletions do nothing yet. In mode 2 the press already returns kCancel,
                // whatever the row.
                Command(kRegWordColumnCommands[m_columnRow], 0);
                if (Mode() == 2) return RegWordCommand::kCancel;
            }
            break;
        case VK_LEFT:
        case VK_RIGHT:
            if (tabHeld) {
                // With Tab held, the arrows change sides as the two lie on the screen: the words
                // are on the left, the column on the right.
                m_side = key == VK_LEFT ? 1 : 0;
                m_movedByKey = true;
                RefreshMarks();
                ScrollToSelection();
            } else {
                m_movedByKey = false;
                if (m_side == 1) MoveGrid(key == VK_LEFT ? RegWordMove::Left : RegWordMove::Right);
            }
            break;
        case VK_UP:
        case VK_DOWN:
            m_movedByKey = false;
            if (m_side == 1)
                MoveGrid(key == VK_UP ? RegWordMove::Up : RegWordMove::Down);
            else
                MoveColumn(key == VK_UP);
            break;
        default:
            break;
        }
        return -1;
    }
    if (message != WM_KEYUP) return -1;
    // A key-up with key 0 is the request to register, not a real key; it puts the cursor in the
    // grid and goes straight to the command.
    if (key == 0) {
        m_side = 1;
        Command(RegWordCommand::kRegister, 1);
        return RegWordCommand::kRegister;
    }
    if (key == VK_RETURN) return Enter();
    // A Space release counts only after a Space press seen here, so a key already held when the
    // panel took over does nothing.
    if (key != VK_SPACE || !m_spacePressed) return -1;
    m_spacePressed = false;
    if (m_side == 1) {
        m_pressedWord = -1;
        InsertSelected();
        RefreshMarks();
        return -1;
    }
    m_pressedRow = -1;
    RefreshMarks();
    int command = kRegWordColumnCommands[m_columnRow];
    // In mode 2 this row is Exit: it clears the entry and cancels, whereas the Return key goes
    // through Enter() and registers the text.
    if (command == RegWordCommand::kEnter) {
        if (Mode() == 2) {
            m_host->ClearEntry(true);
            return RegWordCommand::kCancel;
        }
        return Enter();
    }
    // Cancel is only reported to the caller; going through Command would clear the entry here as
    // well.
    if (command == RegWordCommand::kCancel) return RegWordCommand::kCancel;
    return Command(command, 1);
}

void CRegWord::MoveGrid(RegWordMove move) {
    RegWordTable& table = RegisteredWords();
    if (table.Count() == 0) return;
    m_pressedWord = -1;
    int charClass = m_host->GetCharClass(), mode = Mode();
    int from = table.SelectedPosition();
    int to = RegWordCursorMove(from, move, table.Count(),
                               [&](int p) { return table.IsUsable(p, charClass, mode); });
    // When no move is possible the cursor function returns the old position, and the selection is
    // left untouched.
    if (to != from) table.SelectPosition(to);
    ScrollToSelection();
}

void CRegWord::MoveColumn(bool up) {
    m_columnRow = RegWordColumnMove(m_columnRow, up, RegisteredWords().Count(), Mode());
    RefreshMarks();
}

// release is 0 for the press and non-zero for the release that carries the command out. Apart from
// Enter, which returns its own code, the result is -1.
int CRegWord::Command(int command, int release) {
    if (!m_hWnd || !m_host) return -1;
    RegWordTable& table = RegisteredWords();
    bool words = table.Count() > 0;
    // While the table has a request pending, deleting and registering are held back so that a
    // second one is not started; sorting is not.
    bool idle = table.Pending() == RegWordPending::kNone;
    switch (command) {
    case RegWordCommand::kBackSpace:
        if (release == 1) m_host->BackspaceEntry();
        break;
    case RegWordCommand::kEnter:
        if (release) return Enter();
        break;
    case RegWordCommand::kCancel:
        if (release) {
            m_host->ClearEntry(false);
            RefreshMarks();
        }
        break;
    case RegWordCommand::kDelete:
        if (words && release && idle) {
            m_side = 0;
            // The command can also arrive as a message, so the cursor is put on the command's own
            // row: 3 here, 4 for deleting all.
            m_columnRow = 3;
            DeleteSelected();
        }
        break;
    case RegWordCommand::kSortOrder:
        if (words && release) {
            table.ToggleSort();
            Refresh();
            if (Group() == 0) m_host->FocusEntry();
        }
        break;
    case RegWordCommand::kDeleteAll:
        if (words && release && idle) {
            m_side = 0;
            m_columnRow = 4;
            DeleteAll();
        }
        break;
    case RegWordCommand::kRegister:
        // On a press, in mode 0 or with a request pending, nothing is registered and only the
        // focus goes back to the entry.
        if (release && idle && Mode() != 0)
            RegisterFromField();
        else
            m_host->FocusEntry();
        break;
    default:
        break;
    }
    return -1;
}

int CRegWord::Enter() {
    // Text still being converted is moved first, and that uses up this Enter: nothing is
    // registered or finished until the next one.
    if (m_host->MoveConversionText()) return 32;
    if (Mode() == 2)
        RegisterFromField();
    else
        m_host->FinishEntry();
    return RegWordCommand::kEnter;
}

void CRegWord::RegisterFromField() {
    // With the input method open, the function leaves before anything is read or the focus is
    // moved.
    if (m_host->IsInputMethodOpen()) return;
    std::wstring text = m_host->GetResultText();
    if (RegisterWord(text.c_str())) {
        m_side = 1;
        RefreshMarks();
    }
    m_host->FocusEntry();
}

int CRegWord::RegisterWord(const wchar_t* text) {
    if (!m_host || !text) return 0;
    // The table receives bytes in the controller's code page, from at most 128 characters, with
    // the length given apart from the terminator.
    std::string bytes = EncodeController(text);
    Actions actions(*this);
    return RegisteredWords().Register(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), actions);
}

void CRegWord::DeleteSelected() {
    Actions actions(*this);
    RegisteredWords().DeleteSelected(actions);
    // Only the marks are brought up to date here; the full refresh comes with an accepted list in
    // TakeWordList.
    RefreshMarks();
    m_host->FocusEntry();
}

void CRegWord::DeleteAll() {
    Actions actions(*this);
    RegisteredWords().DeleteAll(actions);
    RefreshMarks();
    m_host->FocusEntry();
}

void CRegWord::InsertSelected() {
    RegWordTable& table = RegisteredWords();
    int position = table.SelectedPosition();
    if (!table.IsUsable(position, m_host->GetCharClass(), Mode())) return;
    std::wstring word = Wide(table.At(position).wide);
    if (Group() != 0) {
        // Whole characters while the result field's text and the word stay within the entry's byte limit.
        size_t used = EncodeController(m_host->GetResultText()).size();
        // A negative maximum counts as 0; cast directly to size_t it would become a huge limit.
        size_t limit = static_cast<size_t>(std::max(m_host->GetMaxLength(), 0));
        size_t keep = 0;
        for (wchar_t c : word) {
            size_t bytes = EncodeController(std::wstring(1, c)).size();
            // Stopping at the first character that does not fit keeps an unbroken beginning of the
            // word. With a limit of 10, 7 bytes used and three two-byte characters, the first
            // gives 9, the second would give 11, so one is kept.
            if (used + bytes > limit) break;
            used += bytes;
            ++keep;
        }
        word.resize(keep);
    }
    m_host->InsertText(word.c_str());
}

void CRegWord::MouseEvent(HWND window, UINT message, int x, int y) {
    if (!m_hWnd || !m_host) return;
    RegWordTable& table = RegisteredWords();
    if (table.Pending() != RegWordPending::kNone || !window) return;
    if (window == m_grid.m_hWnd) {
        if (message == WM_LBUTTONDOWN) {
            int p = RegWordPositionAt(x, y, table.Scroll(), table.Count());
            if (table.IsUsable(p, m_host->GetCharClass(), Mode())) {
                table.SelectPosition(p);
                m_pressedWord = p;
                // The capture brings the button's release back to the grid even when the mouse has
                // left it.
                m_grid.SetCapture();
                m_capture = true;
            }
            m_side = 1;
            m_marks = true;
            ScrollToSelection();
            m_host->FocusEntry();
        } else if (message == WM_LBUTTONUP) {
            // The release inserts the selected word without testing the mouse position again; a
            // press on an unusable word set no m_pressedWord and so inserts nothing.
            if (m_pressedWord >= 0) {
                m_pressedWord = -1;
                InsertSelected();
            }
            if (m_capture) ::ReleaseCapture();
            m_capture = false;
            RefreshMarks();
        }
        return;
    }
    if (window != m_column.m_hWnd) return;
    int row = RegWordColumnRowAt(x, y);
    bool available = row >= 0 && RegWordColumnRowAvailable(row, table.Count(), Mode());
    if (message == WM_LBUTTONDOWN && available) {
        m_side = 0;
        m_columnRow = row;
        m_pressedRow = row;
        m_marks = true;
        m_column.SetCapture();
        m_capture = true;
        RefreshMarks();
        Command(kRegWordColumnCommands[row], 0);
    } else if (message == WM_LBUTTONUP) {
        // Remembered before the reset below, since the command may run only for a press that began
        // in the column.
        bool pressed = m_pressedRow >= 0;
        m_pressedRow = -1;
        if (m_capture) ::ReleaseCapture();
        m_capture = false;
        RefreshMarks();
        // The command is that of the row under the mouse at the release; off the rows, or on an
        // unavailable one, nothing runs.
        if (pressed && available) Command(kRegWordColumnCommands[row], 1);
    }
}

int CRegWord::ButtonAreaHit(UINT message, int x, int y) {
    if (!m_column.m_hWnd || !m_column.IsWindowVisible()) return -1;
    POINT point{x, y};
    // The point comes in screen coordinates. The function only moves the cursor and reports the
    // row's command; running it is left to the caller.
    m_column.ScreenToClient(&point);
    int row = RegWordColumnRowAt(point.x, point.y);
    if (row < 0 || !RegWordColumnRowAvailable(row, RegisteredWords().Count(), Mode())) return -1;
    if (message == WM_LBUTTONDOWN) {
        m_side = 0;
        m_columnRow = row;
        RefreshMarks();
    }
    return kRegWordColumnCommands[row];
}

void CRegWord::OnGridScroll(UINT code, int position) {
    RegWordTable& table = RegisteredWords();
    int count = table.Count();
    int maxScroll = RegWordMaxScroll(count, VisibleRows());
    int scroll = table.Scroll();
    int rowStep = 0;
    switch (code) {
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        scroll += kRegWordCellHeight;
        rowStep = 1;
        break;
    case SB_LINEUP:
    case SB_PAGEUP:
        scroll -= kRegWordCellHeight;
        rowStep = -1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // position counts rows, but each message moves the view by one row at most: from scroll 0,
        // position 5 gives one cell height, and further messages bring the rest.
        scroll += position * kRegWordCellHeight > scroll   ? kRegWordCellHeight
                  : position * kRegWordCellHeight < scroll ? -kRegWordCellHeight
                                                           : 0;
        break;
    case SB_TOP:
        scroll = 0;
        break;
    case SB_BOTTOM:
        scroll = maxScroll;
        break;
    default:
        return;
    }
    table.SetScroll(std::clamp(scroll, 0, maxScroll));
    // This also applies when the clamp stopped the scroll, so the selection can still reach the
    // first and last rows.
    if (rowStep) {
        // The selection follows one row, to the nearest usable word of that row.
        int target = table.SelectedPosition() + rowStep * kRegWordColumns;
        if (target >= 0 && target < count) {
            int charClass = m_host->GetCharClass(), mode = Mode();
            int row = target / kRegWordColumns * kRegWordColumns;
            // p runs left and q right from the target, left first, until both have left the row.
            // In a row of positions 4 to 7 with target 6, the order tried is 6, 5, 7, 4. If none
            // is usable the selection stays.
            for (int p = target, q = target; p >= row || q < std::min(row + kRegWordColumns, count);
                 --p, ++q) {
                if (p >= row && table.IsUsable(p, charClass, mode)) {
                    table.SelectPosition(p);
                    break;
                }
                if (q < std::min(row + kRegWordColumns, count) && table.IsUsable(q, charClass, mode)) {
                    table.SelectPosition(q);
                    break;
                }
            }
        }
    }
    if (Group() != 0) m_side = 1;
    RefreshMarks();
}

int CRegWord::SetWordList(const uint8_t* record) {
    RegWordTable& table = RegisteredWords();
    // A list can arrive before any panel was created, so the decoder is set here too.
    table.SetDecoder(&DecodeController);
    RegWordTable::ListOutcome outcome = table.SetWordList(record);
    if (!outcome.taken) return 0;
    CRegWord* panel = s_current;
    // The shared table has already taken the list; a panel is told only while it has its window, a
    // host and a living keyboard.
    if (panel && panel->m_hWnd && panel->m_host && ::IsWindow(panel->m_keyboard))
        panel->TakeWordList(outcome.result == 0, outcome.message);
    return 1;
}

void CRegWord::TakeWordList(bool accepted, int message) {
    RegWordTable& table = RegisteredWords();
    if (accepted) {
        m_side = table.Count() > 0 ? 1 : 0;
        Refresh();
        // With the words on the screen the new entry can be seen there, so the message box is kept
        // for a hidden list.
        if (!IsShown() && message == RegWordText::kRegistered) {
            ShowMessage(message, table.LastWord());
            m_host->FocusEntry();
        }
        // With the whole text selected, the next typing replaces the word just handled.
        if (Mode() == 2) m_host->SelectAllResult();
        m_host->OnWordListChanged();
        return;
    }
    // A refused list changes no words, so at most a message is shown and the marks are redrawn;
    // message 0 stays silent.
    if (message) ShowMessage(message, table.LastWord());
    if (IsShown())
        RefreshMarks();
    else
        m_host->FocusEntry();
}

void CRegWord::ShowMessage(int textId, const std::u16string& word) {
    const RegWordMessage* message = FindRegWordMessage(textId);
    // The word is passed on only for texts marked as showing it; an unknown text id gets an empty
    // word.
    Actions(*this).Tell(textId, message && message->showsWord ? word : std::u16string());
}
