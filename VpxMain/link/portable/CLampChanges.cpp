#include "VpxMain/link/portable/CLampChanges.h"

#include <bit>

bool CLampChanges::Put(uint32_t mask, int state) {
    if (!std::has_single_bit(mask) || state < kLampOff || state > kLampBlink) return false;
    return m_waiting.Put(std::countr_zero(mask), state);
}

int CLampChanges::Take(CLampState::Change out[kLampMaskBits]) {
    CPostCoalescer::Entry taken[CPostCoalescer::kMaxKeys];
    const int count = m_waiting.Take(taken);
    for (int i = 0; i < count; ++i) out[i] = {uint32_t{1} << taken[i].key, static_cast<int>(taken[i].value)};
    return count;
}
