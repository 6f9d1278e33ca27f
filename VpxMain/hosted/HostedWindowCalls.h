// Calls into the window of another program that a slot hosts. That program may hang at any moment: a
// synchronous call into its thread would then freeze the pendant, so placing and showing its window is
// asynchronous and every message sent to it has a bound.
#pragma once
#include <windows.h>

// SetWindowPos with SWP_ASYNCWINDOWPOS: the request is queued to the window's thread, and the caller never
// waits for it.
void PlaceHostedWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// SendMessageTimeout with SMTO_ABORTIFHUNG: false when the program did not answer within `timeoutMs`, is
// hung, or the window is gone. `answer` may be nullptr.
bool SendToHostedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        DWORD_PTR* answer = nullptr);

// Whether the program answers a message of no meaning within `timeoutMs`: checked before calls that have no
// asynchronous form (a style or parent change sends messages to the program and waits for them).
bool HostedWindowAnswers(HWND window, UINT timeoutMs);
