// The tests' message pump: runs the thread's queue until it is idle, as Wine's own tests flush events, in
// two forms whose names say whether the class library's pre-translate walk runs.
//
// PumpPreTranslated* dispatch as the programs' own loops do (AfxDispatchOne): each message is offered to
// PreTranslateMessage of its window and parents and to the dialog manager first, so that key filters, the
// main window's input filter and a dialog's keys (Tab, Enter, Esc) work. PumpPlain* only translate and
// dispatch, as a foreign host's loop does, and leave every filter out.
//
// "Idle" is a queue that gets nothing new for kQuietMs after it was emptied; kIdleBoundMs bounds a queue
// that never goes quiet (a fast timer), so that a pump always returns. To wait for another thread or
// process, use Pump*Until with the condition; to let a timer of the code under test fire, Pump*For with
// that timer's own constant.
#pragma once
#include "classlib/MessagePump.h"

#include <windows.h>

#include <algorithm>
#include <chrono>

namespace message_pump {

constexpr DWORD kQuietMs = 10;
constexpr DWORD kIdleBoundMs = 2000;

inline void DispatchPreTranslated(MSG* msg) { AfxDispatchOne(msg); }

inline void DispatchPlain(MSG* msg) {
    ::TranslateMessage(msg);
    ::DispatchMessageW(msg);
}

inline void Drain(void (*dispatch)(MSG*)) {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) dispatch(&msg);
}

inline DWORD MsSince(std::chrono::steady_clock::time_point start) {
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count());
}

// Waits up to `ms` for input; MWMO_INPUTAVAILABLE also counts what is queued but was seen before.
inline bool InputArrives(DWORD ms) {
    return ::MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
}

inline void UntilIdle(void (*dispatch)(MSG*)) {
    const auto start = std::chrono::steady_clock::now();
    do Drain(dispatch);
    while (InputArrives(kQuietMs) && MsSince(start) < kIdleBoundMs);
}

inline void For(void (*dispatch)(MSG*), DWORD ms) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        Drain(dispatch);
        const DWORD waited = MsSince(start);
        if (waited >= ms) return;
        InputArrives(ms - waited);
    }
}

template <typename Done> bool Until(void (*dispatch)(MSG*), Done done, DWORD timeoutMs) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        Drain(dispatch);
        if (done()) return true;
        const DWORD waited = MsSince(start);
        if (waited >= timeoutMs) return false;
        // Another thread or process may make `done` true without posting here: look again at least every 20
        // ms.
        InputArrives(std::min<DWORD>(timeoutMs - waited, 20));
    }
}

} // namespace message_pump

// Through the pre-translate walk, as the programs' loops dispatch.
inline void PumpPreTranslated() { message_pump::UntilIdle(message_pump::DispatchPreTranslated); }
inline void PumpPreTranslatedFor(DWORD ms) { message_pump::For(message_pump::DispatchPreTranslated, ms); }
// Pumps until `done` holds; false when `timeoutMs` passed first (the time-out only bounds a failure).
template <typename Done> bool PumpPreTranslatedUntil(Done done, DWORD timeoutMs = 10000) {
    return message_pump::Until(message_pump::DispatchPreTranslated, done, timeoutMs);
}

// Plain TranslateMessage and DispatchMessage: no window's filter sees the message first.
inline void PumpPlain() { message_pump::UntilIdle(message_pump::DispatchPlain); }
inline void PumpPlainFor(DWORD ms) { message_pump::For(message_pump::DispatchPlain, ms); }
template <typename Done> bool PumpPlainUntil(Done done, DWORD timeoutMs = 10000) {
    return message_pump::Until(message_pump::DispatchPlain, done, timeoutMs);
}
