// Calls into the window of another program that a slot hosts. That program may hang at any moment: a
// synchronous call into its thread would then freeze the pendant, so placing and showing its window is
// asynchronous and every message sent to it has a bound. And the program may only look hung: a docked
// program sends to us at every click in it (WM_PARENTNOTIFY) and at every focus change (the two share an
// input queue), and waits on us meanwhile (HostedResponseState.h says how Windows counts that). Before any
// verdict this thread therefore takes the sends waiting for it, and while the verdict could be our own
// doing (HungVerdictCouldBeOurs) a send does not give up at Windows' verdict alone.
#pragma once
#include "VpxMain/hosted/portable/HostedResponseState.h"

#include <windows.h>

// SetWindowPos with SWP_ASYNCWINDOWPOS: the request is queued to the window's thread, and the caller never
// waits for it.
void PlaceHostedWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// How long after this thread was held (ThreadHolds.h) Windows' verdict on a program may still be ours.
constexpr UINT kHeldGraceMs = hosted::kNotRespondingMs;

// Takes (handles now) the messages that other threads have sent to this thread and wait on. When one was
// waiting, this thread was held meanwhile and its sender waited on us: the hold is noted. true when one was
// waiting.
bool TakeSentMessages();

// Waits up to `milliseconds` while this thread takes every message that other threads and processes send
// it, each as it comes (so no hold is noted); posted messages stay queued. With `until`, the wait ends once
// that handle is signalled: true then. A mutex is then ours, and `abandoned`, when given, says whether its
// owner ended while holding it.
bool WaitTakingSentMessages(DWORD milliseconds, HANDLE until = nullptr, bool* abandoned = nullptr);

// Whether Windows' verdict on a program may be our doing (hosted::VerdictCouldBeOurs for this thread).
bool HungVerdictCouldBeOurs();

// The flags of a bounded send to another program. SMTO_ABORTIFHUNG fails at once for a thread that Windows
// counts as not responding. A send made while the program may be waiting in its send to us
// (HungVerdictCouldBeOurs: inside the program's request among them) goes with SMTO_NORMAL and the bound
// alone: a thread waiting in its own send still takes a send to it.
UINT HostedSendFlags();

// SendMessageTimeout with HostedSendFlags, after the sends waiting for this thread are answered: false when
// the program did not respond within `timeoutMs`, is hung (outside its own request), or the window is gone.
// `answer` may be nullptr.
bool SendToHostedWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        DWORD_PTR* answer = nullptr);
// SMTO_NORMAL and the bound, for a thread of our own that the program never sends to (a liveness probe):
// the program may wait in a send to our screen thread meanwhile, and then still takes this one. Also for
// a program whose own reply time-out alone says that it does not answer (the external application).
bool SendToHostedWindowWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                              DWORD_PTR* answer = nullptr);

// Whether Windows counts the program's thread as not responding (IsHungAppWindow) and the verdict is not
// our doing: asked without sending it anything, after the sends waiting for this thread are answered.
bool HostedWindowNotResponding(HWND window);
// Windows' verdict alone, whatever its cause, and nothing answered first: for the focus guard, which must
// not run other handlers and must never let a focus change wait on a program Windows counts as hung.
bool SystemCountsNotResponding(HWND window);

// Whether the program responds to a message of no meaning within `timeoutMs`: checked before calls that
// have no asynchronous form (a style or parent change sends messages to the program and waits for them),
// and before the focus moves into or out of a docked program.
bool HostedWindowResponds(HWND window, UINT timeoutMs);
// The same from inside the focus guard: this thread takes no message sent to it meanwhile (SMTO_BLOCK), so
// that no handler of ours runs in the middle of a focus change. A program that waits in its own send to us
// still takes ours.
bool HostedWindowRespondsBlocked(HWND window, UINT timeoutMs);

// Sends the program a message of no meaning without waiting: `returned` is called on this thread with `data`
// once the program has handled it (when this thread next takes its messages). false when it could not go.
bool ProbeHostedWindow(HWND window, SENDASYNCPROC returned, ULONG_PTR data);

// The clock of the checks (HoldClockMs unless a test sets another).
ULONGLONG HostedClockMs();

// The system calls behind the functions above. Wine never counts a thread as hung, so a test that must show
// what the pendant does with a hung program on Windows chooses the system's answer here, and may see the
// flags and the bound each send went with, and move the clock on.
struct HostedWindowSystem {
    LRESULT(WINAPI* sendMessageTimeout)(HWND, UINT, WPARAM, LPARAM, UINT, UINT, PDWORD_PTR);
    BOOL(WINAPI* isHungAppWindow)(HWND);
    BOOL(WINAPI* sendMessageCallback)(HWND, UINT, WPARAM, LPARAM, SENDASYNCPROC, ULONG_PTR);
    ULONGLONG (*nowMs)();
};
// Puts `calls` in place and returns those they replace, for the test to put back.
HostedWindowSystem ReplaceHostedWindowSystem(HostedWindowSystem calls);
