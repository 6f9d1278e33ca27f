// Types a key into the pendant's own focused window as the keyboard would: a press and a release of the
// virtual key with its scan code, marked extended, through SendInput. Nothing is sent while a window of
// another process is in front, so a keypad click can never type into another program. Tests record the
// keys instead of sending them.
#pragma once
#include "classlib/AfxWin.h"

#include <functional>

// Every input the pendant sends itself goes through here: its keyboard records are marked as the
// pendant's own (CPcKeyHook::kOwnKeyMark), so that the PC keyboard hook never takes them for the
// operator's. The count of records sent, as SendInput's.
UINT SendOwnInput(UINT count, INPUT* inputs);

// 1 when the key was sent (or recorded), 0 when another process's window is in front or sending failed.
int InjectKey(UINT virtualKey);

// Keys go to `recorder` instead of SendInput while it is set; an empty function sends again.
void SetKeyInjectionRecorder(std::function<void(UINT virtualKey)> recorder);
