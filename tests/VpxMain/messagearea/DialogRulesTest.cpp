// The alert's modes and the REMOTE check, and the controller-defined dialog's request and layout.
#include "VpxMain/messagearea/portable/AlertRules.h"
#include "VpxMain/messagearea/portable/UserDialogRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(AlertRules, ModesGiveTheirTextsButtonsAndPlacement) {
    using enum AlertLineShape;
    using enum AlertButtonPlacement;
    constexpr uint8_t remote = kModeSwitchRemote;
    constexpr uint8_t teach = 1;
    struct Case {
        const char* name;
        int type;
        uint8_t position;
        AlertLook look;
    } cases[] = {
        {"1 layout", 1, teach, {0, 2007, false, Enlarged, 1017, 1016, false, Arrange}},
        {"2 message", 2, teach, {0, 2068, false, Enlarged, 0, 1017, false, CenterSecond}},
        {"3 question", 3, teach, {0, 2068, false, Enlarged, 1036, 1037, false, Arrange}},
        {"4 line", 4, teach, {2068, 0, true, Plain, 0, 1017, false, CenterSecond}},
        {"5 remote pendant", 5, teach, {0, 2068, false, Tall, 1036, 1037, false, Arrange}},
        {"3 REMOTE check at REMOTE", 0x13, remote, {0, 2068, false, Enlarged, 1036, 1037, false, Arrange}},
        {"3 REMOTE check elsewhere", 0x13, teach, {0, 2207, false, Enlarged, 1036, 1010, true, Arrange}},
        {"5 REMOTE check elsewhere", 0x15, 0, {0, 2207, false, Tall, 1036, 1010, true, Arrange}},
        {"2 ignores the check", 0x12, teach, {0, 2068, false, Enlarged, 0, 1017, false, CenterSecond}},
        {"0 is not an alert mode", 0, teach, {}},
        {"6 neither", 6, teach, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(MakeAlertLook(c.type, 2068, c.position), c.look) << c.name;
}

TEST(AlertRules, LineNumberTextShowsStarsForNone) {
    EXPECT_EQ(AlertLineNumberText(0), u"Line: **");
    EXPECT_EQ(AlertLineNumberText(15), u"Line: 15");
    EXPECT_EQ(AlertLineNumberText(-3), u"Line: -3");
}

struct Block {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kUserDialogRequestBytes, 0);
    void Put32(size_t at, int32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void Put16(size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); }
    void PutText(size_t at, const char* text) { std::memcpy(&bytes[at], text, std::strlen(text)); }
    // k-th text or button (button: true).
    void Item(bool button, int k, uint16_t column, uint16_t row, const char* text) {
        size_t base = button ? 216 : 12;
        Put16(base + 2 * k, column);
        Put16(base + 10 + 2 * k, row);
        PutText((button ? 236 : 32) + 36 * k, text);
    }
};

TEST(UserDialogRules, CountsAndTextsStayInsideTheirFields) {
    Block b;
    b.Put32(0, 7);  // more texts than there are fields
    b.Put32(4, -2); // a negative button count
    b.Item(false, 0, 1, 2, "FIRST");
    b.Item(false, 2, 3, 4, "THIRD");
    std::memset(&b.bytes[32 + 36 * 4], 'x', 36); // a text filling its field with no zero
    b.Item(true, 0, 5, 6, "OK");
    auto content = DecodeUserDialogRequest(b.bytes.data(), b.bytes.size());
    ASSERT_EQ(content.texts.size(), 3u) << "empty text 2 and 4 skipped";
    EXPECT_EQ(content.texts[0].index, 0);
    EXPECT_EQ(content.texts[1].index, 2);
    EXPECT_EQ(content.texts[1].text, "THIRD");
    EXPECT_EQ(content.texts[1].column, 3);
    EXPECT_EQ(content.texts[1].row, 4);
    EXPECT_EQ(content.texts[2].text, std::string(36, 'x'));
    EXPECT_TRUE(content.buttons.empty());

    // A block cut short reads zeros past its end: exact-size copy so that the sanitizer sees an over-read.
    b.Put32(4, 1);
    std::vector<uint8_t> shortBlock(b.bytes.begin(), b.bytes.begin() + 237);
    auto cut = DecodeUserDialogRequest(shortBlock.data(), shortBlock.size());
    ASSERT_EQ(cut.buttons.size(), 1u);
    EXPECT_EQ(cut.buttons[0].text, "O") << "the caption ends with the block";
    EXPECT_TRUE(DecodeUserDialogRequest(nullptr, 0).texts.empty());
}

TEST(UserDialogRules, HeldRequestBlockReadsBackAsTheDialogsParts) {
    UserDialogRequestData held;
    held.lineCount = 1;
    held.buttonCount = 2;
    held.lines.first[0] = 3;
    held.lines.second[0] = 0xF4;
    std::memcpy(held.lines.texts[0], "CONTINUE WITH THE NEXT STEP?", 28);
    held.buttons.first[1] = 12;
    held.buttons.second[1] = 2;
    std::memcpy(held.buttons.texts[0], "YES", 3);
    // A caption that fills its field has no zero of its own.
    std::memset(held.buttons.texts[1], 'N', kUserDialogTextBytes);
    // Entries past the counts (left from an earlier request) are not shown.
    std::memcpy(held.lines.texts[1], "STALE", 5);

    std::vector<uint8_t> block = MakeUserDialogRequest(held);
    ASSERT_EQ(block.size(), kUserDialogRequestBytes);
    UserDialogContent content = DecodeUserDialogRequest(block.data(), block.size());
    ASSERT_EQ(content.texts.size(), 1u);
    EXPECT_EQ(content.texts[0].text, "CONTINUE WITH THE NEXT STEP?");
    EXPECT_EQ((std::pair{content.texts[0].column, content.texts[0].row}),
              (std::pair<uint16_t, uint16_t>{3, 0xF4}));
    ASSERT_EQ(content.buttons.size(), 2u);
    EXPECT_EQ(content.buttons[0].text, "YES");
    EXPECT_EQ(content.buttons[1].index, 1);
    EXPECT_EQ(content.buttons[1].text, std::string(kUserDialogTextBytes, 'N'));
    EXPECT_EQ((std::pair{content.buttons[1].column, content.buttons[1].row}),
              (std::pair<uint16_t, uint16_t>{12, 2}));

    held.lineCount = 9; // counts beyond five are cut to five
    held.buttonCount = -1;
    block = MakeUserDialogRequest(held);
    content = DecodeUserDialogRequest(block.data(), block.size());
    EXPECT_EQ(content.texts.size(), 2u) << "the two non-empty texts of five";
    EXPECT_TRUE(content.buttons.empty());
}

TEST(UserDialogRules, PlacesPartsOnTheCellGridAndSizesTheDialogAroundThem) {
    UserDialogContent content;
    content.texts = {{0, 2, 0, "ABCD"}, {3, 0, 2, "XY"}};
    content.buttons = {{1, 10, 3, "OK"}};
    // cell width 8, spacing 1, pitch 18
    auto layout = LayOutUserDialog(content, 8, 1, 18);
    ASSERT_EQ(layout.texts.size(), 2u);
    EXPECT_EQ(layout.texts[0], (UserDialogPlace{0, 36, 11, 36, 18}));
    EXPECT_EQ(layout.texts[1], (UserDialogPlace{3, 20, 55, 20, 18}));
    EXPECT_EQ(layout.buttons[0], (UserDialogPlace{1, 100, 77, 20, 18}));
    EXPECT_EQ(layout.width, 120 + 40);
    EXPECT_EQ(layout.height, 77 + 18 + 10);
}

} // namespace
