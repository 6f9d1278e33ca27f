#include "VpxMain/link/portable/CKeyPacketTimer.h"

#include <algorithm>
#include <cstring>

void CKeyPacketTimer::Reset(uint64_t now) {
    std::memset(m_sent, 0, sizeof m_sent);
    m_holding = false;
    m_lastSent = now;
    m_slots = false;
}

bool CKeyPacketTimer::SlotDue(uint64_t now, bool wanted) {
    if (!wanted) {
        m_slots = false;
        return false;
    }
    if (m_slots && now < m_nextSlot) return false;
    const uint64_t missed = m_slots ? (now - m_nextSlot) / kKeySlotUs : 0;
    // A late slot (the thread was held up) stands for every slot that passed: the cadence keeps its grid.
    m_nextSlot = m_slots ? m_nextSlot + (1 + missed) * kKeySlotUs : now + kKeySlotUs;
    m_slots = true;
    return true;
}

bool CKeyPacketTimer::Decide(uint64_t now, const uint8_t current[kKeyStateSize], uint8_t out[kKeyStateSize]) {
    bool changed = std::memcmp(current, m_sent, kKeyStateSize) != 0;
    if (now - m_lastSent < kKeyPacketGapUs) {
        // The latest state that differs from the last packet waits for the mark.
        if (changed) {
            std::memcpy(m_held, current, kKeyStateSize);
            m_holding = true;
        }
        return false;
    }
    const uint8_t* send = nullptr;
    if (changed)
        send = current;
    else if (m_holding && std::memcmp(m_held, m_sent, kKeyStateSize) != 0)
        send = m_held; // a tap that ended before the mark
    else if (now - m_lastSent >= kKeyPacketPeriodUs)
        send = current;
    if (!send) {
        m_holding = false;
        return false;
    }
    std::memcpy(out, send, kKeyStateSize);
    std::memcpy(m_sent, send, kKeyStateSize);
    m_lastSent = now;
    // After a tap's packet the state of now differs again: it goes out at the next mark.
    m_holding = send != current;
    if (m_holding) std::memcpy(m_held, current, kKeyStateSize);
    return true;
}

void CKeyPacketTimer::DropHeldKeys() {
    if (!m_holding) return;
    std::memset(m_held, 0, 8);
    m_holding = std::memcmp(m_held, m_sent, kKeyStateSize) != 0;
}

uint64_t CKeyPacketTimer::NextDue() const {
    uint64_t due = m_lastSent + (m_holding ? kKeyPacketGapUs : kKeyPacketPeriodUs);
    return m_slots ? std::min(due, m_nextSlot) : due;
}
