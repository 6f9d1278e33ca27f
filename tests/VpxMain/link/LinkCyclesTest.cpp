// Link thread 1's receive cycles among its key packets, run as the thread runs them: it sleeps until the
// next duty (late by a random wake-up delay), a lamp stream keeps a receive cycle wanted all the time, and
// the keys change as each case says. Checked on the timeline a controller sees: receive cycles and key
// packets each at least 20 ms apart and at least 10 ms from one another, and neither held back for long.
#include "VpxMain/link/portable/CLinkCycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr uint64_t kMs = 1000;

struct Timeline {
    std::vector<uint64_t> receives;
    std::vector<uint64_t> keys;
    uint64_t worstKeyDelay = 0; // from a packet's due time to its send
};

// keyChangeEveryMs: 0 for keys at rest (a packet every 80 ms), else a change that often.
Timeline RunThread(uint64_t keyChangeEveryMs, uint64_t maxLateUs, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<uint64_t> late(0, maxLateUs);
    CLinkCycles cycles;
    Timeline t;
    uint64_t now = 0, lastKey = 0, nextChange = keyChangeEveryMs ? 3 * kMs : UINT64_MAX;
    // What the key timer says: a change goes out at once but 20 ms after the last packet at the soonest,
    // and a packet goes out every 80 ms anyway.
    auto keyDue = [&] { return std::min(std::max(nextChange, lastKey + 20 * kMs), lastKey + 80 * kMs); };
    while (now < 3000 * kMs) {
        if (cycles.ReceiveDue(now, keyDue())) {
            cycles.ReceiveRan(now, true);
            t.receives.push_back(now);
        }
        if (now >= cycles.KeyFrom() && now >= keyDue()) {
            t.worstKeyDelay = std::max(t.worstKeyDelay, now - keyDue());
            lastKey = now;
            cycles.KeySent(now);
            t.keys.push_back(now);
            if (nextChange <= now) nextChange += keyChangeEveryMs * kMs;
        }
        uint64_t wake = std::min(std::max(keyDue(), cycles.KeyFrom()), cycles.ReceiveFrom(now, keyDue()));
        now = std::max(wake, now + 1) + late(random);
    }
    return t;
}

uint64_t LeastGap(const std::vector<uint64_t>& times) {
    uint64_t least = UINT64_MAX;
    for (size_t i = 1; i < times.size(); ++i) least = std::min(least, times[i] - times[i - 1]);
    return least;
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
        uint64_t keyChangeEveryMs;
        uint64_t maxLateUs;
    } const cases[] = {
        {"keys at rest", 0, 0},
        {"keys at rest, late wake-ups", 0, 3000},
        {"a key change every 20 ms", 20, 0},
        {"a key change every 20 ms, late wake-ups", 20, 3000},
        {"a key change every 33 ms, late wake-ups", 33, 3000},
    };
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const Timeline t = RunThread(c.keyChangeEveryMs, c.maxLateUs, seed);
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            EXPECT_GE(LeastGap(t.receives), 20 * kMs);
            EXPECT_GE(LeastGap(t.keys), 20 * kMs);
            EXPECT_GE(LeastDistance(t.receives, t.keys), 10 * kMs);
            // A key packet waits at most a cycle (and a wake-up) for a receive cycle, and receive cycles
            // keep coming: at least one in every 40 ms on average, however often the keys change.
            EXPECT_LE(t.worstKeyDelay, 10 * kMs + 2 * c.maxLateUs);
            EXPECT_GE(t.receives.size(), 3000u / 40);
        }
    }
}

// With the keys at rest and nothing waiting behind a key duty, a receive cycle runs the moment the last
// one is 20 ms old and the last key packet 10 ms; it gives way to a key packet due within 10 ms for one
// cycle only, and the key then waits a cycle behind it.
TEST(LinkCycles, ReceiveCycleGivesWayToAKeyPacketForOneCycleAtMost) {
    CLinkCycles cycles;
    EXPECT_TRUE(cycles.ReceiveDue(0, kNoKeyDuty));
    cycles.ReceiveRan(0, true);
    EXPECT_EQ(cycles.KeyFrom(), 10 * kMs);
    cycles.KeySent(12 * kMs);
    EXPECT_FALSE(cycles.ReceiveDue(21 * kMs, kNoKeyDuty)); // 9 ms after the key packet
    EXPECT_EQ(cycles.ReceiveFrom(21 * kMs, kNoKeyDuty), 22 * kMs);
    // The next key packet is due at 32 ms: a receive cycle at 22 ms is just clear of it...
    EXPECT_TRUE(cycles.ReceiveDue(22 * kMs, 32 * kMs));
    cycles.ReceiveRan(22 * kMs, true);
    cycles.KeySent(32 * kMs);
    // ...one at 43 ms is not (key due at 50 ms): it gives way until 53 ms, when the key waits instead.
    EXPECT_FALSE(cycles.ReceiveDue(43 * kMs, 50 * kMs));
    EXPECT_EQ(cycles.ReceiveFrom(43 * kMs, 50 * kMs), 50 * kMs);
    EXPECT_FALSE(cycles.ReceiveDue(50 * kMs, 51 * kMs)); // the key did not go out: still due, 1 ms on
    EXPECT_EQ(cycles.ReceiveFrom(50 * kMs, 51 * kMs), 51 * kMs);
    EXPECT_TRUE(cycles.ReceiveDue(53 * kMs, 54 * kMs));
    cycles.ReceiveRan(53 * kMs, true);
    EXPECT_EQ(cycles.KeyFrom(), 63 * kMs);
    // A cycle that took nothing of the controller's is seen by no one and holds nothing back.
    EXPECT_TRUE(cycles.ReceiveDue(80 * kMs, kNoKeyDuty));
    cycles.ReceiveRan(80 * kMs, false);
    EXPECT_EQ(cycles.KeyFrom(), 63 * kMs);
    EXPECT_TRUE(cycles.ReceiveDue(81 * kMs, kNoKeyDuty));
}

} // namespace
