#include "ui/base/portable/LanguageText.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageText, ParsesEntryLinesAndSkipsTheRest) {
    struct Case {
        const char16_t* line;
        bool added;
        int32_t number;
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"120\tx;\"A\\nB\";7;\n", true, 120, u"A\\nB", 7},
        {u"0x10\t;\"Hex\";0x20;\n", true, 16, u"Hex", 32},
        // Text between the marks is free; a CR before the LF is ignored; anything after the value too.
        {u"9005\tCAPTION ; say \"Bye\" then ; 3 ; trailing\r\n", true, 9005, u"Bye", 3},
        {u"  -4\t;\"\";-1;", true, -4, u"", -1},
        // Not a number reads as 0; a value that is not a number too.
        {u"abc\t;\"t\";z;\n", true, 0, u"t", 0},
        // A semicolon inside the quotes belongs to the text.
        {u"7\t;\"a;b\";1;\n", true, 7, u"a;b", 1},
        {u"120 x;\"no tab\";7;\n", false},
        {u"120\tx;\"no closing quote;7;\n", false},
        {u"120\tx \"no semicolon before the text\";7;\n", false},
        {u"120\tx;\"no value end\";7\n", false},
        {u"120\tx;\"no value\"\n", false},
        {u";120\tx;\"comment\";7;\n", false},
        {u"\n", false},
        {u"\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << std::u16string_view(c.line).size());
        auto entries = ParseLanguageText(c.line);
        ASSERT_EQ(entries.size(), c.added ? 1u : 0u);
        if (!c.added) continue;
        EXPECT_EQ(entries[0].number, c.number);
        EXPECT_EQ(entries[0].text, c.text);
        EXPECT_EQ(entries[0].value, c.value);
    }
}

TEST(LanguageText, KeepsFileOrderAndDuplicatesAcrossLinesOfAWholeFile) {
    std::u16string file = u"; pendant texts\n"
                          u"\n"
                          u"9001\tA;\"first\";0;\n"
                          u"broken line\n"
                          u"9002\tB;\"second\";0x1F;\r\n"
                          u"9001\tA;\"again\";1;"; // no line feed at the end
    auto entries = ParseLanguageText(file);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, u"first");
    EXPECT_EQ(entries[1].value, 31);
    EXPECT_EQ(entries[2].number, 9001);
    EXPECT_EQ(entries[2].text, u"again");
    EXPECT_TRUE(ParseLanguageText(u"").empty());
}

TEST(LanguageText, ReadsNumbersInDecimalOrAfterALeadingZeroX) {
    struct {
        const char16_t* text;
        int32_t value;
    } cases[] = {{u"120", 120}, {u"0x10", 16}, {u"0x1f", 31}, {u"0xABC", 0xABC}, {u" 42", 42}, {u"-7", -7},
                 {u"010", 10},  {u"10x5", 10}, {u"0X10", 0},  {u"", 0},          {u"x", 0},    {u"0x", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ReadLanguageNumber(c.text), c.value) << std::u16string_view(c.text).size();
}

TEST(LanguageText, ExpandsBackslashNIntoCarriageReturnLineFeed) {
    EXPECT_EQ(ExpandLineBreaks(u"A\\nB"), u"A\r\nB");
    EXPECT_EQ(ExpandLineBreaks(u"\\nstart"), u"\r\nstart");
    EXPECT_EQ(ExpandLineBreaks(u"a\\n\\nb\\"), u"a\r\n\r\nb\\");
    EXPECT_EQ(ExpandLineBreaks(u"back\\slash"), u"back\\slash");
}

TEST(LanguageText, TableHasTwentyTwoRowsInOrderWithTheirFiles) {
    int count = 0;
    for (const LanguageRow* row = kLanguageTable; row->number != -1; ++row, ++count)
        EXPECT_EQ(row->number, count);
    EXPECT_EQ(count, 22);
    ASSERT_NE(FindLanguageRow(1), nullptr);
    EXPECT_EQ(std::u16string(FindLanguageRow(1)->file), u"VpxMain_EN.lng");
    EXPECT_EQ(std::u16string(FindLanguageRow(0)->alarmArchive), u"CsvAlarmFileJP.zip");
    EXPECT_EQ(std::u16string(FindLanguageRow(13)->font), u"Courier New");
    EXPECT_EQ(FindLanguageRow(9)->charBytes, 2);
    EXPECT_EQ(std::u16string(FindLanguageRow(21)->name), u"SLOVAK");
    EXPECT_EQ(FindLanguageRow(22), nullptr);
    EXPECT_EQ(FindLanguageRow(-1), nullptr);
}

} // namespace

TEST(LanguageText, ANumberOutsideTheTableReadsTheEnglishRow) {
    struct Case {
        int32_t number;
        int32_t row;
        const char16_t* file;
    } cases[] = {{0, 0, u"VpxMain_JP.lng"},
                 {2, 2, u"VpxMain_DE.lng"},
                 {99, 1, u"VpxMain_EN.lng"},
                 {-1, 1, u"VpxMain_EN.lng"}};
    for (const Case& c : cases) {
        const LanguageRow& row = LanguageRowOrEnglish(c.number);
        EXPECT_EQ(row.number, c.row) << c.number;
        EXPECT_EQ(std::u16string(row.file), c.file) << c.number;
    }
    EXPECT_EQ(std::u16string(LanguageRowOrEnglish(99).name), u"ENGLISH");
}
