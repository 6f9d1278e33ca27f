// Waits of the launcher's user-interface thread that keep its windows painting: every message but the
// operator's input is dispatched meanwhile, and the input is dropped, so that nothing the operator does
// acts on a list or a page that a discovery or connection is changing.
#pragma once
#include "classlib/AfxWin.h"

// Until the event is set (nullptr: never) or the time has passed; true when the event was set.
bool WaitDroppingInput(HANDLE event, DWORD milliseconds);
// Drops the keyboard and mouse input that is queued.
void DropQueuedInput();
