#include "VpxMain/link/portable/CLinkEventGate.h"

#include "VpxMain/base/portable/LinkEvents.h"

void CLinkEventGate::Reset() {
    for (Kind* kind : {&m_language, &m_watchdog}) {
        kind->latest = kNothing;
        kind->waiting = false;
    }
}

CLinkEventGate::Kind* CLinkEventGate::KindOf(uint32_t event) {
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

// The value is stored before the waiting flag is looked at, and the flag cleared before the value is
// read: an order that finds an event waiting is read by the taking of that event, never lost between them.
bool CLinkEventGate::Offer(uint32_t event, intptr_t value) {
    Kind* kind = KindOf(event);
    if (!kind) return true;
    kind->latest = value;
    return !kind->waiting.exchange(true);
}

intptr_t CLinkEventGate::Take(uint32_t event, intptr_t posted) {
    Kind* kind = KindOf(event);
    if (!kind) return posted;
    kind->waiting = false;
    const intptr_t latest = kind->latest;
    return latest == kNothing ? posted : latest;
}
