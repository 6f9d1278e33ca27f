// Where link thread 1 puts its receive cycles among its key packets. The thread sleeps until a datagram,
// a key change or a duty comes, yet the controller may count on the pace of a 10 ms cycle that runs a key
// slot and a lamp slot by turns and a command receive step every second cycle: so the lamp slot and the
// receive step share one cycle (a receive cycle), receive cycles are at least 20 ms apart, and a key
// packet and a receive cycle are at least 10 ms apart, in either order. Only cycles that took something of
// the controller's count: one that found nothing, or only other hosts' datagrams, is not seen by anyone.
// A receive cycle gives way to a key duty due within 10 ms, for one cycle at most; then the key waits.
// Times are microseconds of a monotonic clock.
#pragma once
#include <cstdint>

inline constexpr uint64_t kLinkCycleUs = 10000;
inline constexpr uint64_t kReceiveCycleUs = 20000;
inline constexpr uint64_t kNoKeyDuty = UINT64_MAX;

class CLinkCycles {
public:
    void Reset() { *this = CLinkCycles{}; }

    // A key packet's send returned at `at`.
    void KeySent(uint64_t at);
    // When a key step may run: a cycle after the last receive cycle.
    uint64_t KeyFrom() const { return m_haveReceive ? m_lastReceive + kLinkCycleUs : 0; }

    // Whether a receive cycle that something waits for runs now. `keyDue`: when the key step next has a
    // duty, or kNoKeyDuty while the key slots are skipped.
    bool ReceiveDue(uint64_t now, uint64_t keyDue);
    // When to look again while something waits for a receive cycle (after ReceiveDue said no).
    uint64_t ReceiveFrom(uint64_t now, uint64_t keyDue) const;
    // The receive cycle ran: it ended at `at`, having taken something of the controller's or not.
    void ReceiveRan(uint64_t at, bool took);

private:
    uint64_t Earliest() const;

    bool m_haveKey = false;
    bool m_haveReceive = false;
    uint64_t m_lastKey = 0;
    uint64_t m_lastReceive = 0;
    // Since when a receive cycle could have run but gave way to a key duty.
    bool m_givingWay = false;
    uint64_t m_wayFrom = 0;
};
