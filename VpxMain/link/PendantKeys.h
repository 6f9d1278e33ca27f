// The pendant's keys as plain functions over the program's link (ControllerLink.h), calling the methods of
// its key view (LinkRoles.h: ILinkKeys), which says what they mean. They serve callers that nobody hands
// the view: the edit, list, keyboard and keypad windows, which read Shift from inside dialogs that many
// screens open, the hosted programs' key filter, which the remote-operation window also runs without a
// general-area frame, and the tests that press keys on the program's link. With no link registered keys
// read as not initialised.
#pragma once
#include "VpxMain/link/portable/CKeyState.h"
#include "classlib/AfxWin.h"

#include <cstdint>

// 1; marks the key state initialised and clears the matrix (the link's start).
int ResetKeyState();
// 1; marks it not initialised (the link's stop).
int EndKeyState();

void SetPendantKeyEntry(uint32_t code, uint16_t value);
uint16_t GetPendantKeyEntry(uint32_t code);
int16_t GetPendantKeyState(uint32_t code);
void SetHostedPassThroughKey(int flag);
void SetHostedTabGuardKey(int flag);

// The program's key state (a link must be registered).
CKeyState& PendantKeyState();
