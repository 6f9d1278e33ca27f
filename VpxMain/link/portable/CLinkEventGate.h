// The screen's events for orders that the controller may give at will and as fast as it likes (the
// language, the watchdog's start and stop) wait in the layout window's queue at most once per kind: the
// gate keeps the kind's latest value, posts an event only when none of the kind waits, and the window acts
// on the latest value when it takes the event. Loading a language file takes the layout window tens of
// milliseconds; posted one per order, the events of a controller alternating two languages would fill its
// queue without end: memory of the Wine server under Wine; on Windows, past 10000 posted messages, every
// later post to the thread fails, the screen commands' among them. The screen thus skips values that a
// later order replaced before it got to them, and always ends in the last one. Each kind keeps the rule of
// CPostCoalescer (its latest value, one event in flight, taken on the screen thread).
#pragma once
#include "VpxMain/link/portable/CPostCoalescer.h"

#include <cstdint>

class CLinkEventGate {
public:
    // Link start: nothing waits.
    void Reset();
    // Link thread 2, for each event: true when it is to be posted. The value of an order's event becomes
    // the kind's latest, and the event is posted only when none of its kind waits.
    bool Offer(uint32_t event, intptr_t value);
    // The layout window took the event from its queue (to handle it or to drop it), or the link gave it up
    // (its window gone): the value to act on (the kind's latest not yet taken for an order's event, else
    // the value posted). The next order of the kind posts an event again.
    intptr_t Take(uint32_t event, intptr_t posted);

private:
    // Null for events that are not gated.
    CPostCoalescer* KindOf(uint32_t event);

    CPostCoalescer m_language{1};
    CPostCoalescer m_watchdog{1};
};
