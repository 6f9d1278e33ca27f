/*
 * Decides which buzzer orders play and passes them from the dispatcher to a single bell thread.
 * Decide settles the repeat state first, Hand then leaves the pattern in one atomic word, and the
 * thread loops over TakeNext and AfterPlay.
 */
#include "VpxMain/link/portable/CBellControl.h"

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}

size_t BellSteps(int pattern, int regInst, int alarm, int error, BeepStep out[21]) {
    size_t n = 0;
    switch (pattern) {
    case 0:
        if (regInst != 1) break;
        out[n++] = {100, 25};
        out[n++] = {50, 1};
        break;
    case 2:
        if (alarm != 1) break;
        for (int i = 0; i < 20; ++i) out[n++] = {60, 40};
        // The 21st step, which fills the array.
        out[n++] = {0, 1};
        break;
    case 3:
        if (error != 1) break;
        out[n++] = {1000, 1};
        break;
    default:
        break;
    }
    return n;
}

void CBellControl::Reset() {
    m_thread.store(0);
    m_pattern.store(-1, kRelaxed);
    m_repeat.store(0, kRelaxed);
}

CBellControl::Order CBellControl::Decide(int p) {
    // Checked before the repeat state is touched, so a duplicate order changes nothing.
    if (Running() && Pattern() == p) return kIgnore;
    int repeat = m_repeat.load(kRelaxed);
    if (repeat == 0) {
        if (p == 4) m_repeat.store(1, kRelaxed);
    } else {
        if (p == 4) return kIgnore;
        // 2 marks a repetition interrupted by another pattern; 5 ends it.
        m_repeat.store(p == 5 ? 0 : 2, kRelaxed);
    }
    if (p == 5) return kIgnore;
    return kStart;
}

bool CBellControl::Hand(int p) {
    // Pattern 3 gives 0x303; the exchange overwrites any pattern still waiting.
    const int waiting = kRuns | kHasNext | (p & 0xFF);
    const bool runs = (m_thread.exchange(waiting) & kRuns) != 0;
    // A thread that runs goes on with what it plays; the pattern waits. A thread started for it plays it.
    if (!runs) m_pattern.store(p, kRelaxed);
    return runs;
}

bool CBellControl::TakeNext(int& p) {
    int state = m_thread.load();
    for (;;) {
        const int next = (state & kHasNext) ? kRuns : 0;
        // If Hand stores a pattern in between, the exchange fails, reloads the state and the loop
        // takes that pattern instead of ending.
        if (m_thread.compare_exchange_weak(state, next)) break;
    }
    if (!(state & kHasNext)) return false;
    p = state & 0xFF;
    m_pattern.store(p, kRelaxed);
    return true;
}

bool CBellControl::AfterPlay() {
    int expected = 2;
    // Compare and exchange, so that a 0 set meanwhile by pattern 5 is not turned back into 1.
    if (m_repeat.compare_exchange_strong(expected, 1, kRelaxed)) m_pattern.store(4, kRelaxed);
    return Repeating();
}
