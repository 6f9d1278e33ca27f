// The rule by which the link hands the screen thread values of which only the latest counts: each key
// keeps its latest value not yet taken, at most one wake is in flight at a time, and the screen thread,
// woken, takes every value waiting. What waits stays bounded (one value a key), the screen's queue holds
// one wake however fast the values change, and the screen ends in the last value of each key.
//
// The lamp changes (a key per lamp mask, one wake for all) and the link events of orders the controller
// may repeat at will (one per kind) keep this rule; a wake that the screen's queue refuses stays in flight
// and is owed (COwedPosts), so that no value is ever left untold.
#pragma once
#include <atomic>
#include <cstdint>

class CPostCoalescer {
public:
    static constexpr int kMaxKeys = 32;
    // No value waits.
    static constexpr intptr_t kNone = INTPTR_MIN;

    struct Entry {
        int key;
        intptr_t value;
    };

    // Keys 0 .. keys - 1 (at most kMaxKeys).
    explicit CPostCoalescer(int keys);

    // Link start: nothing waits, no wake is in flight.
    void Reset();
    // Any thread: the key's latest value (a key out of range, or kNone, is no value and wakes nothing). True
    // when the caller is to post the wake: none is in flight. The wake is in flight until the screen takes.
    bool Put(int key, intptr_t value);
    // The screen thread, woken: the wake ends, then each key's waiting value is taken once, lowest key
    // first. The count taken.
    int Take(Entry out[kMaxKeys]);
    // The screen thread, for an event that carries a value of the key: the wake ends; the key's waiting
    // value, taken; with none waiting the value last taken (a wake posted while an earlier taking read the
    // value it carries is not older than that value), or `otherwise` when none was ever taken.
    intptr_t TakeKey(int key, intptr_t otherwise);

private:
    int m_keys;
    std::atomic<intptr_t> m_latest[kMaxKeys];
    std::atomic<intptr_t> m_lastTaken[kMaxKeys];
    std::atomic<bool> m_inFlight;
};
