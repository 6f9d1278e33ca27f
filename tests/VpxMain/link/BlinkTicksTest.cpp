// The lamp window's blink ticks judged by the clock: the timer's own ticks all act, late, jittered or
// slow, and ticks that another program posts between them act never before the lamp's period has passed,
// so that they neither hold a lamp lit or dark nor make it blink faster.
#include "VpxMain/link/portable/CBlinkTicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kPeriod = 1000;
constexpr uint32_t kLamp = 0x2000;
constexpr uint32_t kOther = 0x4000;

struct Step {
    enum Kind { kArm, kDisarm, kTick } kind;
    uint32_t mask;
    uint64_t at = 0;
    bool acts = false; // kTick
};
Step Arm(uint32_t mask, uint64_t at) { return {Step::kArm, mask, at}; }
Step Disarm(uint32_t mask) { return {Step::kDisarm, mask}; }
Step Tick(uint32_t mask, uint64_t at, bool acts) { return {Step::kTick, mask, at, acts}; }

TEST(BlinkTicks, ATickActsOnlyOnceTheLampsPeriodHasPassedSinceItsLastChange) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } const cases[] = {
        {"the timer's own ticks, on time",
         {Arm(kLamp, 0), Tick(kLamp, 1000, true), Tick(kLamp, 2000, true), Tick(kLamp, 3000, true)}},
        {"a tick soon after the blink's start or after a change does nothing",
         {Arm(kLamp, 0), Tick(kLamp, 1, false), Tick(kLamp, 749, false), Tick(kLamp, 1000, true),
          Tick(kLamp, 1001, false), Tick(kLamp, 1500, false), Tick(kLamp, 2000, true)}},
        {"a tick may come a quarter period early: the timer is coarse",
         {Arm(kLamp, 0), Tick(kLamp, 750, true), Tick(kLamp, 1749, false), Tick(kLamp, 1750, true)}},
        {"a tick handled late and the next on time both act",
         {Arm(kLamp, 0), Tick(kLamp, 1000, true), Tick(kLamp, 2400, true), Tick(kLamp, 3000, true),
          Tick(kLamp, 4000, true)}},
        {"after a long stall one tick acts, and the phase restarts from it",
         {Arm(kLamp, 0), Tick(kLamp, 5000, true), Tick(kLamp, 5001, false), Tick(kLamp, 5400, false),
          Tick(kLamp, 6000, true)}},
        {"a tick of a mask not armed, or disarmed, does nothing",
         {Tick(kLamp, 5000, false), Arm(kOther, 0), Tick(kLamp, 5000, false), Tick(kOther, 5000, true),
          Disarm(kOther), Tick(kOther, 9000, false), Arm(0, 0), Tick(0, 9000, false)}},
        {"arming again restarts the phase",
         {Arm(kLamp, 0), Tick(kLamp, 1000, true), Arm(kLamp, 1200), Tick(kLamp, 1900, false),
          Tick(kLamp, 2200, true)}},
        {"each mask keeps its own phase",
         {Arm(kLamp, 0), Arm(kOther, 500), Tick(kLamp, 1000, true), Tick(kOther, 1000, false),
          Tick(kOther, 1500, true), Tick(kLamp, 1500, false)}},
    };
    for (const Case& c : cases) {
        CBlinkTicks ticks;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.kind == Step::kArm) ticks.Arm(s.mask, kPeriod, s.at);
            if (s.kind == Step::kDisarm) ticks.Disarm(s.mask);
            if (s.kind == Step::kTick) {
                EXPECT_EQ(ticks.Tick(s.mask, s.at), s.acts)
                    << c.name << ", step " << i << " (tick at " << s.at << ")";
            }
        }
    }
}

// A timer that runs slow by a little each period (the system rounds each period up to its tick) for an
// hour: its own ticks all act, and a stranger's tick posted just after each of them never does.
TEST(BlinkTicks, ASlowTimersTicksAllActAndTicksRightAfterThemNone) {
    for (const uint64_t slowBy : {0, 1, 16, 40}) {
        CBlinkTicks ticks;
        ticks.Arm(kLamp, kPeriod, 0);
        int ownActed = 0, strangersActed = 0;
        constexpr int kTicks = 3600;
        for (uint64_t n = 1; n <= kTicks; ++n) {
            const uint64_t at = n * (kPeriod + slowBy);
            ownActed += ticks.Tick(kLamp, at);
            strangersActed += ticks.Tick(kLamp, at + 1);
            strangersActed += ticks.Tick(kLamp, at + kPeriod / 2 - 1);
        }
        EXPECT_EQ(ownActed, kTicks) << "slow by " << slowBy << " ms a period";
        EXPECT_EQ(strangersActed, 0) << "slow by " << slowBy << " ms a period";
    }
}

// Another program posts a tick every millisecond: the lamp still toggles once a period, on the period's
// schedule.
TEST(BlinkTicks, AFloodOfTicksTogglesTheLampOnceAPeriod) {
    CBlinkTicks ticks;
    ticks.Arm(kLamp, kPeriod, 0);
    std::vector<uint64_t> acted;
    for (uint64_t at = 0; at <= 5000; ++at)
        if (ticks.Tick(kLamp, at)) acted.push_back(at);
    EXPECT_EQ(acted, (std::vector<uint64_t>{750, 1750, 2750, 3750, 4750}));
}

} // namespace
