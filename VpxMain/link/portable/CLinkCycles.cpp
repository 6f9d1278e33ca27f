#include "VpxMain/link/portable/CLinkCycles.h"

#include <algorithm>

void CLinkCycles::KeySent(uint64_t at) {
    m_lastKey = m_haveKey ? std::max(m_lastKey, at) : at;
    m_haveKey = true;
}

uint64_t CLinkCycles::Earliest() const {
    uint64_t earliest = m_haveReceive ? m_lastReceive + kReceiveCycleUs : 0;
    return m_haveKey ? std::max(earliest, m_lastKey + kLinkCycleUs) : earliest;
}

bool CLinkCycles::ReceiveDue(uint64_t now, uint64_t keyDue) {
    if (now < Earliest()) return false;
    // Run now unless that would put the key duty's packet closer than a cycle behind it.
    if (keyDue >= kLinkCycleUs && now <= keyDue - kLinkCycleUs) return true;
    if (!m_givingWay) {
        m_givingWay = true;
        m_wayFrom = now;
    }
    return now >= m_wayFrom + kLinkCycleUs;
}

uint64_t CLinkCycles::ReceiveFrom(uint64_t now, uint64_t keyDue) const {
    const uint64_t earliest = Earliest();
    if (now < earliest) return earliest;
    if (!m_givingWay) return now;
    // The key duty comes first (the caller wakes for it); else the cycle given way ends.
    return std::max(now, std::min(keyDue, m_wayFrom + kLinkCycleUs));
}

void CLinkCycles::ReceiveRan(uint64_t at, bool took) {
    m_givingWay = false;
    if (!took) return;
    m_lastReceive = m_haveReceive ? std::max(m_lastReceive, at) : at;
    m_haveReceive = true;
}
