#include "VpxMain/link/portable/CLinkEventGate.h"

#include "VpxMain/base/portable/LinkEvents.h"

void CLinkEventGate::Reset() {
    m_language.Reset();
    m_watchdog.Reset();
}

CPostCoalescer* CLinkEventGate::KindOf(uint32_t event) {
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

bool CLinkEventGate::Offer(uint32_t event, intptr_t value) {
    CPostCoalescer* kind = KindOf(event);
    return !kind || kind->Put(0, value);
}

intptr_t CLinkEventGate::Take(uint32_t event, intptr_t posted) {
    CPostCoalescer* kind = KindOf(event);
    return kind ? kind->TakeKey(0, posted) : posted;
}
