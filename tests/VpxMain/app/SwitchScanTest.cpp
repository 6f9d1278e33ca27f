#include "VpxMain/app/portable/SwitchScan.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char16_t* line;
    uint32_t window;
    uint8_t kind;
    const char16_t* controller;
    const char16_t* pendant;
    uint8_t retry;
    int32_t offline;
    uint8_t modeKey;
    uint8_t type;
};

TEST(SwitchScan, ReadsEachSwitchByItsRules) {
    const ScanCase cases[] = {
        // The launcher's own form.
        {u" /H 1234 /P 83 /D 127.0.0.2 /S 127.0.0.1 /R 1 /NKTR /M 0 /L 2 /CT 1", 1234, 'S', u"127.0.0.2",
         u"127.0.0.1", 1, 0, 2, 1},
        // Hexadecimal values; /P 82 is the 'R' kind.
        {u"/H 0x3A2 /P 82", 930, 'R', u"", u"", 0, 0, 0, 0},
        {u"/H 0X1f", 31, 'S', u"", u"", 0, 0, 0, 0},
        // No blank after the switch: the value runs from the next blank, which belongs to another switch.
        {u"/H1234 /P 82", 0, 'R', u"", u"", 0, 0, 0, 0},
        // A switch given twice: the first one counts; the last switch runs to the end of the line.
        {u"/L 3 /L 2 /CT  7 ", 0, 'S', u"", u"", 0, 0, 3, 7},
        // Values keep only their low 8 bits; /M is read as unsigned.
        {u"/P 339 /M 257 /R 513", 0, 'S', u"", u"", 1, 1, 0, 0},
        // Not a number: 0. An address longer than 15 characters is cut.
        {u"/H abc /D 127.000.000.002.9", 0, 'S', u"127.000.000.002", u"", 0, 0, 0, 0},
        // Present but empty before the next switch: 0, not the default.
        {u"/P /D 127.0.0.2", 0, 0, u"127.0.0.2", u"", 0, 0, 0, 0},
        // Switches are case-sensitive.
        {u"/h 12 /p 82", 0, 'S', u"", u"", 0, 0, 0, 0},
        {u"", 0, 'S', u"", u"", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        VpxMainSwitches s = ScanSwitches(c.line);
        EXPECT_EQ(s.launcherWindow, c.window);
        EXPECT_EQ(s.pendantKind, c.kind);
        EXPECT_EQ(s.controller, c.controller);
        EXPECT_EQ(s.pendant, c.pendant);
        EXPECT_EQ(s.retry, c.retry);
        EXPECT_EQ(s.offline, c.offline);
        EXPECT_EQ(s.modeKey, c.modeKey);
        EXPECT_EQ(s.controllerType, c.type);
    }
}

TEST(SwitchScan, FlagTokensSetOfflineFlagAndName) {
    struct Case {
        const char16_t* token;
        int32_t offline;
        const char16_t* name;
    } cases[] = {
        {u"M", -1, u"keep"}, // the launcher's "/M 1" leaves a bare /M: on-line
        {u"M1", 1, u"keep"},
        {u"m0", 0, u"keep"},
        {u"M2", -1, u"keep"},
        {u"NKTR5000", 7, u"KTR5000"},
        {u"N\"Line 3 robot\"", 7, u"Line 3 robot"},
        {u"N  spaced ", 7, u"spaced"},
        {u"n", 7, u""},
        {u"X1", 7, u"keep"},
    };
    for (const auto& c : cases) {
        int32_t offline = 7;
        std::u16string name = u"keep";
        ApplyFlagToken(c.token, offline, name);
        EXPECT_EQ(offline, c.offline);
        EXPECT_EQ(name, c.name);
    }
}

} // namespace
