// The registered-words panel on the software keyboard's last page: a scrolling grid of the controller's
// words, a column of six commands and the "Register" button. It inserts a word into the keyboard's entry
// and asks the controller to register, delete or clear words; the controller answers every change with
// the whole list, which the layout window hands to SetWordList (kept even while no keyboard exists).
#pragma once
#include "VpxMain/input/CRegWordArea.h"
#include "VpxMain/input/CRegWordButton.h"
#include "VpxMain/input/CRegWordButtonArea.h"
#include "VpxMain/input/IRegWordHost.h"
#include "classlib/CGdiObject.h"
#include "classlib/CWnd.h"

#include <cstdint>
#include <memory>
#include <string>

// Messages to the panel window.
inline constexpr uint32_t WM_PP_REGWORD_SHOW = 0x8117;    // wparam 1 on the words page, 0 elsewhere
inline constexpr uint32_t WM_PP_REGWORD_INPUT = 0x8118;   // wparam the token of a key's MSG
inline constexpr uint32_t WM_PP_REGWORD_COMMAND = 0x8119; // wparam the command, lparam the release flag

class CRegWord : public CWnd {
public:
    CRegWord();
    ~CRegWord() override;

    // Creates the panel as a child of the keyboard window (id 101) over rect, with its grid, command
    // column and "Register" button; false when any of them fails.
    bool CreatePanel(IRegWordHost* host, HWND keyboard, const RECT& rect);
    // The panel of a kept keyboard window taken again by host, as CreatePanel would leave it; false (and
    // nothing changed) when it is not that window's or the language's face changed since it was made.
    bool Reattach(IRegWordHost* host, HWND keyboard);
    // Lets the host go at the end of its opening: the window stays, hidden with the keyboard's, for the
    // next one.
    void Detach();
    // 1 shows the grid and the column (the words page), 0 hides them.
    void ShowPanel(int show);
    bool IsShown() const;
    // Labels, availability and cursor marks again from the host's mode, group and the word list.
    void Refresh();

    // A key of the words page (WM_KEYDOWN/WM_KEYUP): -1, or a code for the keyboard (27 asks it for an
    // Esc release, 32 conversion text moved, 13 Enter).
    int KeyEvent(UINT message, UINT key, LPARAM keyData, bool tabHeld);
    // A mouse message at client point (x, y) of window (the grid or the column).
    void MouseEvent(HWND window, UINT message, int x, int y);
    // The command code of the column row under a screen point, or -1; a press gives the column the cursor.
    int ButtonAreaHit(UINT message, int x, int y);
    // Asks and sends the registration of text; 1 when the request was sent.
    int RegisterWord(const wchar_t* text);
    // Shows (1) or hides (0) the cursor marks of grid and column.
    void UpdateFocusMarks(int show);
    void ScrollToSelection();
    bool IsWordList(HWND window) const;
    bool IsButtonArea(HWND window) const;
    bool MovedByKey() const { return m_movedByKey; }
    // Ends an open question with the keyboard's code.
    static void EndAlert(int code);

    // The controller's word list record (0xA9); 1 when it was taken. The list is kept at file level, so
    // one that arrives before any keyboard is stored and shown later.
    static int SetWordList(const uint8_t* record);
    static int GetWordCount();
    // The panel of the open keyboard, or null.
    static CRegWord* Current();

    // A scroll of the grid's bar (SB_ code and thumb position in rows).
    void OnGridScroll(UINT code, int position);
    // Runs a command of the column or the "Register" button; -1 or a code as KeyEvent.
    int Command(int command, int release);
    // 1 the grid holds the cursor, 0 the column.
    int CursorSide() const { return m_side; }
    int ColumnRow() const { return m_columnRow; }
    const CRegWordArea& Grid() const { return m_grid; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    class Actions;
    bool MakeChildren();
    bool MakeWordList();
    int Group() const;
    int Mode() const;
    int VisibleRows() const { return RegWordVisibleRows(Group()); }
    void RefreshMarks();
    void MoveGrid(RegWordMove move);
    void MoveColumn(bool up);
    void InsertSelected();
    int Enter();
    void RegisterFromField();
    void DeleteSelected();
    void DeleteAll();
    void ShowMessage(int textId, const std::u16string& word);
    void TakeWordList(bool accepted, int message);

    IRegWordHost* m_host = nullptr;
    HWND m_keyboard = nullptr;
    RECT m_rect{};
    CRegWordArea m_grid;
    CRegWordButtonArea m_column;
    CRegWordButton m_button;
    std::unique_ptr<CFont> m_wordFont, m_columnFont, m_buttonFont;
    std::wstring m_fontFace; // the face the fonts were made with
    int m_side = 1;
    int m_columnRow = 5;
    int m_pressedWord = -1;
    int m_pressedRow = -1;
    bool m_marks = false;
    bool m_shown = false;
    bool m_capture = false;
    bool m_movedByKey = false;
    bool m_spacePressed = false;
};
