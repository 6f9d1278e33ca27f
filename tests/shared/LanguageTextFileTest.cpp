// The language text line format: which lines are entries and what text each gives.
#include "shared/LanguageTextFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace language_text;

namespace {

std::u16string Latin1(std::string_view bytes) {
    std::u16string s;
    // Taking each byte as unsigned keeps those above 0x7F from being widened as negative numbers:
    // 0xE9 becomes U+00E9 and not U+FFE9.
    for (unsigned char c : bytes) s += static_cast<char16_t>(c);
    return s;
}

// The id is an int so that it can hold both -1 and the largest id, 65535. A line that is no entry
// has a null text.
struct LineCase {
    const char* name;
    const char16_t* line;
    int id; // -1: not an entry
    const char16_t* text;
};

// An entry is an id in the first column, a blank or tab, a quoted label, a comma and a quoted
// text. The text ends at the next quote or, failing that, at the line's end, so the text say "hi"
// gives only its first word and the blank.
const LineCase kLines[] = {
    {"plain", u"1000 \"OK\", \"OK\"", 1000, u"OK"},
    {"tab after id", u"7\t\"x\",\"Yes\"", 7, u"Yes"},
    {"blanks around text", u"8 \"x\" ,  \t\"a b\"  ", 8, u"a b"},
    {"line break escape", u"12 \"x\", \"a\\nb\"", 12, u"a\nb"},
    {"empty text", u"13 \"x\", \"\"", 13, u""},
    {"text cut at inner quote", u"14 \"x\", \"say \"hi\"\"", 14, u"say "},
    {"comma inside label", u"15 \"a,b\", \"t\"", 15, u"t"},
    {"cut line keeps its text", u"16 \"x\", \"unterminated", 16, u"unterminated"},
    {"largest id", u"65535 \"x\", \"m\"", 65535, u"m"},
    {"id too large", u"65536 \"x\", \"m\"", -1, nullptr},
    {"leading blank", u" 1 \"x\", \"m\"", -1, nullptr},
    {"no blank after id", u"1\"x\", \"m\"", -1, nullptr},
    {"comment", u"; 1 \"x\", \"m\"", -1, nullptr},
    {"empty", u"", -1, nullptr},
    {"no quotes", u"1 x, m", -1, nullptr},
    {"no comma", u"1 \"x\" \"m\"", -1, nullptr},
    {"text without quote", u"1 \"x\", m", -1, nullptr},
    {"label unclosed", u"1 \"x, m", -1, nullptr},
};

TEST(LanguageTextFile, Lines) {
    for (const LineCase& c : kLines) {
        auto entry = ParseLine(c.line);
        if (c.id < 0) {
            EXPECT_FALSE(entry) << c.name;
            // The text of such a case is null and must not reach the comparison below.
            continue;
        }
        ASSERT_TRUE(entry) << c.name;
        EXPECT_EQ(entry->id, c.id) << c.name;
        EXPECT_EQ(entry->text, std::u16string(c.text)) << c.name;
    }
}

TEST(LanguageTextFile, LongLineYieldsOneEntryAtMost) {
    // The tail of a line past the read length would look like an entry of its own.
    std::string tail = "2 \"x\", \"tail\"";
    std::string line = "1 \"x\", \"" + std::string(kLineBytes, 'a') + "\" " + tail;
    auto entries = ParseFile(line + "\r\n3 \"x\", \"next\"\n", Latin1);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, 1);
    // The id, the label and the opening quote take 8 bytes of the line, so that many fewer letters
    // are left within the limit. The closing quote is cut off with the tail, and the entry still
    // counts.
    EXPECT_EQ(entries[0].text.size(), kLineBytes - 8);
    EXPECT_EQ(entries[1].id, 3);
    EXPECT_EQ(entries[1].text, u"next");
}

TEST(LanguageTextFile, EveryLanguageIsReadInItsOwnCodePage) {
    // The index is the language's number: 8 expects 949 and 13 expects 1251.
    const uint32_t byLanguage[22] = {932,  1252, 1252, 1252, 1252, 1252, 1252, 1252, 949,  936,  950,
                                     1250, 1250, 1251, 874,  1252, 1252, 1252, 1254, 1250, 1250, 1250};
    for (int32_t language = 0; language < 22; ++language)
        EXPECT_EQ(FileCodePage(language), byLanguage[language]) << language;
    // Outside the table: the system's ANSI code page.
    for (int32_t language : {-1, 22, 0xFFFF, INT32_MIN}) EXPECT_EQ(FileCodePage(language), 0u) << language;
}

} // namespace
