// The gate of the screen's events for repeated orders: events alike in a row wait once, every change of
// value is posted in order, and an event taken (or not posted) opens the way again.
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/portable/CLinkEventGate.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Step {
    enum Kind { kPost, kTake } kind;
    uint32_t event;
    intptr_t value;
    bool posted; // for kPost: whether the gate lets it through
};

constexpr Step Post(uint32_t event, intptr_t value, bool posted) {
    return {Step::kPost, event, value, posted};
}
constexpr Step Take(uint32_t event, intptr_t value) { return {Step::kTake, event, value, false}; }

TEST(LinkEventGate, RepeatedOrdersWaitOnceAndChangesAlwaysPass) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } const cases[] = {
        {"one language ordered again and again",
         {Post(LINK_EVENT_LANGUAGE, 1, true), Post(LINK_EVENT_LANGUAGE, 1, false),
          Post(LINK_EVENT_LANGUAGE, 1, false), Take(LINK_EVENT_LANGUAGE, 1),
          Post(LINK_EVENT_LANGUAGE, 1, true)}},
        {"every change is posted, back and forth",
         {Post(LINK_EVENT_LANGUAGE, 1, true), Post(LINK_EVENT_LANGUAGE, 3, true),
          Post(LINK_EVENT_LANGUAGE, 1, true), Post(LINK_EVENT_LANGUAGE, 1, false)}},
        {"an older event taken leaves the newer one waiting",
         {Post(LINK_EVENT_LANGUAGE, 1, true), Post(LINK_EVENT_LANGUAGE, 3, true),
          Take(LINK_EVENT_LANGUAGE, 1), Post(LINK_EVENT_LANGUAGE, 3, false), Take(LINK_EVENT_LANGUAGE, 3),
          Post(LINK_EVENT_LANGUAGE, 3, true)}},
        {"kinds wait apart",
         {Post(LINK_EVENT_WATCHDOG, 1, true), Post(LINK_EVENT_LANGUAGE, 1, true),
          Post(LINK_EVENT_WATCHDOG, 1, false), Post(LINK_EVENT_WATCHDOG, 0, true)}},
        {"events of the link's state are never held",
         {Post(LINK_EVENT_LINK_STATE, 1, true), Post(LINK_EVENT_LINK_STATE, 1, true),
          Post(LINK_EVENT_LAMPS, 0, true), Post(LINK_EVENT_LAMPS, 0, true)}},
    };
    for (const Case& c : cases) {
        CLinkEventGate gate;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.kind == Step::kTake) {
                gate.Taken(s.event, s.value);
                continue;
            }
            EXPECT_EQ(gate.Admit(s.event, s.value), s.posted) << c.name << ", step " << i + 1;
        }
    }
}

TEST(LinkEventGate, ResetAtLinkStartLetsEverythingPass) {
    CLinkEventGate gate;
    ASSERT_TRUE(gate.Admit(LINK_EVENT_LANGUAGE, 2));
    gate.Reset();
    EXPECT_TRUE(gate.Admit(LINK_EVENT_LANGUAGE, 2));
}

} // namespace
