// Taking the front and handing it on, the one way all our programs do it. Windows lets a process set the
// foreground window only while it is in front, was started by the process in front, had the last input,
// or was allowed by the process in front (AllowSetForegroundWindow); otherwise SetForegroundWindow fails
// and the program in front keeps the keyboard. A pendant that takes the front for a controller's request
// must then still show it: its window comes above the others without being activated and its taskbar
// button flashes; the keyboard follows at the operator's first touch, which is Windows' rule.
#pragma once
#include <windows.h>

// Brings `window` to the front. When Windows refuses the foreground, the window is still put on top of the
// window order without activation (its owner with it; asynchronously when it belongs to another process,
// so that a hung program never blocks the caller) and the taskbar button of its root owner flashes until
// it comes to the front. true when the window took the foreground.
bool BringToFront(HWND window);

// Ends the flash of a refused BringToFront, where the front was wanted only for a moment (a repaint after
// which the window goes behind the program again), so that the button does not call the operator for nothing.
void StopFlashing(HWND window);

// Lets the process of `window` take the front, while this program still has it: called before handing the
// front to another of our programs (or one we started), which then sets the foreground itself. Windows
// withdraws the right at the operator's next input elsewhere; without the front the call does nothing.
void LetTakeFront(HWND window);
void LetProcessTakeFront(DWORD processId);

// The system calls the module makes, replaceable by an in-process test (a refused foreground, recorded
// flashes and hand-overs). Null members, or a null table, are the system's own.
struct ForegroundCalls {
    BOOL(WINAPI* setForeground)(HWND) = nullptr;
    BOOL(WINAPI* allowSetForeground)(DWORD) = nullptr;
    BOOL(WINAPI* flash)(PFLASHWINFO) = nullptr;
};
void SetForegroundCallsForTest(const ForegroundCalls* calls);
