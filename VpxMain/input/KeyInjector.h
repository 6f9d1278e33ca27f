// Types a key into the pendant's own focused window as the keyboard would: a press and a release of the
// virtual key with its scan code, marked extended, through SendInput. Nothing is sent while a window of
// another process is in front, so a keypad click can never type into another program. Tests record the
// keys instead of sending them.
#pragma once
#include "classlib/AfxWin.h"

#include <functional>

// 1 when the key was sent (or recorded), 0 when another process's window is in front or sending failed.
int InjectKey(UINT virtualKey);

// Keys go to `recorder` instead of SendInput while it is set; an empty function sends again.
void SetKeyInjectionRecorder(std::function<void(UINT virtualKey)> recorder);
