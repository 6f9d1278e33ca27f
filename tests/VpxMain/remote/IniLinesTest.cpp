// The settings file's line editing: reads and edits checked on the whole file as written, so that a line
// lost, doubled or split shows in the comparison.
#include "VpxMain/remote/portable/IniLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The edit runs only after the lines are copied to the write side and the read side is cleared, so
// the returned text comes from the write copy alone. An edit that still needed the read lines
// would show up as a wrong result here.
std::string Rewrite(const std::string& file, const std::function<void(IniLines&)>& edit) {
    IniLines ini;
    ini.ReadFile(file);
    ini.CopyReadToWrite();
    ini.ClearReadLines();
    edit(ini);
    return ini.WriteFile();
}

TEST(IniLines, GetIntTable) {
    // The first line holds a commented-out header, which must not open the section: the entries
    // are found under "[s]" on the second line.
    const std::string file =
        "; [S]\r\n[s]\r\nhex=0x3E8\r\nempty=\r\nword=abc\r\nneg= -12\r\nKey=7\r\n\r\nlate=5\r\n"
        "[t]\r\nbig=99999999999\r\n";
    struct Case {
        const char* section;
        const char* key;
        // Every lookup passes -1 as the default, so "not found" (-1) stays apart from "found but
        // not a number" (0, as for word=abc).
        int expected;
    } cases[] = {
        {"S", "hex", 1000}, // the header's capitals do not matter
        {"s", "empty", -1}, // nothing after "=" gives the default
        {"s", "word", 0},   // letters read as 0
        {"s", "neg", -12},  // leading blank and sign
        {"s", "key", -1},   // the key's capitals do
        {"s", "late", -1},  // a blank line ends the section's entries
        {"s", "big", -1},   // another section's key
        {"t", "big", 2147483647}, {"missing", "hex", -1},
    };
    IniLines ini;
    ini.ReadFile(file);
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ini.GetInt(c.section, c.key, -1)) << c.section << "/" << c.key;
    // The sign comes before the 0x prefix, so "-0x10" gives -16. Digits count up to the first
    // other character ("12x" gives 12), and a prefix without digits gives 0.
    for (auto [text, value] :
         {std::pair{"0x1F", 31}, {"0X10", 16}, {"-0x10", -16}, {"12x", 12}, {"", 0}, {"0x", 0}})
        EXPECT_EQ(value, IniLines::ParseInt(text)) << text;
}

TEST(IniLines, EditsTable) {
    // 1500 characters in one line: a reader working in smaller chunks would split it, and the
    // extra line break would show in the comparison.
    const std::string longLine(1500, 'L');
    struct Case {
        const char* name;
        std::string before;
        std::function<void(IniLines&)> edit;
        std::string after;
    } cases[] = {
        {"a new key goes before the section's last entry", "[s]\r\na=1\r\nb=2\r\n[t]\r\n",
         [](IniLines& i) { i.SetString("s", "new", "x"); }, "[s]\r\na=1\r\nnew=x\r\nb=2\r\n[t]\r\n"},
        {"an existing key is replaced in place", "[s]\r\na=1\r\nb=2\r\n",
         [](IniLines& i) { i.SetString("S", "a", "9"); }, "[s]\r\na=9\r\nb=2\r\n"},
        {"a key behind a blank line is not found and added again", "[s]\r\n\r\na=1\r\n",
         [](IniLines& i) { i.SetString("s", "a", "2"); }, "[s]\r\n\r\na=2\r\na=1\r\n"},
        {"a missing section is appended with its key", "; c\r\n[t]\r\nx=1\r\n",
         [](IniLines& i) { i.SetString("serverapp", "RefreshTime", "2000"); },
         "; c\r\n[t]\r\nx=1\r\n[serverapp]\r\nRefreshTime=2000\r\n"},
        {"emptying keeps header, comments, blanks and other sections",
         "[u]\r\n;c\r\nname=1\r\n\r\npass=2\r\n[v]\r\nkeep=1\r\n", [](IniLines& i) { i.EmptySection("U"); },
         "[u]\r\n;c\r\n\r\n[v]\r\nkeep=1\r\n"},
        {"inserted lines follow the header in order", "[u]\r\n;c\r\n[v]\r\n",
         [](IniLines& i) {
             // The lines are handed over with a bare LF, yet the expected file has CR LF after
             // each of them.
             i.InsertSectionLines("u", {"a=1\n", "b=2\n"});
         },
         "[u]\r\na=1\r\nb=2\r\n;c\r\n[v]\r\n"},
        {"a long line and a bare LF line survive whole", "[x]\r\n" + longLine + "\r\n[s]\r\nlf=1\nlast=2",
         [](IniLines& i) { i.SetString("s", "lf", "3"); },
         "[x]\r\n" + longLine + "\r\n[s]\r\nlf=3\r\nlast=2\r\n"},
        {"edits of an empty file append", "", [](IniLines& i) { i.EmptySection("s"); }, ""},
    };
    // The whole text is compared, so sections the edit did not name are checked as well.
    for (const Case& c : cases) EXPECT_EQ(c.after, Rewrite(c.before, c.edit)) << c.name;
}

} // namespace
