// What the registered-words panel asks of the software keyboard that hosts it: its windows, the entry's
// character class, input mode, layout group and byte limit, the entry fields' edits, and the request
// channel to the controller. The keyboard implements it; tests use a recording fake.
#pragma once
#include "classlib/AfxWin.h"

#include <cstddef>
#include <cstdint>
#include <string>

class IRegWordHost {
public:
    // The keyboard window: parent of the panel, its grid and its command column.
    virtual HWND GetKeyboardWindow() = 0;
    // The keyboard dialog: parent of the "Register" button, which stands beside its result field.
    virtual HWND GetDialogWindow() = 0;
    // The window that owns the panel's questions and messages (the layout window).
    virtual HWND GetOwnerWindow() = 0;
    // 0-3: which class bits make a word unusable (0 none, 1 bit 0, 2 bit 1, 3 bit 2).
    virtual int GetCharClass() = 0;
    // 0 plain entry (words can be inserted, not changed), 1 entry with word editing, 2 word editing only.
    virtual int GetInputMode() = 0;
    // 0 Japanese (five grid rows, conversion field), 1-3 the others (four rows).
    virtual int GetLayoutGroup() = 0;
    // The result field's limit in controller bytes.
    virtual int GetMaxLength() = 0;

    // Inserts text at the caret of the current entry field (the conversion field in group 0, the result
    // field otherwise), replacing its selection; the caret ends after it and the field gets the focus.
    // The panel has already cut the text to what fits.
    virtual void InsertText(const wchar_t* text) = 0;
    // The result field's whole text (what "Register" registers).
    virtual std::wstring GetResultText() = 0;
    // The text of the entry field that has the focus; false when neither entry field has it.
    virtual bool GetFocusedEntryText(std::wstring* text) = 0;
    // Backspace (WM_CHAR 8) to the focused entry field.
    virtual void BackspaceEntry() = 0;
    // Empties the focused entry field; with both, empties the result and the conversion field.
    virtual void ClearEntry(bool both) = 0;
    // When the conversion field has the focus and holds text: appends it to the result field, empties it,
    // puts the caret at the end and focuses the current entry field; true when text moved.
    virtual bool MoveConversionText() = 0;
    // Finishes the entry as the keyboard's own Enter does.
    virtual void FinishEntry() = 0;
    // Selects the whole result field (after a word was registered in word-editing mode).
    virtual void SelectAllResult() = 0;
    // Gives the focus to the current entry field (the conversion field in group 0, else the result field).
    virtual void FocusEntry() = 0;
    // True while the conversion field's input method is open (composing).
    virtual bool IsInputMethodOpen() = 0;
    // Sends a request to the controller and waits for its reply: the channel's error, or when that is 0
    // the controller's status.
    virtual int SendRequest(uint16_t code, const uint8_t* payload, size_t size) = 0;
    // The word list changed: the tab strip is chosen again and the keyboard repainted.
    virtual void OnWordListChanged() = 0;

protected:
    ~IRegWordHost() = default;
};
