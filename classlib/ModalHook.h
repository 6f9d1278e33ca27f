// Message boxes, and the test seam of every modal loop: a test can queue the answer of the next modal
// dialog of a given template, or of the next message box with a given caption, so that headless runs
// never block on a modal loop. A queued dialog answer is pressed as that button once the dialog has
// initialised itself (so its own OnOK or button handler runs); a queued message-box answer is returned
// without showing the box.
#pragma once
#include "classlib/AfxWin.h"

#include <string>

// Key of a dialog template for the modal hook.
std::wstring AfxModalKey(UINT templateId);
void AfxAnswerNextModal(const std::wstring& key, INT_PTR button);
// Takes the queued answer for key, if any.
bool AfxTakeModalAnswer(const std::wstring& key, INT_PTR* button);
// Forgets every queued answer.
void AfxClearModalAnswers();

// A message box owned by owner (the main window when nullptr); the caption defaults to the program's.
int AfxMessageBoxOwned(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
int AfxMessageBox(const wchar_t* text, UINT type = MB_OK);
