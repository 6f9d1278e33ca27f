// The status strip's arrangement and icons, and the error dialog's layout.
#include "VpxMain/messagearea/portable/ErrorLayout.h"
#include "VpxMain/messagearea/portable/StatusTables.h"

#include <gtest/gtest.h>

namespace {

// The slots come in the order of StatusItemOrder, which decides who gets a place first. Pending
// starts at 0, so a later -1 must come from ArrangeStatusSlots.
std::vector<StatusSlot> AllEnabled() {
    std::vector<StatusSlot> slots;
    for (const StatusItemDef& def : StatusItemOrder()) {
        StatusSlot s;
        s.kind = def.kind;
        s.width = def.width;
        s.enabled = 1;
        s.current = s.pending = 0;
        slots.push_back(s);
    }
    return slots;
}

TEST(StatusArrangement, NinePlacedAtTenEightAndTwelveAtThreeOne) {
    auto slots = AllEnabled();
    ASSERT_EQ(slots.size(), 12u);
    std::vector<int> kinds;
    for (const StatusSlot& s : slots) kinds.push_back(s.kind);
    EXPECT_EQ(kinds, (std::vector<int>{7, 0, 1, 2, 3, 4, 5, 9, 11, 10, 6, 8}));

    // With these spacings the width of 302 runs out after nine slots. The last three kinds, 10, 6
    // and 8, lose their place and get -1 as pending.
    ArrangeStatusSlots(slots, 10, 8, 302);
    for (size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(slots[i].placed, i < 9 ? 1 : 0) << "kind " << slots[i].kind;
        if (i >= 9) EXPECT_EQ(slots[i].pending, -1);
    }

    // The first arrangement changed the slots, so the second starts from new ones.
    slots = AllEnabled();
    StatusSpacing spacing = StatusSpacingForExtras(3);
    ArrangeStatusSlots(slots, spacing.margin, spacing.gap, 302);
    for (const StatusSlot& s : slots) EXPECT_EQ(s.placed, 1) << "kind " << s.kind;
    EXPECT_EQ(slots.back().left + slots.back().width, 296);
}

TEST(StatusArrangement, ItemsNotEnabledKeepTheirPlacedFlag) {
    auto slots = AllEnabled();
    slots[0].enabled = 0;
    slots[0].placed = 0;
    ArrangeStatusSlots(slots, 10, 8, 302);
    EXPECT_EQ(slots[0].placed, 0);
    // The slot that is not enabled takes up no room, so the next one starts at the margin.
    EXPECT_EQ(slots[1].left, 10);
}

TEST(StatusIcons, ValuesAndGaps) {
    // A pair without an icon gives 0. Values may have gaps: kind 1 has nothing for 9 but an icon
    // for 11.
    struct Case {
        int kind, value, icon;
    } cases[] = {{0, 3, 803},  {0, 40, 0},     {1, 2, 843},      {1, 9, 0},    {1, 11, 848},
                 {1, 74, 911}, {3, 0, 930},    {5, 4, 927},      {6, 3, 4583}, {7, 1, 935},
                 {8, 5, 0},    {11, 63, 1463}, {11, 65535, 928}, {12, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(StatusIconOf(c.kind, c.value), c.icon) << c.kind << "/" << c.value;
    int rows = 0;
    for (const StatusIconDef* row = StatusIconTable(); row->kind != -1; ++row) ++rows;
    EXPECT_EQ(rows, 218);
}

// Every line of text is 18 pixels; a text wraps every 40 characters; characters are 10 wide.
class FixedMeasurer : public IErrorTextMeasurer {
public:
    // The division rounds up: 40 characters give one line, 41 give two, and 160 give four lines or
    // 72 pixels. Font and width are ignored.
    int WrappedHeight(ErrorFont, const std::u16string& text, int) override {
        return text.empty() ? 0 : 18 * static_cast<int>((text.size() + 39) / 40);
    }
    int FirstCharWidth(ErrorFont, const std::u16string& text) override { return text.empty() ? 0 : 10; }
};

TEST(ErrorLayout, ShortTextsKeepTheWindowAndLowerTheButton) {
    FixedMeasurer m;
    // One line and no detail: detail bottom + 100 = 192 exactly.
    ErrorDialogLayout l = ComputeErrorLayout({100, 50, 740, 530}, u"Overload", u"", m);
    // The window of 480 by 192 is centred on the owner, whose middle is at 420, 290. The empty
    // detail starts 10 below the message and has no height.
    EXPECT_EQ(l.window, (ErrorRect{180, 194, 660, 386}));
    EXPECT_EQ(l.message, (ErrorRect{67, 64, 465, 82}));
    EXPECT_EQ(l.detail, (ErrorRect{77, 92, 465, 92}));
    EXPECT_EQ(l.button, (ErrorRect{180, 132, 300, 172}));
}

TEST(ErrorLayout, LongTextsGrowTheWindowEqually) {
    FixedMeasurer m;
    ErrorDialogLayout l = ComputeErrorLayout({0, 0, 640, 480}, std::u16string(160, u'x'), u"d", m);
    // message 64..136, detail 146..164: extra = 164 + 100 - 192 = 72.
    EXPECT_EQ(l.window, (ErrorRect{80, 144 - 36, 560, 336 + 36}));
    // The button starts 40 below the detail's end: 164 + 40 = 204.
    EXPECT_EQ(l.button, (ErrorRect{180, 204, 300, 244}));
    // The cell begins 2 pixels before the text at 30 and ends after the character's width of 10,
    // so it runs from 28 to 40 inside the detail.
    EXPECT_EQ(InvertedCell(l.detail, 30, 10), (ErrorRect{77 + 28, 146, 77 + 40, 164}));
}

} // namespace
