// Message boxes, and the test seam of every modal loop: a test can queue the answer of the next modal
// dialog of a given template, of the next message box with a given caption, or of the next file dialog,
// so that headless runs never block on a modal loop. A queued dialog answer is pressed as that button
// once the dialog has initialised and painted itself (so its own OnOK or button handler runs); before the
// press, the answer's inspector, when given, is handed the dialog's window, so that a test can read what
// the dialog shows and work it (type, select, click) before the answer, also in a dialog of a DLL. A
// queued message-box answer is returned without showing the box; a queued file-dialog answer returns its
// path as if the user had chosen it (an empty path is Cancel).
//
// The seam is off in a program started as a user starts it: only a program whose environment sets
// kAfxTestSeamSwitch to 1 at its start (a test starts it so) takes queued answers; otherwise queuing does
// nothing and every modal loop shows its window, so that no other program can answer for the operator.
#pragma once
#include "classlib/AfxWin.h"

#include <functional>
#include <string>

struct AfxModalAnswer {
    INT_PTR button = IDOK;
    std::wstring path;                 // file dialogs
    std::function<void(HWND)> inspect; // dialogs: runs before the button is pressed
};

// The environment variable that turns the seam on ("1"), read once when the seam is first used.
inline constexpr wchar_t kAfxTestSeamSwitch[] = L"XQB_TEST_SEAM";

// Key of a dialog template for the modal hook.
std::wstring AfxModalKey(UINT templateId);
// Key of the file dialogs.
std::wstring AfxFileDialogKey();
void AfxAnswerNextModal(const std::wstring& key, INT_PTR button);
void AfxAnswerNextModal(const std::wstring& key, INT_PTR button, std::function<void(HWND)> inspect);
void AfxAnswerNextFileDialog(const std::wstring& path);
// Takes the queued answer for key, if any.
bool AfxTakeModalAnswer(const std::wstring& key, AfxModalAnswer* answer);
bool AfxTakeModalAnswer(const std::wstring& key, INT_PTR* button);
// Forgets every queued answer.
void AfxClearModalAnswers();
// The text of the last message box that a queued answer answered (for a test to read what the user would
// have been told); empty when none was.
std::wstring AfxLastAnsweredMessageText();

// A message box owned by owner (the main window when nullptr); the caption defaults to the program's.
int AfxMessageBoxOwned(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
