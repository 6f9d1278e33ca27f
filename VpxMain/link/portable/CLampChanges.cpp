#include "VpxMain/link/portable/CLampChanges.h"

#include <bit>

void CLampChanges::Reset() {
    for (auto& w : m_waiting) w.store(0);
    m_told.store(false);
}

bool CLampChanges::Put(uint32_t mask, int state) {
    if (!std::has_single_bit(mask) || state < kLampOff || state > kLampBlink) return false;
    m_waiting[std::countr_zero(mask)].store(static_cast<uint8_t>(state + 1));
    // After the store: a window that clears the mark next takes this change too.
    return !m_told.exchange(true);
}

bool CLampChanges::Retell() {
    bool any = false;
    for (const auto& w : m_waiting) any = any || w.load() != 0;
    return any && !m_told.exchange(true);
}

int CLampChanges::Take(CLampState::Change out[kLampMaskBits]) {
    // Cleared before the changes are taken: one put after this is told again.
    m_told.store(false);
    int count = 0;
    for (int bit = 0; bit < kLampMaskBits; ++bit)
        if (const uint8_t w = m_waiting[bit].exchange(0)) out[count++] = {uint32_t{1} << bit, w - 1};
    return count;
}
