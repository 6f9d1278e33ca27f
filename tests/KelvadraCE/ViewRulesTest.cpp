// Where the view puts its windows, which status texts it shows and what the access level allows.
#include <gtest/gtest.h>

#include "KelvadraCE/portable/StatusTexts.h"
#include "KelvadraCE/portable/ViewLayout.h"

namespace {

using view_layout::Rect;

TEST(ViewLayout, StatusLineSplitsTheWidth) {
    const auto rects = view_layout::StatusLine(15, 640);
    const int32_t widths[] = {132, 127, 127, 127, 127};
    int32_t x = 0;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i].left, x);
        EXPECT_EQ(rects[i].Width(), widths[i]);
        EXPECT_EQ(rects[i].bottom, 15);
        x = rects[i].right;
    }
    EXPECT_EQ(x, 640);
}

TEST(ViewLayout, ControlRectangles) {
    struct Case {
        const char* name;
        int16_t layout;
        bool edit, initial;
        Rect rect;
    };
    const Case cases[] = {
        {"compact preview", 2, false, false, {0, 15, 578, 400}},
        {"compact edit", 2, true, false, {0, 50, 578, 345}},
        {"compact first placement", 2, false, true, {0, 15, 578, 345}},
        {"standard preview", 1, false, false, {0, 20, 738, 400}},
        {"standard edit", 1, true, false, {0, 55, 738, 400}},
        {"unset layout is standard", 0, false, true, {0, 20, 738, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t width = c.layout == 2 ? 640 : 800;
        EXPECT_EQ(view_layout::ControlRect(c.layout, c.edit, width, 400, c.initial), c.rect);
    }
    EXPECT_EQ(view_layout::TitleRect(2, 640), (Rect{578, 15, 640, 50}));
    EXPECT_EQ(view_layout::MenuWidthLimit(2, 800), 640);
    EXPECT_EQ(view_layout::MenuWidthLimit(1, 800), 800);
}

TEST(StatusTexts, TextsOfEachState) {
    using namespace status_texts;
    EXPECT_EQ(ModeText(true, true, true), 1032);
    EXPECT_EQ(ModeText(false, true, true), 1031);
    EXPECT_EQ(ModeText(false, false, true), 1040);
    EXPECT_EQ(ModeText(false, false, false), 1030);
    const std::pair<int16_t, uint16_t> levels[] = {{1, 1034}, {3, 1041}, {7, 1036}, {2, 1035}, {4, 1035},
                                                   {5, 1035}, {6, 1035}, {0, 1033}, {8, 1033}, {-1, 1033}};
    for (const auto& [level, text] : levels) EXPECT_EQ(LevelText(level), text) << level;
    EXPECT_EQ(SectionText(0), 1037);
    EXPECT_EQ(SectionText(1), 1038);
    EXPECT_EQ(SectionText(2), 1039);
    EXPECT_EQ(SectionText(3), 0);
    EXPECT_EQ(SectionTextOfEvent(3), 1039);
    EXPECT_EQ(StepText(u"Step", 100), u"Step:00053");
    EXPECT_EQ(StepText(u"S", 0x10002), u"S:00004"); // the total is taken as 16 bits
    EXPECT_EQ(StepText(u"S", -2), u"S:32770");
    EXPECT_EQ(LineText(u"Line", 4, 10), u"Line:00004/00009");
    EXPECT_EQ(LineText(u"Line", 0, 0), u"Line:00000/00000");
}

TEST(EditAccess, LevelsAndSections) {
    using namespace edit_access;
    struct Case {
        int16_t level;
        bool system, user;
    };
    const Case cases[] = {{7, true, true},   {6, false, true},  {2, false, true},  {3, false, true},
                          {1, false, false}, {0, false, false}, {8, false, false}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(MayEdit(c.level, kSystemLadder), c.system);
        EXPECT_EQ(MayEdit(c.level, kUserLadder), c.user);
        EXPECT_EQ(MayWrite(c.level), c.level >= 2 && c.level <= 7);
    }
}

} // namespace
