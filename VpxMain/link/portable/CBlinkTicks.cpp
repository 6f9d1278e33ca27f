#include "VpxMain/link/portable/CBlinkTicks.h"

#include <algorithm>

void CBlinkTicks::Arm(uint32_t mask, uint32_t periodMs, uint64_t nowMs) {
    if (!mask) return;
    if (Blink* blink = Find(mask))
        *blink = {mask, periodMs, nowMs};
    else
        m_armed.push_back({mask, periodMs, nowMs});
}

void CBlinkTicks::Disarm(uint32_t mask) {
    m_armed.erase(
        std::remove_if(m_armed.begin(), m_armed.end(), [&](const Blink& b) { return b.mask == mask; }),
        m_armed.end());
}

bool CBlinkTicks::IsArmed(uint32_t mask) const {
    return std::any_of(m_armed.begin(), m_armed.end(), [&](const Blink& b) { return b.mask == mask; });
}

bool CBlinkTicks::Tick(uint32_t mask, uint64_t nowMs) {
    Blink* blink = Find(mask);
    if (!blink) return false;
    const uint64_t tolerance = Tolerance(blink->periodMs);
    const uint64_t due = blink->changedMs + blink->periodMs;
    if (nowMs + tolerance < due) return false;
    // On the period's schedule, but never more than the tolerance behind the tick that acted.
    blink->changedMs = std::max(due, nowMs - std::min(nowMs, tolerance));
    return true;
}

CBlinkTicks::Blink* CBlinkTicks::Find(uint32_t mask) {
    auto it = std::find_if(m_armed.begin(), m_armed.end(), [&](const Blink& b) { return b.mask == mask; });
    return it == m_armed.end() ? nullptr : &*it;
}
