// The text display's command readers and its blink list.
#include "VpxMain/generalarea/portable/TextBlinkList.h"
#include "VpxMain/generalarea/portable/TextDisplayRecords.h"
#include "tests/VpxMain/generalarea/MailboxRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> LineData(uint16_t column, uint16_t line, uint16_t attribute, uint16_t mode,
                              uint32_t colour, uint16_t cells, const std::string& text) {
    std::vector<uint8_t> d;
    auto u16 = [&](uint16_t v) {
        d.push_back(static_cast<uint8_t>(v));
        d.push_back(static_cast<uint8_t>(v >> 8));
    };
    u16(column);
    u16(line);
    u16(attribute);
    u16(mode);
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(colour >> (8 * i)));
    u16(cells);
    u16(0xFFFF); // the two bytes nobody reads
    d.insert(d.end(), text.begin(), text.end());
    return d;
}

TEST(TextDisplayRecords, ALineCommandReadsItsFieldsAndItsTextWithinTheRecord) {
    struct Case {
        const char* name;
        std::string text;     // written after offset 24
        size_t keep;          // data bytes the record's length admits (npos: all)
        std::string expected; // text read
    } cases[] = {
        {"zero-ended", std::string("ABC\0DEF", 7), std::string::npos, "ABC"},
        {"256 bytes at most", std::string(300, 'x'), std::string::npos, std::string(256, 'x')},
        {"stops at the record's end", "HELLO WORLD", 16 + 5, "HELLO"},
        {"no text at all", "", std::string::npos, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = LineData(3, 7, 2, 1, 0x00112233, 12, c.text);
        auto record = MailboxRecord(0xB4, data);
        if (c.keep != std::string::npos) {
            uint16_t length = static_cast<uint16_t>(c.keep + 2);
            record[0] = static_cast<uint8_t>(length);
            record[1] = static_cast<uint8_t>(length >> 8);
        }
        TextLineCommand t = ReadTextLine(record.data());
        EXPECT_EQ(t.column, 3);
        EXPECT_EQ(t.line, 7);
        EXPECT_EQ(t.attribute, 2);
        EXPECT_EQ(t.updateMode, 1);
        EXPECT_EQ(t.colour, 0x00112233u);
        EXPECT_EQ(t.cells, 12);
        EXPECT_EQ(std::string(t.text), c.expected);
    }
}

TEST(TextDisplayRecords, ShortRecordsReadAsZeroAndBoxesFollowTheGrid) {
    // A record with only the first line field: the count and the mode read as 0.
    auto record = MailboxRecord(0xB3, {5, 0});
    TextLinesClear clear = ReadTextLinesClear(record.data());
    EXPECT_EQ(clear.first, 5);
    EXPECT_EQ(clear.count, 0);
    EXPECT_EQ(clear.updateMode, 0);
    EXPECT_EQ(TextLinesBox({2, 3, 0}, 18), (TextRect{0, 36, 640, 90}));

    TextLineCommand text;
    text.column = 4;
    text.line = 2;
    text.cells = 5;
    EXPECT_EQ(TextCellBox(text, 8, 18), (TextRect{32, 36, 72, 54}));
    // The largest fields the controller can send stay in range.
    text.column = text.line = text.cells = 0xFFFF;
    TextRect far = TextCellBox(text, 16, 34);
    EXPECT_GT(far.right, far.left);
    EXPECT_GT(far.bottom, far.top);
}

TEST(TextDisplayRecords, OnlyTheExactValueTwoBlinks) {
    const struct {
        uint16_t attribute;
        bool blink, reverse;
    } cases[] = {{0, false, false}, {1, false, true}, {2, true, false}, {3, false, true}, {6, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(IsBlinkAttribute(c.attribute), c.blink);
        EXPECT_EQ(IsReverseAttribute(c.attribute), c.reverse);
    }
}

TEST(TextBlinkList, ARectangleHoldsOneItemAndClearingLinesTakesOnlyWhatLiesWithin) {
    TextBlinkList list;
    TextRect a{0, 18, 40, 36}, b{0, 36, 40, 54}, tall{100, 18, 140, 72};
    for (int i = 0; i < 100; ++i) list.Set(a, u"A" + std::u16string(1, char16_t(u'0' + i % 10)), 0x0000FF);
    list.Set(b, u"B", 0x00FF00);
    list.Set(tall, u"T", 0xFF0000);
    ASSERT_EQ(list.Items().size(), 3u); // rewriting one spot never grows the list
    EXPECT_EQ(list.Items()[0].text, u"A9");
    EXPECT_TRUE(list.HasOtherThan(a));

    // Lines 1-2 (18-54): a and b lie within; tall reaches below and stays.
    list.RemoveWithin(18, 54);
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Items()[0].text, u"T");
    EXPECT_FALSE(list.HasOtherThan(tall));

    EXPECT_FALSE(list.Remove(a));
    EXPECT_TRUE(list.Remove(tall));
    EXPECT_TRUE(list.Empty());
}

} // namespace
