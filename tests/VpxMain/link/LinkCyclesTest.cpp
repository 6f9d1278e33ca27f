// Link thread 1's receive cycles among its key packets, run as the thread runs them: it sleeps until the
// next duty or a controller packet (late by a random wake-up delay), a lamp stream keeps a receive cycle
// wanted all the time or controller packets come at random, and the keys change as each case says. Checked
// on the timeline a controller sees: receive cycles and key packets each at least 20 ms apart and at least
// 10 ms from one another, a receive cycle never later than its 20 ms pace (and the thread's wake-up)
// however the keys change, a key change on the wire within its bound, and a key packet at least every
// fourth key slot.
#include "VpxMain/link/portable/CKeyPacketTimer.h"
#include "VpxMain/link/portable/CLinkCycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr uint64_t kMs = 1000;
// The longest a key change waits for its packet: the 20 ms after the last packet (its slot), and one
// receive cycle more, where a controller packet comes just before the slot and its cycle runs first.
constexpr uint64_t kKeyChangeBoundUs = kKeyPacketGapUs + kLinkCycleUs;
// The longest a due key packet gives way: a receive cycle that waits, which the packet would move by more
// than the slack (due less than a cycle minus the slack after it), and a cycle after that cycle.
constexpr uint64_t kGiveWayBoundUs = (kLinkCycleUs - kReceiveSlackUs) + kLinkCycleUs;

struct Timeline {
    std::vector<uint64_t> receives;
    std::vector<uint64_t> keys;
    uint64_t worstChangeDelay = 0;  // from a key change to the first key packet that carries it
    uint64_t worstReceiveDelay = 0; // from when a receive cycle could run to when it ran
};

// What comes to the thread: the key changes, and the controller's packets, or a lamp stream that keeps a
// receive cycle wanted all the time.
struct Input {
    std::vector<uint64_t> changes;
    std::vector<uint64_t> packets;
    uint64_t untilUs;
    bool lampStream = false;
};

Timeline RunThread(const Input& in, uint64_t maxLateUs, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint64_t> late(0, maxLateUs);
    const bool lampStream = in.lampStream;
    CLinkCycles cycles;
    Timeline t;
    // A key packet at 0.
    cycles.KeySent(0);
    t.keys.push_back(0);
    size_t change = 0, arrived = 0, taken = 0;
    uint64_t now = 0;
    // What the key timer says: a change goes out at once but 20 ms after the last packet at the soonest,
    // and a packet goes out every 80 ms anyway.
    auto keyDue = [&] {
        const uint64_t periodic = t.keys.back() + kKeyPacketPeriodUs;
        if (change == in.changes.size()) return periodic;
        return std::min(std::max(in.changes[change], t.keys.back() + kKeyPacketGapUs), periodic);
    };
    while (now < in.untilUs) {
        while (arrived < in.packets.size() && in.packets[arrived] <= now) ++arrived;
        bool waiting = lampStream || taken < arrived;
        if (waiting && cycles.ReceiveDue(now)) {
            // From when it could first run, at the 20 ms pace, once its packet came, and a cycle after a
            // key packet sent before that, to when it ran.
            uint64_t could = lampStream ? 0 : in.packets[taken];
            if (!t.receives.empty()) could = std::max(could, t.receives.back() + kReceiveCycleUs);
            const auto keyBefore = std::upper_bound(t.keys.begin(), t.keys.end(), could);
            if (keyBefore != t.keys.begin()) could = std::max(could, *(keyBefore - 1) + kLinkCycleUs);
            t.worstReceiveDelay = std::max(t.worstReceiveDelay, now - std::min(now, could));
            cycles.ReceiveRan(now, true);
            t.receives.push_back(now);
            ++taken;
            waiting = lampStream || taken < arrived;
        }
        if (now >= cycles.KeyFrom(waiting, keyDue()) && now >= keyDue()) {
            for (; change < in.changes.size() && in.changes[change] <= now; ++change)
                t.worstChangeDelay = std::max(t.worstChangeDelay, now - in.changes[change]);
            cycles.KeySent(now);
            t.keys.push_back(now);
        }
        uint64_t wake = std::max(keyDue(), cycles.KeyFrom(waiting, keyDue()));
        if (waiting) wake = std::min(wake, cycles.ReceiveFrom());
        if (!waiting && arrived < in.packets.size()) wake = std::min(wake, in.packets[arrived]);
        now = std::max(wake, now + 1) + late(random);
    }
    return t;
}

// Times from `firstMs` on, `everyMs` apart, or at random with that mean (everyMs 0: none).
std::vector<uint64_t> Times(double firstMs, double everyMs, bool atRandom, std::mt19937& random) {
    std::vector<uint64_t> times;
    std::exponential_distribution<double> gap(everyMs > 0 ? 1.0 / everyMs : 1.0);
    for (double ms = firstMs; everyMs > 0 && ms < 3000; ms += atRandom ? gap(random) : everyMs)
        times.push_back(static_cast<uint64_t>(ms * kMs));
    return times;
}

uint64_t LeastGap(const std::vector<uint64_t>& times) {
    uint64_t least = UINT64_MAX;
    for (size_t i = 1; i < times.size(); ++i) least = std::min(least, times[i] - times[i - 1]);
    return least;
}

uint64_t LongestGap(const std::vector<uint64_t>& times) {
    uint64_t longest = 0;
    for (size_t i = 1; i < times.size(); ++i) longest = std::max(longest, times[i] - times[i - 1]);
    return longest;
}

uint64_t LeastDistance(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    uint64_t least = UINT64_MAX;
    for (uint64_t x : a)
        for (uint64_t y : b) least = std::min(least, x > y ? x - y : y - x);
    return least;
}

TEST(LinkCycles, ReceiveCyclesAndKeyPacketsKeepTheCyclesPaceAndNeitherStarves) {
    struct Case {
        const char* name;
        double keyChangeEveryMs; // 0: keys at rest
        double packetEveryMs;    // 0: a lamp stream, a receive cycle wanted all the time
        bool atRandom;           // changes and packets at random times with that mean
        uint64_t maxLateUs;
    } const cases[] = {
        {"keys at rest", 0, 0, false, 0},
        {"keys at rest, late wake-ups", 0, 0, false, 3000},
        {"a key change every 20 ms", 20, 0, false, 0},
        {"a key change every 20 ms, late wake-ups", 20, 0, false, 3000},
        {"a key change every 33 ms, late wake-ups", 33, 0, false, 3000},
        {"key changes and controller packets at random", 25, 15, true, 0},
        {"key changes and controller packets at random, late wake-ups", 25, 15, true, 3000},
        {"keys at rest, controller packets at random, late wake-ups", 0, 12, true, 3000},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::mt19937 random(seed);
            const Input in{Times(3.3, c.keyChangeEveryMs, c.atRandom, random),
                           Times(1.7, c.packetEveryMs, c.atRandom, random), 3000 * kMs, c.packetEveryMs == 0};
            const Timeline t = RunThread(in, c.maxLateUs, seed);
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            EXPECT_GE(LeastGap(t.receives), kReceiveCycleUs);
            EXPECT_GE(LeastGap(t.keys), kKeyPacketGapUs);
            EXPECT_GE(LeastDistance(t.receives, t.keys), kLinkCycleUs);
            // A receive cycle waits for no key packet (a key sent just before it may move it by the slack).
            EXPECT_LE(t.worstReceiveDelay, kReceiveSlackUs + 2 * c.maxLateUs);
            // A key change is on the wire within its bound, and a key packet leaves at least every fourth
            // key slot, whatever the receive cycles: each may give way to one receive cycle at most (and
            // wait for the thread's wake-ups, its own and the cycle's).
            EXPECT_LE(t.worstChangeDelay, kKeyChangeBoundUs + 2 * c.maxLateUs);
            EXPECT_LE(LongestGap(t.keys), kKeyPacketPeriodUs + kGiveWayBoundUs + 2 * c.maxLateUs);
            if (c.packetEveryMs == 0) {
                EXPECT_GE(t.receives.size(), 3000u / 25);
            }
        }
    }
}

// Replays of the loop from a key packet at 0: a key change just after it waits for its slot, 20 ms after
// the packet, and one receive cycle more where a controller packet comes just before the slot; a change
// due later gives way to a waiting receive cycle only where it would move that cycle by more than the slack.
TEST(LinkCycles, AKeyChangeWaitsForItsSlotAndOneReceiveCycleAtMost) {
    struct Replay {
        const char* name;
        uint64_t changeUs;
        std::vector<uint64_t> packets; // the controller's packets
        uint64_t expectedKeyUs;        // the key packet of the change
    } const replays[] = {
        {"no controller packet: the slot", 500, {}, 20000},
        {"a controller packet a cycle after the key: the slot", 500, {10000}, 20000},
        {"a controller packet just before the slot: a receive cycle more", 500, {19000}, 29000},
        {"a change due as a cycle that it would move by the slack: the change", 27000, {15000, 25000}, 27000},
        {"a change due as a cycle that it would move by more: the cycle first", 30000, {15000, 25000}, 45000},
    };
    for (const Replay& r : replays) {
        SCOPED_TRACE(r.name);
        const Timeline t = RunThread(Input{{r.changeUs}, r.packets, 100 * kMs}, 0, 1);
        ASSERT_GE(t.keys.size(), 2u);
        EXPECT_EQ(t.keys[1], r.expectedKeyUs);
        EXPECT_EQ(t.worstChangeDelay, r.expectedKeyUs - r.changeUs);
    }
}

// The two orders between a key packet and a receive cycle: a cycle after a receive cycle a key packet may
// go; while a receive cycle waits, only where the cycle stays on time, else after it, and then whatever
// waits. A cycle that took nothing of the controller's holds nothing back.
TEST(LinkCycles, AKeyPacketGoesOnlyWhereItLeavesAWaitingReceiveCycleOnTime) {
    CLinkCycles cycles;
    EXPECT_TRUE(cycles.ReceiveDue(0));
    cycles.ReceiveRan(0, true);
    EXPECT_EQ(cycles.KeyFrom(false, 5 * kMs), 10 * kMs);
    // A key due by 10 ms leaves the waiting cycle at 20 ms; one due at 12 ms moves it by the slack only;
    // one due at 13 ms would move it 3 ms, so the cycle goes first; with nothing waiting the key goes.
    EXPECT_EQ(cycles.KeyFrom(true, 5 * kMs), 10 * kMs);
    EXPECT_EQ(cycles.KeyFrom(true, 12 * kMs), 10 * kMs);
    EXPECT_EQ(cycles.KeyFrom(true, 13 * kMs), kNotYet);
    EXPECT_EQ(cycles.KeyFrom(false, 13 * kMs), 10 * kMs);
    cycles.KeySent(13 * kMs);
    EXPECT_FALSE(cycles.ReceiveDue(22 * kMs)); // a packet that comes now waits a cycle behind the key
    EXPECT_EQ(cycles.ReceiveFrom(), 23 * kMs);
    EXPECT_TRUE(cycles.ReceiveDue(23 * kMs));
    cycles.ReceiveRan(23 * kMs, true);
    EXPECT_EQ(cycles.ReceiveFrom(), 43 * kMs);
    EXPECT_EQ(cycles.KeyFrom(true, 30 * kMs), 33 * kMs);
    // A key due since before the last cycle gave way once: it goes a cycle after it, whatever waits.
    EXPECT_EQ(cycles.KeyFrom(true, 36 * kMs), kNotYet);
    EXPECT_EQ(cycles.KeyFrom(true, 20 * kMs), 33 * kMs);
    // A cycle that took nothing of the controller's is seen by no one and holds nothing back.
    cycles.ReceiveRan(45 * kMs, false);
    EXPECT_EQ(cycles.ReceiveFrom(), 43 * kMs);
    EXPECT_EQ(cycles.KeyFrom(false, 46 * kMs), 33 * kMs);
}

} // namespace
