// The language text line format: which lines are entries and what text each gives.
#include "shared/LanguageTextFile.h"

#include <gtest/gtest.h>

#include <string>

using namespace language_text;

namespace {

std::u16string Latin1(std::string_view bytes) {
    std::u16string s;
    for (unsigned char c : bytes) s += static_cast<char16_t>(c);
    return s;
}

struct LineCase {
    const char* name;
    const char16_t* line;
    int id; // -1: not an entry
    const char16_t* text;
};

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
    EXPECT_EQ(entries[0].text.size(), kLineBytes - 8);
    EXPECT_EQ(entries[1].id, 3);
    EXPECT_EQ(entries[1].text, u"next");
}

TEST(LanguageTextFile, DoubleByteLanguagesAreReadInTheirOwnCodePage) {
    const std::pair<int32_t, uint32_t> cases[] = {{0, 932u}, {8, 949u}, {9, 936u}, {10, 950u},
                                                  {1, 0u},   {13, 0u},  {-1, 0u},  {0xFFFF, 0u}};
    for (const auto& [language, codePage] : cases) EXPECT_EQ(FileCodePage(language), codePage) << language;
}

} // namespace
