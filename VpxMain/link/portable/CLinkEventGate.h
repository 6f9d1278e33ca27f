// The screen's events for orders that the controller may repeat at will (the language, the watchdog)
// wait in the layout window's queue at most once in a row: such an event is not posted again while the
// last one of its kind, with the same value, still waits there. Repeated faster than the screen handles
// them (loading a language file takes the layout window tens of milliseconds), they would otherwise
// fill its queue without end: memory of the Wine server under Wine; on Windows, past 10000 posted
// messages, every later post to the thread fails, the screen commands' among them. Events alike in a row
// have the effect of one, and an event with another value is always posted, so that the screen sees
// every change in the order of the orders.
#pragma once
#include <atomic>
#include <cstdint>

class CLinkEventGate {
public:
    CLinkEventGate() { Reset(); }

    // Link start: nothing waits.
    void Reset();
    // Link thread 2, before posting: true when the event is to be posted; it then waits until Taken.
    bool Admit(uint32_t event, intptr_t value);
    // The layout window took the event from its queue, or it could not be posted: the next one alike is
    // posted again.
    void Taken(uint32_t event, intptr_t value);

private:
    static constexpr intptr_t kNothing = INTPTR_MIN;
    // The value of the last event posted of the kind while it waits, else kNothing; null for events
    // that are not gated.
    std::atomic<intptr_t>* Slot(uint32_t event);

    std::atomic<intptr_t> m_language;
    std::atomic<intptr_t> m_watchdog;
};
