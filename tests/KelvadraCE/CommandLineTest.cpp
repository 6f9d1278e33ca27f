// The editor's command line: switches in any order, numbers in decimal or 0x hexadecimal, nothing without /L.
#include "KelvadraCE/portable/CommandLineReader.h"

#include <gtest/gtest.h>

#include "shared/LadderEditorProtocol.h"

using namespace KelvadraCommandLine;

namespace {

struct LineCase {
    const char* name;
    const char16_t* line;
    int32_t language; // -1: no /L
    uint32_t host;
    int16_t level;
    int16_t layout;
};

const LineCase kLines[] = {
    {"usual", u" /L0 /H1234 /S3 /P1", 0, 1234, 3, 1},
    {"no leading blank", u"/L0 /H1234 /S3 /P1", 0, 1234, 3, 1},
    {"any order", u"/P2 /S7 /H99 /L5", 5, 99, 7, 2},
    {"compact with a leading zero", u"/L1 /H1 /S1 /P02", 1, 1, 1, 2},
    {"layout 3 is standard", u"/L1 /H1 /S1 /P3", 1, 1, 1, 1},
    {"hexadecimal host", u"/L1 /H0x4D2", 1, 1234, 0, 1},
    {"upper-case X", u"/L1 /H0X4d2", 1, 1234, 0, 1},
    {"digits stop at a letter", u"/L1 /H12ab", 1, 12, 0, 1},
    {"x after a digit other than 0", u"/L1 /H1x4D2", 1, 1, 0, 1},
    {"no digits", u"/Lx /Habc /S /P", 0, 0, 0, 1},
    {"level keeps its low 16 bits", u"/L0 /S65539", 0, 0, 3, 1},
    {"negative level", u"/L0 /S-1", 0, 0, -1, 1},
    {"first occurrence counts", u"/L2 /H5 /H6", 2, 5, 0, 1},
    {"host beyond 32 bits wraps", u"/L0 /H4294967297", 0, 1, 0, 1},
    {"without /L nothing is read", u"/H1234 /S3 /P2", -1, 0, 0, 0},
    {"empty", u"", -1, 0, 0, 0},
};

TEST(CommandLine, ReadsEverySwitchByItsFirstOccurrence) {
    for (const auto& c : kLines) {
        SCOPED_TRACE(c.name);
        const Values v = Read(c.line);
        EXPECT_EQ(v.language.value_or(-1), c.language);
        EXPECT_EQ(v.hostWindow, c.host);
        EXPECT_EQ(v.level, c.level);
        EXPECT_EQ(v.layout, c.layout);
        if (c.language == -1) {
            EXPECT_TRUE(v.mapName.empty());
            EXPECT_EQ(v.mapSize, 0u);
        } else {
            EXPECT_EQ(v.mapName, u"LadderMapFile");
            EXPECT_EQ(v.mapSize, 240640u);
        }
    }
}

TEST(CommandLine, WhatTheHostWritesReadsBack) {
    const Values v = Read(Write(13, 0x7FFF1234u, 7, 2));
    EXPECT_EQ(v.language, 13);
    EXPECT_EQ(v.hostWindow, 0x7FFF1234u);
    EXPECT_EQ(v.level, 7);
    EXPECT_EQ(v.layout, 2);
}

} // namespace
