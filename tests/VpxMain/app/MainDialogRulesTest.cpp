#include "VpxMain/app/portable/MainDialogRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MainDialogRules, PlacementIsTheSavedCornerOnScreenElseCentredAtTheTop) {
    struct {
        int32_t left, top, width, height;
        int32_t placedLeft, placedTop;
    } cases[] = {
        {10, 20, 1024, 768, 10, 20},   {980, 20, 1024, 768, 192, 0}, {10, 0, 1024, 768, 192, 0},
        {0, 20, 1024, 768, 192, 0},    {-5, 20, 1024, 768, 192, 0},  {974, 718, 1024, 768, 974, 718},
        {975, 20, 1024, 768, 192, 0},  {10, 719, 1024, 768, 192, 0}, {1, 1, 1920, 1080, 1, 1},
        {5000, 5, 1920, 1080, 640, 0},
    };
    for (const auto& c : cases) {
        int32_t left = c.left, top = c.top;
        ClampMainWindowPosition(left, top, c.width, c.height);
        EXPECT_EQ(left, c.placedLeft) << c.left << "," << c.top;
        EXPECT_EQ(top, c.placedTop) << c.left << "," << c.top;
    }
}

TEST(MainDialogRules, VersionTextKeepsDigitsAndDotsUpToTheFirstDash) {
    EXPECT_EQ(MakeVersionText(u"1.00.00-dev"), u"Ver.1.00.00");
    EXPECT_EQ(MakeVersionText(u"V 2.3a.4"), u"Ver.2.3.4");
    EXPECT_EQ(MakeVersionText(u"-1.0"), u"Ver.");
    EXPECT_EQ(MakeVersionText(u""), u"Ver.");
}

TEST(MainDialogRules, SafetyWindowLastsFiveMinutesFromItsLastUse) {
    int64_t stamp = 1000;
    EXPECT_EQ(SafetyWindowExpired(stamp, 1000 + 299), 0);
    EXPECT_EQ(stamp, 1299) << "a young stamp is renewed";
    EXPECT_EQ(SafetyWindowExpired(stamp, 1299 + 300), 0);
    EXPECT_EQ(SafetyWindowExpired(stamp, 1599 + 301), 1);
    EXPECT_EQ(stamp, 1599) << "an expired stamp stays";
    stamp = 0;
    EXPECT_EQ(SafetyWindowExpired(stamp, 123456), 1) << "no stamp yet: the first move asks";
    EXPECT_EQ(stamp, 0);
}

TEST(MainDialogRules, RobotMoveAsksOnlyInTeachAndAnExpiredWindowOnlyRenewsIt) {
    constexpr int64_t kNow = 100000, kNone = 0, kYoung = kNow - 299, kOld = kNow - 301;
    struct {
        const char* name;
        bool teach;
        int64_t stamp;
        bool yes;
        bool asked, pressed;
        int64_t stampAfter;
    } cases[] = {
        {"teach, no stamp, Yes: stamps only", true, kNone, true, true, false, kNow},
        {"teach, no stamp, No", true, kNone, false, true, false, kNone},
        {"teach, old stamp, Yes: stamps only", true, kOld, true, true, false, kNow},
        {"teach, old stamp, No: the stamp stays", true, kOld, false, true, false, kOld},
        {"teach, young stamp: renewed", true, kYoung, true, false, true, kNow},
        {"outside teach, no stamp", false, kNone, true, false, true, kNone},
        {"outside teach, no stamp, a No unasked", false, kNone, false, false, true, kNone},
        {"outside teach, old stamp: stamps only", false, kOld, true, false, false, kNow},
        {"outside teach, old stamp, a No unasked: stamps only", false, kOld, false, false, false, kNow},
        {"outside teach, young stamp: renewed", false, kYoung, true, false, true, kNow},
    };
    for (const auto& c : cases) {
        int64_t stamp = c.stamp;
        bool asked = false;
        bool pressed = PassRobotMoveSafety(stamp, kNow, c.teach, [&] {
            asked = true;
            return c.yes;
        });
        EXPECT_EQ(asked, c.asked) << c.name;
        EXPECT_EQ(pressed, c.pressed) << c.name;
        EXPECT_EQ(stamp, c.stampAfter) << c.name;
    }
}

TEST(MainDialogRules, ModeKeyAtStart) {
    EXPECT_EQ(ModeKeyForStart(2), kModeTeach);
    EXPECT_EQ(ModeKeyForStart(3), kModePlay);
    EXPECT_EQ(ModeKeyForStart(7), kModeRemote);
    EXPECT_EQ(ModeKeyForStart(0), kModeRemote);
    EXPECT_EQ(ModeKeyForStart(1), kModeRemote);
}

TEST(MainDialogRules, ACloseRunsOnceAndAfterTheConsolesCloseOnlyWithNoModalDialogLeft) {
    using S = CloseStep;
    struct {
        const char* name;
        CloseState state;
        CloseStep step;
    } cases[] = {
        {"the operator's close asks", {}, S::Ask},
        {"answered: runs", {.answered = true}, S::Run},
        {"an end decided: runs unasked", {.exitBegun = true}, S::Run},
        {"the console's close: unasked", {.consoleClosing = true}, S::Run},
        {"the console's close in a modal loop",
         {.consoleClosing = true, .modalOpen = true},
         S::EndDialogsFirst},
        {"the console's close in a modal loop, an end decided",
         {.consoleClosing = true, .exitBegun = true, .modalOpen = true},
         S::EndDialogsFirst},
        {"begun", {.sequenceBegun = true}, S::Ignore},
        {"begun, then answered", {.sequenceBegun = true, .answered = true}, S::Ignore},
        {"begun, then the console's close in a modal loop",
         {.sequenceBegun = true, .consoleClosing = true, .modalOpen = true},
         S::Ignore},
    };
    for (const auto& c : cases) EXPECT_EQ(NextCloseStep(c.state), c.step) << c.name;
}

} // namespace
