// The portable rules of the pendant's helpers: the settings file reader and writer and the byte rules
// of controller text.
#include "VpxMain/base/portable/ControllerText.h"
#include "VpxMain/base/portable/ProfileText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

std::vector<std::u16string> Widen(const std::vector<std::string>& parts) {
    std::vector<std::u16string> lines;
    for (const auto& p : parts) lines.emplace_back(p.begin(), p.end());
    return lines;
}

std::u16string Read(std::string_view file, std::u16string_view section, std::u16string_view key) {
    return FindProfileValue(Widen(SplitProfileParts(file)), section, key);
}

TEST(ProfileText, ParsesOneLine) {
    struct {
        const char16_t* line;
        const char16_t* key;
        int result;
        const char16_t* value;
    } cases[] = {
        {u"KEY=12", u"KEY", 0, u"12"},
        {u"KEY=\"a b\"", u"KEY", 0, u"a b"},
        {u"KEY=\"quoted\"\"\"", u"KEY", 0, u"quoted"},
        {u"KEY=", u"KEY", 0, u""},
        {u"KEY", u"KEY", 0, u""},
        // Containment: the key may stand anywhere, and the value is taken from the end of the line.
        {u"XKEY=5", u"KEY", 0, u"=5"},
        {u"OTHER=1", u"KEY", -1, u"unchanged"},
    };
    for (const auto& c : cases) {
        std::u16string value = u"unchanged";
        EXPECT_EQ(ParseProfileLine(c.line, c.key, value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ProfileText, ReadsValuesOfTheSection) {
    const std::string file = "[MultiWnd]\r\n"
                             "KEY = 1\r\n"
                             "[Other]\n"
                             "\tKEY = 12 \n"
                             "NAME = \"a b\"\n"
                             "\n"
                             "LAST=9\n"
                             "[Next]\n"
                             "MISSING=3\n";
    EXPECT_EQ(Read(file, u"[Other]", u"KEY"), u"12");   // blanks removed: no quote in the line
    EXPECT_EQ(Read(file, u"[Other]", u"NAME"), u"a b"); // quoted: blanks kept
    EXPECT_EQ(Read(file, u"[Other]", u"LAST"), u"9");   // empty lines are skipped
    EXPECT_EQ(Read(file, u"[Other]", u"MISSING"), u""); // the next section ends the search
    EXPECT_EQ(Read(file, u"[None]", u"KEY"), u"");
    EXPECT_EQ(Read("", u"[Other]", u"KEY"), u"");
}

TEST(ProfileText, ReaderTakesLongLinesInPartsOf63Bytes) {
    std::string longLine(100, 'a');
    auto parts = SplitProfileParts("[S]\n" + longLine + "\nK=1\n");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[1].size(), 63u);
    EXPECT_EQ(parts[2], std::string(37, 'a') + "\n");
    // A key hidden after the 63rd byte of a line is read as a line of its own.
    EXPECT_EQ(Read("[S]\n" + std::string(63, '#') + "K=7\n", u"[S]", u"K"), u"7");
}

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    ProfileSectionMatch match;
    std::string after;
};

TEST(ProfileText, RewritesOneEntryAndKeepsEveryOtherLine) {
    const std::string hundred(100, 'x');
    const WriteCase cases[] = {
        {"key added at the end of its section", "[S]\nA=1\n[T]\n", "[S]", "B", "2",
         ProfileSectionMatch::Contains, "[S]\nA=1\nB=2\n[T]\n"},
        {"missing file", "", "[S]", "B", "2", ProfileSectionMatch::Contains, "[S]\r\nB=2\r\n"},
        {"missing section goes to the end", "[T]\nA=1\n", "[S]", "B", "2", ProfileSectionMatch::Contains,
         "[T]\nA=1\n[S]\nB=2\n"},
        {"last line without line end", "[T]\nA=1", "[S]", "B", "2", ProfileSectionMatch::Contains,
         "[T]\nA=1\n[S]\nB=2\n"},
        {"section last in the file", "[S]\nA=1\n", "[S]", "B", "2", ProfileSectionMatch::Contains,
         "[S]\nA=1\nB=2\n"},
        {"existing key replaced whole", "[S]\nB = 7 ; old\nC=3\n", "[S]", "B", "42",
         ProfileSectionMatch::Contains, "[S]\nB=42\nC=3\n"},
        {"only the first key line of the section", "[S]\nB=1\nB=2\n[T]\nB=3\n", "[S]", "B", "9",
         ProfileSectionMatch::Contains, "[S]\nB=9\nB=2\n[T]\nB=3\n"},
        {"key of another section untouched", "[T]\nB=5\n[S]\nA=1\n", "[S]", "B", "6",
         ProfileSectionMatch::Contains, "[T]\nB=5\n[S]\nA=1\nB=6\n"},
        {"CR LF file keeps CR LF", "[S]\r\nA=1\r\n[T]\r\n", "[S]", "A", "2", ProfileSectionMatch::Contains,
         "[S]\r\nA=2\r\n[T]\r\n"},
        {"a 100-character line of another section survives unchanged",
         "[T]\n" + hundred + "\n[S]\nA=1\n[U]\n" + hundred + "\n", "[S]", "A", "2",
         ProfileSectionMatch::Contains, "[T]\n" + hundred + "\n[S]\nA=2\n[U]\n" + hundred + "\n"},
        {"a long line inside the section is copied", "[S]\n" + hundred + "\nA=1\n", "[S]", "A", "2",
         ProfileSectionMatch::Contains, "[S]\n" + hundred + "\nA=2\n"},
        {"equal match needs the whole line", "[MainMenu]x\nK=1\n[MainMenu]\r\nBUTTON_SIZE=1\n", "[MainMenu]",
         "BUTTON_SIZE", "3", ProfileSectionMatch::Equals, "[MainMenu]x\nK=1\n[MainMenu]\r\nBUTTON_SIZE=3\n"},
        {"containing match takes the first line holding the text", "; [S] here\nA=1\n[S]\nA=5\n", "[S]", "A",
         "2", ProfileSectionMatch::Contains, "; [S] here\nA=2\n[S]\nA=5\n"},
        {"bytes beyond ASCII copied as they are", "[S]\n\x82\xa0=\x81\x9c\n", "[S]", "K", "\x83\xca",
         ProfileSectionMatch::Contains, "[S]\n\x82\xa0=\x81\x9c\nK=\x83\xca\n"},
    };
    for (const WriteCase& c : cases) {
        EXPECT_EQ(RewriteProfile(c.before, c.section, c.key, c.value, c.match), c.after) << c.name;
    }
}

TEST(ProfileText, WhatTheWriterWritesTheReaderReads) {
    std::string file;
    file = RewriteProfile(file, "[MultiWnd]", "FONT", "2", ProfileSectionMatch::Contains);
    file = RewriteProfile(file, "[Other]", "NAME", "\"a b\"", ProfileSectionMatch::Contains);
    file = RewriteProfile(file, "[MultiWnd]", "FONT", "3", ProfileSectionMatch::Contains);
    EXPECT_EQ(Read(file, u"[MultiWnd]", u"FONT"), u"3");
    EXPECT_EQ(Read(file, u"[Other]", u"NAME"), u"a b");
}

TEST(ControllerText, PreparesSpecialCharactersBackslashesAndTwoByteCharacters) {
    struct Case {
        const char* name;
        const char* in;
        int32_t language;
        const char* out;
        std::vector<uint8_t> attributes; // first bytes after the call
    } cases[] = {
        {"symbol in English",
         "x\x07"
         "by",
         1,
         "x\x81\x9Cy",
         {1, 2, 1, 1}},
        {"backslash",
         "a\\b",
         1,
         "a\x1F"
         "b",
         {1, 1, 1}},
        {"letter outside a-p stays", "\x07q", 2, "\x07q", {1, 1}},
        {"code page 932 pair keeps a 0x5C trail byte", "\x83\x5C!", 0, "\x83\x5C!", {2, 1, 1}},
        {"same pair in a single-byte language", "\x83\x5C!", 2, "\x83\x1F!", {1, 1, 1}},
        {"wide-character language", "\xB0\xA1\x5C", 9, "\xB0\xA1\x1F", {2, 1, 1}},
        {"lead byte at the end stands alone", "a\x82", 0, "a\x82", {1, 1}},
        {"marker at the end stands alone", "a\x07", 1, "a\x07", {1, 1}},
    };
    for (const Case& c : cases) {
        char text[16] = {};
        std::strcpy(text, c.in);
        uint8_t attributes[8];
        std::memset(attributes, 0xEE, sizeof attributes);
        EXPECT_EQ(PrepareControllerText(text, 8, c.language, attributes),
                  static_cast<long>(std::strlen(c.in)))
            << c.name;
        EXPECT_STREQ(text, c.out) << c.name;
        for (size_t i = 0; i < c.attributes.size(); ++i)
            EXPECT_EQ(attributes[i], c.attributes[i]) << c.name << i;
        EXPECT_EQ(attributes[7], 1) << c.name; // the first `capacity` bytes are all set
    }
}

TEST(ControllerText, RefusesTextLongerThanTheCapacityAndChangesNothing) {
    char text[] = "ab\\cd";
    uint8_t attributes[4] = {9, 9, 9, 9};
    EXPECT_EQ(PrepareControllerText(text, 4, 1, attributes), -1);
    EXPECT_STREQ(text, "ab\\cd");
    EXPECT_EQ(attributes[0], 9);
    EXPECT_EQ(PrepareControllerText(text, 5, 1, nullptr), 5);
}

TEST(ControllerText, RestoresControllerBytes) {
    struct Case {
        const char* name;
        std::string in;
        int32_t language;
        size_t maxChars;
        std::string out;
    } cases[] = {
        {"German symbol back to its letter", "\x81\x9C", 2, 8,
         "\x07"
         "b"},
        {"rows c and h share a symbol: c", "\x81\xA5", 2, 8,
         "\x07"
         "c"},
        {"English keeps the code page 932 pair", "\x81\x9C", 1, 8, "\x81\x9C"},
        {"0x1F back to a backslash", "a\x1F", 1, 8, "a\\"},
        {"stops at the character count", "abcdef", 1, 3, "abc"},
        {"stops at a zero byte", std::string("ab\0cd", 5), 1, 8, "ab"},
        {"a pair counts once", "\x82\xA0\x82\xA2x", 0, 2, "\x82\xA0\x82\xA2"},
        {"lead byte at the end", "a\x82", 0, 8, "a\x82"},
    };
    for (const Case& c : cases) {
        std::vector<char> out(c.in.size() + 1, '\x55');
        size_t n = RestoreControllerText(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size(),
                                         c.maxChars, c.language, out.data());
        EXPECT_EQ(std::string(out.data(), n), c.out) << c.name;
        EXPECT_EQ(out[n], 0) << c.name;
    }
}

TEST(ControllerText, LeadBytesByLanguageClass) {
    EXPECT_TRUE(IsLeadByte(0x81, 0));
    EXPECT_TRUE(IsLeadByte(0xFC, 1));
    EXPECT_FALSE(IsLeadByte(0xA0, 1)); // half-width katakana
    EXPECT_FALSE(IsLeadByte(0xFD, 0));
    EXPECT_TRUE(IsLeadByte(0xFE, 8));
    EXPECT_TRUE(IsLeadByte(0xA0, 10));
    EXPECT_FALSE(IsLeadByte(0x80, 9));
    EXPECT_FALSE(IsLeadByte(0x81, 2));
    EXPECT_FALSE(IsLeadByte(0x81, 13));
}

} // namespace
