// The keys that answer the question about a program that does not respond: which are taken from every
// program, and which press a button, walked through sequences of key events.
#include "VpxMain/hosted/portable/NotRespondingKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kF2 = NotRespondingKeys::kWaitKey, kF4 = NotRespondingKeys::kEndKey, kEnter = 0x0D,
                   kF3 = 0x72;

struct Event {
    uint32_t key;
    bool up;
    bool modifier = false, inFront = true, focusOurs = true;
};
Event Down(uint32_t key) { return {key, false}; }
Event Up(uint32_t key) { return {key, true}; }

// "T" taken, "-" passed, "W"/"E" taken and answered Wait/End: one letter per event.
std::string Walk(const std::vector<Event>& events) {
    NotRespondingKeys keys;
    std::string out;
    for (const Event& e : events) {
        const NotRespondingKeys::Step step = keys.Take({e.key, e.up, e.modifier, e.inFront, e.focusOurs});
        if (step.answer) {
            EXPECT_TRUE(step.taken);
            out += *step.answer == NotRespondingAnswer::Wait ? 'W' : 'E';
        } else {
            out += step.taken ? 'T' : '-';
        }
    }
    return out;
}

TEST(NotRespondingKeys, TakesTheirPressAndAnswersAtTheRelease) {
    Event shifted = Down(kF4), behind = Down(kF4), elsewhere = Down(kF2);
    shifted.modifier = true;
    behind.inFront = false;
    elsewhere.focusOurs = false;
    const struct {
        const char* name;
        std::vector<Event> events;
        std::string steps;
    } cases[] = {
        {"F2 tapped", {Down(kF2), Up(kF2)}, "TW"},
        {"F4 held with repeats", {Down(kF4), Down(kF4), Down(kF4), Up(kF4)}, "TTTE"},
        {"a pendant key and another key pass", {Down(kEnter), Up(kEnter), Down(kF3), Up(kF3)}, "----"},
        {"with a modifier (Alt+F4 and the like)", {shifted, Up(kF4)}, "--"},
        {"another program in front", {behind, Up(kF4)}, "--"},
        {"the focus in another program", {elsewhere, Up(kF2)}, "--"},
        // A release whose press was not taken is the focus program's; one whose press was is taken
        // wherever the focus went meanwhile.
        {"a lone release", {Up(kF4)}, "-"},
        {"released after the focus left", {Down(kF4), Event{kF4, true, true, false, false}}, "TE"},
        // The press that counts is the last one taken.
        {"F2 pressed, then F4", {Down(kF2), Down(kF4), Up(kF2), Up(kF4)}, "TT-E"},
        {"F4 pressed, then refused F2", {Down(kF4), elsewhere, Up(kF4)}, "T--"},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.events), c.steps) << c.name;
}

TEST(NotRespondingKeys, APressFromBeforeAResetAnswersNothing) {
    NotRespondingKeys keys;
    EXPECT_TRUE(keys.Take({kF4, false, false, true, true}).taken);
    keys.Reset();
    const NotRespondingKeys::Step step = keys.Take({kF4, true, false, true, true});
    EXPECT_FALSE(step.taken);
    EXPECT_FALSE(step.answer);
}

} // namespace
