#include "VpxMain/base/portable/ThreadHolds.h"

#include <chrono>

namespace {

// Each thread's own: only the held thread itself asks.
thread_local int t_depth = 0;
thread_local uint64_t t_endedMs = 0;

} // namespace

ThreadHold::ThreadHold() { ++t_depth; }

ThreadHold::~ThreadHold() {
    if (--t_depth == 0) t_endedMs = HoldClockMs();
}

uint64_t HoldClockMs() {
    using namespace std::chrono;
    // One past the clock's start, so that 0 keeps meaning "never held".
    return static_cast<uint64_t>(
               duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count()) +
           1;
}

bool ThreadHeldNow() { return t_depth > 0; }

uint64_t ThreadHoldEndedMs() { return t_endedMs; }

void NoteThreadHeld() { t_endedMs = HoldClockMs(); }
