// The manual menu file's check and reader: which files the menu takes, what it refuses (a name that could
// leave the folder or the viewer's argument), and its long lines.
#include "VpxMain/generalarea/portable/ManualMenuFile.h"
#include "VpxMain/hosted/portable/ExternalAppRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Pairs(int count, int first = 1) {
    std::string text;
    for (int n = first; n < first + count; ++n)
        text += "FILE" + std::to_string(n) + "=m" + std::to_string(n) + ".pdf\nMENU" + std::to_string(n) +
                "=Manual " + std::to_string(n) + "\n";
    return text;
}

TEST(ManualMenu, CheckAndReaderTable) {
    const std::string kanji24 = "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x7d\x83\x6a\x83\x85\x83\x41\x83\x8b"
                                "\x82\xa0\x82\xa2\x82\xa4"; // 12 double-byte characters
    const struct {
        const char* name;
        std::string text;
        int check;       // 0 or -1
        int failingLine; // lines read by the check
        int read;        // the reader's result for ENGLISH
        std::size_t entries;
    } cases[] = {
        {"16 pairs", "[ENGLISH]\n" + Pairs(16), 0, 33, 0, 16},
        {"17th pair", "[ENGLISH]\n" + Pairs(17), -1, 34, -1, 16},
        {"lower-case keys and header", "[english]\nfile1=a.pdf\nmenu1=A\n", 0, 3, -1, 0},
        {"lower-case keys under a capital header", "[ENGLISH]\nfile1=a.pdf\nmenu1=A\n", 0, 3, -1, 0},
        {"24 bytes with double-byte characters", "[ENGLISH]\nFILE1=a.pdf\nMENU1=" + kanji24 + "\n", 0, 3, 0,
         1},
        {"25 bytes", "[ENGLISH]\nFILE1=a.pdf\nMENU1=x" + kanji24 + "\n", -1, 3, -1, 0},
        {"MENU before FILE", "[ENGLISH]\nMENU1=A\nFILE1=a.pdf\n", -1, 2, -1, 0},
        {"two FILE keys", "[ENGLISH]\nFILE1=a.pdf\nFILE1=b.pdf\n", -1, 3, -1, 0},
        {"wrong number", "[ENGLISH]\nFILE2=a.pdf\nMENU2=A\n", -1, 2, -1, 0},
        {"pending FILE at the end", "[ENGLISH]\nFILE1=a.pdf\n", -1, 2, -1, 0},
        {"pending FILE at a header", "[ENGLISH]\nFILE1=a.pdf\n[GERMAN]\n", -1, 3, -1, 0},
        {"unknown language", "[KLINGON]\n" + Pairs(1), -1, 1, -1, 0},
        {"entry outside a section", Pairs(1), -1, 1, -1, 0},
        {"entries kept before the next section",
         "; manuals\n\n[ENGLISH]\n" + Pairs(2) + "[GERMAN]\n" + Pairs(1), 0, 10, -1, 2},
        {"quoted menu text keeps blanks", "[ENGLISH]\n\tFILE1 = a b.pdf\r\nMENU1=\"Arc welding\"  \r\n", 0, 3,
         0, 1},
        {"section found past another language", "[GERMAN]\n" + Pairs(1) + "[ENGLISH]\n" + Pairs(3), 0, 10, 0,
         3},
    };
    for (const auto& c : cases) {
        int lines = -7;
        EXPECT_EQ(manual::CheckManualMenu(c.text, lines), c.check) << c.name;
        EXPECT_EQ(lines, c.failingLine) << c.name;
        std::vector<manual::MenuEntry> entries;
        EXPECT_EQ(manual::ReadManualMenuSection(c.text, u"ENGLISH", entries), c.read) << c.name;
        EXPECT_EQ(entries.size(), c.entries) << c.name;
    }
    std::vector<manual::MenuEntry> entries;
    ASSERT_EQ(manual::ReadManualMenuSection("[ENGLISH]\nFILE1 = a b.pdf\nMENU1=\"Arc welding\"  \n",
                                            u"ENGLISH", entries),
              0);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].file, "ab.pdf");
    EXPECT_EQ(entries[0].text, "Arc welding");
}

TEST(ManualMenu, FileValuesThatCouldLeaveTheFolderOrTheArgumentAreRefused) {
    const struct {
        std::string value;
        bool taken;
    } cases[] = {
        {"a.pdf", true},      {"A.PDF", true},    {"x..y.pdf", true},   {"..\\x.pdf", false},
        {"sub/x.pdf", false}, {"C:x.pdf", false}, {"a\x01.pdf", false}, {"a\".pdf", false},
        {"a.txt", false},     {".pdf", false},    {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(manual::IsManualFileName(c.value), c.taken) << c.value;
        const std::string text = "[ENGLISH]\nFILE1=\"" + c.value + "\"\nMENU1=A\n";
        int lines = 0;
        EXPECT_EQ(manual::CheckManualMenu(text, lines), c.taken ? 0 : -1) << c.value;
        if (!c.taken) EXPECT_EQ(lines, 2) << c.value;
    }
    EXPECT_EQ(external::ViewerCommandLine(1, 4242, u"a b.pdf"), u"/L1 /H4242 /N\"a b.pdf\"");
}

TEST(ManualMenu, LongLinesAreReadInPieces) {
    // A 600-character line is two lines to the reader: the check fails on the piece after the first.
    std::string text = "[ENGLISH]\n;" + std::string(599, 'x') + "\n";
    int lines = 0;
    EXPECT_EQ(manual::CheckManualMenu(text, lines), -1);
    EXPECT_EQ(lines, 3);
}

} // namespace
