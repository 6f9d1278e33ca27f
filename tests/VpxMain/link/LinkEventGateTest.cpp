// The gate of the screen's events for orders the controller gives at will: one event of a kind waits in
// the window's queue however many orders come, the window acts on the latest value when it takes it, and
// events of the link's state pass as they come.
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/portable/CLinkEventGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Step {
    enum Kind { kOffer, kTake } kind;
    uint32_t event;
    intptr_t value;  // offered, or posted with the event taken
    intptr_t expect; // for kOffer: 1 when the event is to be posted, else 0; for kTake: the value acted on
};

constexpr Step Offer(uint32_t event, intptr_t value, bool posted) {
    return {Step::kOffer, event, value, posted ? 1 : 0};
}
constexpr Step Take(uint32_t event, intptr_t posted, intptr_t actedOn) {
    return {Step::kTake, event, posted, actedOn};
}

TEST(LinkEventGate, OneEventOfAKindWaitsAndBringsTheLatestValue) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } const cases[] = {
        {"two languages back and forth",
         {Offer(LINK_EVENT_LANGUAGE, 1, true), Offer(LINK_EVENT_LANGUAGE, 2, false),
          Offer(LINK_EVENT_LANGUAGE, 1, false), Offer(LINK_EVENT_LANGUAGE, 2, false),
          Take(LINK_EVENT_LANGUAGE, 1, 2), Offer(LINK_EVENT_LANGUAGE, 1, true),
          Take(LINK_EVENT_LANGUAGE, 1, 1)}},
        {"an order given while the window handles the last event posts again",
         {Offer(LINK_EVENT_WATCHDOG, 1, true), Take(LINK_EVENT_WATCHDOG, 1, 1),
          Offer(LINK_EVENT_WATCHDOG, 0, true), Offer(LINK_EVENT_WATCHDOG, 1, false),
          Take(LINK_EVENT_WATCHDOG, 0, 1)}},
        {"kinds wait apart",
         {Offer(LINK_EVENT_WATCHDOG, 1, true), Offer(LINK_EVENT_LANGUAGE, 3, true),
          Offer(LINK_EVENT_WATCHDOG, 0, false), Take(LINK_EVENT_LANGUAGE, 3, 3),
          Take(LINK_EVENT_WATCHDOG, 1, 0)}},
        {"a post that failed opens the way",
         {Offer(LINK_EVENT_LANGUAGE, 4, true), Take(LINK_EVENT_LANGUAGE, 4, 4),
          Offer(LINK_EVENT_LANGUAGE, 4, true)}},
        {"a kind the link never offered brings the value posted",
         {Take(LINK_EVENT_LANGUAGE, 9, 9), Offer(LINK_EVENT_LANGUAGE, 2, true),
          Take(LINK_EVENT_LANGUAGE, 9, 2)}},
        {"events of the link's state are never held and keep their values",
         {Offer(LINK_EVENT_LINK_STATE, 1, true), Offer(LINK_EVENT_LINK_STATE, 0x1005, true),
          Take(LINK_EVENT_LINK_STATE, 1, 1), Offer(LINK_EVENT_LAMPS, 0, true),
          Offer(LINK_EVENT_LAMPS, 0, true)}},
    };
    for (const Case& c : cases) {
        CLinkEventGate gate;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.kind == Step::kOffer)
                EXPECT_EQ(gate.Offer(s.event, s.value) ? 1 : 0, s.expect) << c.name << ", step " << i + 1;
            else
                EXPECT_EQ(gate.Take(s.event, s.value), s.expect) << c.name << ", step " << i + 1;
        }
    }
}

TEST(LinkEventGate, ResetAtLinkStartForgetsWhatWaited) {
    CLinkEventGate gate;
    ASSERT_TRUE(gate.Offer(LINK_EVENT_LANGUAGE, 2));
    gate.Reset();
    EXPECT_TRUE(gate.Offer(LINK_EVENT_LANGUAGE, 5));
    gate.Reset();
    EXPECT_EQ(gate.Take(LINK_EVENT_LANGUAGE, 7), 7);
}

// The link's thread offering orders back and forth while the window's thread takes what was posted: never
// two events in the queue, and once the window has taken all, it acted on the last order. Many short rounds,
// so that orders often meet a taking halfway.
TEST(LinkEventGate, OrdersRacingTheWindowNeverLoseTheLastValue) {
    CLinkEventGate gate;
    std::atomic<int> queued{0};
    std::atomic<bool> taking{false};
    std::atomic<bool> done{false};
    std::atomic<intptr_t> actedOn{-1};
    std::thread window([&] {
        while (!done) {
            if (queued == 0) continue;
            taking = true;
            --queued; // out of the queue, then taken, as the window does
            actedOn = gate.Take(LINK_EVENT_LANGUAGE, -1);
            taking = false;
        }
    });
    int most = 0;
    int lost = 0;
    for (intptr_t round = 0; round < 20000; ++round) {
        const intptr_t last = 100 + round;
        for (intptr_t language : {intptr_t{1}, intptr_t{2}, intptr_t{1}, intptr_t{2}, last})
            if (gate.Offer(LINK_EVENT_LANGUAGE, language)) most = std::max(most, ++queued);
        while (queued > 0 || taking) {
        }
        lost += actedOn != last;
    }
    done = true;
    window.join();
    EXPECT_LE(most, 1);
    EXPECT_EQ(lost, 0) << "rounds whose last order the window never acted on";
}

} // namespace
