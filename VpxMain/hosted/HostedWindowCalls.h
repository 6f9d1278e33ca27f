// Calls into the window of another program that a slot hosts. That program may hang at any moment: a
// synchronous call into its thread would then freeze the pendant, so placing and showing its window is
// asynchronous and every message sent to it has a bound.
#pragma once
#include <windows.h>

// SetWindowPos with SWP_ASYNCWINDOWPOS: the request is queued to the window's thread, and the caller never
// waits for it.
void PlaceHostedWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// The flags of a bounded send to another program. SMTO_ABORTIFHUNG fails at once for a thread that Windows
// counts as not responding, and Windows counts so a thread that has waited 5 s in its own SendMessage (it
// waits for a reply, not for input). A send made while the program may be waiting in its send to us (the
// caller knows it is inside the program's request, or this thread is handling a sent message) therefore
// goes with SMTO_NORMAL and the bound alone; any other send gives up at once on a hung program.
UINT HostedSendFlags(bool insideProgramRequest);

// SendMessageTimeout with HostedSendFlags: false when the program did not answer within `timeoutMs`, is
// hung (outside its own request), or the window is gone. `answer` may be nullptr.
bool SendToHostedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        DWORD_PTR* answer = nullptr, bool insideProgramRequest = false);

// Whether Windows counts the program's thread as not responding (IsHungAppWindow): asked without sending it
// anything. Never while this thread handles a sent message, whose sender may be the program itself.
bool HostedWindowHung(HWND window);

// Whether the program answers a message of no meaning within `timeoutMs`: checked before calls that have no
// asynchronous form (a style or parent change sends messages to the program and waits for them), and before
// the focus moves into or out of a docked program.
bool HostedWindowAnswers(HWND window, UINT timeoutMs);

// The system calls behind the functions above. Wine never counts a thread as hung, so a test that must show
// what the pendant does with a hung program on Windows chooses the system's answer here, and may see the
// flags each send went with.
struct HostedWindowSystem {
    LRESULT(WINAPI* sendMessageTimeout)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
    BOOL(WINAPI* isHungAppWindow)(HWND);
};
// Puts `calls` in place and returns those they replace, for the test to put back.
HostedWindowSystem ReplaceHostedWindowSystem(HostedWindowSystem calls);
