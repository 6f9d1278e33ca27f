// Menu events still queued for an owner that is going: their records would otherwise be lost with the
// queue (nothing dispatches to a destroyed window), so the facade that posted them frees them.
#pragma once
#include "classlib/CWnd.h"

// Removes the queued events of one menu message for the owner and deletes the record each carries.
void DiscardQueuedMenuEvents(CWnd* owner, UINT message);
