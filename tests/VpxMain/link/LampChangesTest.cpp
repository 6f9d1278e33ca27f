// The lamp changes that link thread 1 leaves in the link for the lamp window: the window is told once for
// what waits, each mask brings its latest state once, a telling stays in flight until the window takes
// (one the queue refused is owed, not told again), and with the two threads racing no change is ever left
// untold.
#include "VpxMain/link/portable/CLampChanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Step {
    enum Kind { kPut, kTake } kind;
    uint32_t mask = 0;
    int state = 0;
    bool tell = false;                       // kPut: the window is to be told
    std::vector<CLampState::Change> taken{}; // kTake
};

Step Put(uint32_t mask, int state, bool tell) { return {Step::kPut, mask, state, tell}; }
Step Take(std::vector<CLampState::Change> taken) { return {Step::kTake, 0, 0, false, std::move(taken)}; }

std::string Text(const std::vector<CLampState::Change>& changes) {
    std::string text;
    for (const auto& c : changes) text += std::to_string(c.mask) + ":" + std::to_string(c.state) + " ";
    return text;
}

TEST(LampChanges, TheWindowIsToldOnceAndTakesEachMasksLatestState) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } const cases[] = {
        {"changes before the window takes them: told once, the latest state of each mask",
         {Put(0x2000, kLampOn, true), Put(0x4000, kLampBlink, false), Put(0x2000, kLampOff, false),
          Take({{0x2000, kLampOff}, {0x4000, kLampBlink}}), Take({})}},
        {"a change after the window took the last is told again",
         {Put(0x1, kLampOn, true), Take({{0x1, kLampOn}}), Put(0x1, kLampBlink, true),
          Take({{0x1, kLampBlink}})}},
        {"masks of no single bit and states that are no change wait for nothing",
         {Put(0, kLampOn, false), Put(0x3, kLampOn, false), Put(0x8, kLampTick, false), Put(0x8, 7, false),
          Take({})}},
        {"a telling in flight (posted or owed) tells no more until the window takes; then a change tells",
         {Put(0x10, kLampOn, true), Put(0x20, kLampOn, false), Put(0x10, kLampBlink, false),
          Take({{0x10, kLampBlink}, {0x20, kLampOn}}), Take({}), Put(0x20, kLampOff, true)}},
    };
    for (const Case& c : cases) {
        CLampChanges changes;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
            if (s.kind == Step::kPut) {
                EXPECT_EQ(changes.Put(s.mask, s.state), s.tell) << where;
            } else {
                CLampState::Change out[kLampMaskBits];
                EXPECT_EQ(Text({out, out + changes.Take(out)}), Text(s.taken)) << where;
            }
        }
    }
}

// Link thread 1 puts while the window takes whenever it was told (a message per telling, as the window's
// queue would hold them): once both are done, the window has every mask's last state.
TEST(LampChanges, RacingTheWindowLeavesNoChangeUntold) {
    constexpr int kMasks = 16, kPuts = 200000;
    CLampChanges changes;
    int last[kMasks] = {};
    int shown[kMasks] = {};
    std::atomic<int> messages{0};
    std::atomic<bool> done{false};
    std::thread window([&] {
        while (!done || messages > 0) {
            if (messages == 0) {
                std::this_thread::yield();
                continue;
            }
            --messages;
            CLampState::Change out[kLampMaskBits];
            for (int i = 0, n = changes.Take(out); i < n; ++i)
                shown[std::countr_zero(out[i].mask)] = out[i].state;
        }
    });
    std::mt19937 random(7);
    for (int i = 0; i < kPuts; ++i) {
        const int bit = static_cast<int>(random() % kMasks), state = static_cast<int>(random() % 3);
        last[bit] = state;
        if (changes.Put(uint32_t{1} << bit, state)) ++messages;
    }
    done = true;
    window.join();
    for (int bit = 0; bit < kMasks; ++bit) EXPECT_EQ(shown[bit], last[bit]) << "mask bit " << bit;
}

} // namespace
