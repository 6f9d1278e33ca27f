#include "VpxMain/link/portable/CLinkEventGate.h"

#include "VpxMain/base/portable/LinkEvents.h"

void CLinkEventGate::Reset() {
    m_language = kNothing;
    m_watchdog = kNothing;
}

std::atomic<intptr_t>* CLinkEventGate::Slot(uint32_t event) {
    switch (event) {
    case LINK_EVENT_LANGUAGE:
        return &m_language;
    case LINK_EVENT_WATCHDOG:
        return &m_watchdog;
    default:
        // Other events change with the link's state, not with a repeatable order, or carry a token.
        return nullptr;
    }
}

bool CLinkEventGate::Admit(uint32_t event, intptr_t value) {
    std::atomic<intptr_t>* slot = Slot(event);
    return !slot || slot->exchange(value) != value;
}

void CLinkEventGate::Taken(uint32_t event, intptr_t value) {
    std::atomic<intptr_t>* slot = Slot(event);
    if (!slot) return;
    // Only the last one posted frees the way: an older event taken while a newer one waits leaves it be.
    intptr_t expected = value;
    slot->compare_exchange_strong(expected, kNothing);
}
