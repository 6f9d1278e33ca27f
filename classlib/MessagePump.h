// The message pump of the application and of every modal loop.
//
// Before a message is dispatched it is offered to PreTranslateMessage of its window and of each parent
// (or owner) up to the main window; a message of another top-level window of the thread that never
// reaches the main window this way is offered to the main window last. So the main window's input
// filter sees every key and mouse message of its thread, also while a modal dialog runs. Only when all of
// them decline does the dialog manager of the nearest dialog take its keys (IsDialogMessage).
#pragma once
#include "classlib/AfxWin.h"

// The pre-translate walk; true when some window consumed the message.
bool AfxPreTranslateMessage(MSG* msg);

// Runs one message through the walk, TranslateMessage and DispatchMessage.
void AfxDispatchOne(MSG* msg);

// Marks a message loop of the thread while it runs (every loop holds one).
struct AfxMessageLoopScope {
    AfxMessageLoopScope();
    ~AfxMessageLoopScope();
    AfxMessageLoopScope(const AfxMessageLoopScope&) = delete;
    AfxMessageLoopScope& operator=(const AfxMessageLoopScope&) = delete;
};

// Frees the thread's temporary window and DC wrappers when no handler can hold one: called by the
// outermost message loop when its queue is empty; does nothing inside a handler or an inner loop.
void AfxIdleCleanUp();

// A DLL's temporary wrappers: the host's message pump is not ours, so it never frees them. A library
// module marks itself once; from then on its wrappers are freed when the outermost call into the module
// (a window message or an automation call, each holding a scope) returns, and never by its own loops,
// which always run inside such a call.
void AfxSetLibraryModule(bool library);
struct AfxModuleCallScope {
    AfxModuleCallScope();
    ~AfxModuleCallScope();
    AfxModuleCallScope(const AfxModuleCallScope&) = delete;
    AfxModuleCallScope& operator=(const AfxModuleCallScope&) = delete;
};

// Asks the thread's message loops to end (PostQuitMessage), as the thread's own quit: a WM_QUIT that
// another program posts to the thread ends none of them.
void AfxPostQuitMessage(int exitCode);

// Pumps messages until keepRunning turns false or the thread's own WM_QUIT arrives (which is posted again
// for the outer loop); a WM_QUIT of anyone else is passed over. Returns false on WM_QUIT.
bool AfxRunMessageLoop(const volatile bool& keepRunning);
