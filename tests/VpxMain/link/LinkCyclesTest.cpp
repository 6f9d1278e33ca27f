// Link thread 1's receive cycles among its key packets, run as the thread runs them: it sleeps until the
// next duty (late by a random wake-up delay), a lamp stream keeps a receive cycle wanted all the time, and
// the keys change as each case says. Checked on the timeline a controller sees: receive cycles and key
// packets each at least 20 ms apart and at least 10 ms from one another, a receive cycle never later than
// its 20 ms pace (and the thread's wake-up) however the keys change, and a key packet held back for about
// a key slot at most.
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
    uint64_t worstKeyDelay = 0;     // from a packet's due time to its send
    uint64_t worstReceiveDelay = 0; // from 20 ms after the last receive cycle to the next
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
        if (cycles.ReceiveDue(now)) {
            // From when it could first run at the 20 ms pace to when it ran.
            if (!t.receives.empty())
                t.worstReceiveDelay = std::max(t.worstReceiveDelay, now - (t.receives.back() + 20 * kMs));
            cycles.ReceiveRan(now, true);
            t.receives.push_back(now);
        }
        if (now >= cycles.KeyFrom(true, keyDue()) && now >= keyDue()) {
            t.worstKeyDelay = std::max(t.worstKeyDelay, now - keyDue());
            lastKey = now;
            cycles.KeySent(now);
            t.keys.push_back(now);
            if (nextChange <= now) nextChange += keyChangeEveryMs * kMs;
        }
        uint64_t wake = std::min(std::max(keyDue(), cycles.KeyFrom(true, keyDue())), cycles.ReceiveFrom());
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
            // A receive cycle waits for no key packet (a key sent just before it may move it by the slack),
            // and a key packet waits at most about a key slot for a receive cycle.
            EXPECT_LE(t.worstReceiveDelay, kReceiveSlackUs + 2 * c.maxLateUs);
            EXPECT_LE(t.worstKeyDelay, 20 * kMs + 2 * c.maxLateUs);
            EXPECT_GE(t.receives.size(), 3000u / 25);
        }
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
