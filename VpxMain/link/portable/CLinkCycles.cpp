#include "VpxMain/link/portable/CLinkCycles.h"

#include <algorithm>

void CLinkCycles::KeySent(uint64_t at) {
    m_lastKey = m_haveKey ? std::max(m_lastKey, at) : at;
    m_haveKey = true;
}

uint64_t CLinkCycles::KeyFrom(bool receiveWaiting, uint64_t keyDue) const {
    const uint64_t from = m_haveReceive ? m_lastReceive + kLinkCycleUs : 0;
    // A key that gave way once does not give way again.
    if (!receiveWaiting || (m_haveReceive && keyDue <= m_lastReceive)) return from;
    // A key packet at t moves the waiting receive cycle to t + 10 ms at the soonest. Judged at the time
    // the key is due, not when the thread got round to it: a late wake-up moves the cycle by its lateness
    // only, and never sends the key to the back.
    if (std::max(keyDue, from) + kLinkCycleUs <= ReceiveFrom() + kReceiveSlackUs) return from;
    return kNotYet;
}

uint64_t CLinkCycles::ReceiveFrom() const {
    const uint64_t earliest = m_haveReceive ? m_lastReceive + kReceiveCycleUs : 0;
    return m_haveKey ? std::max(earliest, m_lastKey + kLinkCycleUs) : earliest;
}

void CLinkCycles::ReceiveRan(uint64_t at, bool took) {
    if (!took) return;
    m_lastReceive = m_haveReceive ? std::max(m_lastReceive, at) : at;
    m_haveReceive = true;
}
