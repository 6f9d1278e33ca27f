#include "VpxMain/link/portable/CPostCoalescer.h"

CPostCoalescer::CPostCoalescer(int keys) : m_keys(keys < 0 ? 0 : keys > kMaxKeys ? kMaxKeys : keys) {
    Reset();
}

void CPostCoalescer::Reset() {
    for (auto& latest : m_latest) latest.store(kNone);
    for (auto& taken : m_lastTaken) taken.store(kNone);
    m_inFlight.store(false);
}

// The value is stored before the wake is looked at, and the wake ended before the values are read: a value
// that finds a wake in flight is read by the taking of that wake, never lost between them.
bool CPostCoalescer::Put(int key, intptr_t value) {
    if (key < 0 || key >= m_keys || value == kNone) return false;
    m_latest[key].store(value);
    return !m_inFlight.exchange(true);
}

int CPostCoalescer::Take(Entry out[kMaxKeys]) {
    m_inFlight.store(false);
    int count = 0;
    for (int key = 0; key < m_keys; ++key)
        if (const intptr_t value = m_latest[key].exchange(kNone); value != kNone) out[count++] = {key, value};
    return count;
}

intptr_t CPostCoalescer::TakeKey(int key, intptr_t otherwise) {
    m_inFlight.store(false);
    if (key < 0 || key >= m_keys) return otherwise;
    if (const intptr_t value = m_latest[key].exchange(kNone); value != kNone) {
        m_lastTaken[key].store(value);
        return value;
    }
    const intptr_t last = m_lastTaken[key].load();
    return last == kNone ? otherwise : last;
}
