// Where link thread 1 puts its receive cycles among its key packets. The thread sleeps until a datagram,
// a key change or a duty comes, yet the controller may count on the pace of a 10 ms cycle that runs a key
// slot and a lamp slot by turns and a command receive step every second cycle: so the lamp slot and the
// receive step share one cycle (a receive cycle), receive cycles are at least 20 ms apart, and a key
// packet and a receive cycle are at least 10 ms apart, in either order. Only cycles that took something of
// the controller's count: one that found nothing, or only other hosts' datagrams, is not seen by anyone.
// A receive cycle never waits for a key packet, so that the controller's packet is echoed within the
// 20 ms the cycle gives it: while one waits, a key packet goes out only where it leaves that cycle on
// time, and otherwise a cycle after it, whatever waits then: a key change goes out with its key slot, or
// one receive cycle later where a controller packet comes just before the slot, however many come.
// Times are microseconds of a monotonic clock.
#pragma once
#include <cstdint>

inline constexpr uint64_t kLinkCycleUs = 10000;
inline constexpr uint64_t kReceiveCycleUs = 20000;
// How much later a key packet may make a waiting receive cycle: the thread's own wake-up grain.
inline constexpr uint64_t kReceiveSlackUs = 2000;
inline constexpr uint64_t kNotYet = UINT64_MAX;

class CLinkCycles {
public:
    void Reset() { *this = CLinkCycles{}; }

    // A key packet's send returned at `at`.
    void KeySent(uint64_t at);
    // When a key step whose packet is due at `keyDue` may run: a cycle after the last receive cycle.
    // While a receive cycle waits, a key due since before the last receive cycle goes then all the same;
    // a newer one only where its packet, sent when due, leaves the waiting cycle on time, else kNotYet
    // (the receive cycle first).
    uint64_t KeyFrom(bool receiveWaiting, uint64_t keyDue) const;

    // When a receive cycle may run: 20 ms after the last one and a cycle after the last key packet.
    uint64_t ReceiveFrom() const;
    bool ReceiveDue(uint64_t now) const { return now >= ReceiveFrom(); }
    // The receive cycle ran: it ended at `at`, having taken something of the controller's or not.
    void ReceiveRan(uint64_t at, bool took);

private:
    bool m_haveKey = false;
    bool m_haveReceive = false;
    uint64_t m_lastKey = 0;
    uint64_t m_lastReceive = 0;
};
