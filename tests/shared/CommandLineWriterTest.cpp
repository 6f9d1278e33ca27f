// The launcher's command line of the main program, read back by the main program's own switch scan and
// token parser: every value arrives, and no controller name can change another switch.
#include "VpxMain/app/portable/SwitchScan.h"
#include "shared/VpxMainCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The argument tokens of the written line: it has no quotes, so they are its blank-separated words.
std::vector<std::u16string> Tokens(const std::u16string& line) {
    std::vector<std::u16string> tokens;
    size_t pos = 0;
    while ((pos = line.find_first_not_of(u' ', pos)) != std::u16string::npos) {
        // A last word with no blank after it gives npos, which the min turns into the line's size.
        // The next search starts on the blank at end, so a run of blanks, or the one that opens
        // the line, yields no empty token.
        size_t end = std::min(line.find(u' ', pos), line.size());
        tokens.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

// Every field gets a value of its own, so a switch that lands in the wrong place shows. The status
// 0x81 has its top bit set on purpose: only the 1 below it may reach /M.
VpxMainCommandLine::Start Example(std::string name) {
    VpxMainCommandLine::Start s;
    s.launcherWindow = 196734;
    s.pendantKind = 'R';
    s.controller = "192.0.2.2";
    s.pendant = "192.0.2.1";
    s.retry = 1;
    s.controllerName = std::move(name);
    s.controllerStatus = 0x81;
    s.controllerMode = 2;
    s.controllerType = 3;
    return s;
}

TEST(CommandLineWriter, TheMainProgramReadsBackEveryValue) {
    std::u16string line = VpxMainCommandLine::Write(Example("KTR5100micro"));
    // The pendant kind goes out as the decimal code of its letter, so 'R' is written as 82. The
    // name follows /N with no blank between, while the other values are words of their own.
    EXPECT_EQ(line, u" /H 196734 /P 82 /D 192.0.2.2 /S 192.0.2.1 /R 1 /NKTR5100micro /M 1 /L 2 /CT 3");
    VpxMainSwitches s = ScanSwitches(line);
    EXPECT_EQ(s.launcherWindow, 196734u);
    EXPECT_EQ(s.pendantKind, 'R');
    EXPECT_EQ(s.controller, u"192.0.2.2");
    EXPECT_EQ(s.pendant, u"192.0.2.1");
    EXPECT_EQ(s.retry, 1);
    EXPECT_EQ(s.offline, 1) << "the alarm bit is not part of /M";
    EXPECT_EQ(s.modeKey, 2);
    EXPECT_EQ(s.controllerType, 3);
}

TEST(CommandLineWriter, HostileNamesChangeNothingElse) {
    // A name goes out whole or not at all: one blank, slash, quote, tab or byte beyond ASCII swaps
    // the entire name for TELARIX, as does an empty one.
    const std::pair<const char*, const char16_t*> cases[] = {
        {"KTR5000", u"KTR5000"},
        {"KTR-5000_a.1", u"KTR-5000_a.1"},
        {"", u"TELARIX"},
        {"X/L 3", u"TELARIX"},
        {"X/L", u"TELARIX"},
        {"A /H 1", u"TELARIX"},
        {"\"quoted\"", u"TELARIX"},
        {"tab\there", u"TELARIX"},
        {"\xe5\x90\x8d", u"TELARIX"},
        {"a/CT", u"TELARIX"},
    };
    // The line of a plain name is the yardstick, since a name may alter nothing but /N.
    const VpxMainSwitches expected = ScanSwitches(VpxMainCommandLine::Write(Example("KTR5000")));
    for (auto [name, written] : cases) {
        std::u16string line = VpxMainCommandLine::Write(Example(name));
        VpxMainSwitches s = ScanSwitches(line);
        EXPECT_EQ(s.launcherWindow, expected.launcherWindow) << name;
        EXPECT_EQ(s.modeKey, expected.modeKey) << name;
        EXPECT_EQ(s.controllerType, expected.controllerType) << name;
        EXPECT_EQ(s.offline, expected.offline) << name;
        EXPECT_EQ(s.retry, expected.retry) << name;

        int32_t offline = 0;
        std::u16string parsed;
        // Words that are values, such as 196734, have no slash and are passed over. The name
        // starts empty for each case, so a line without /N would fail too.
        for (const std::u16string& token : Tokens(line))
            if (token[0] == u'/') ApplyFlagToken(std::u16string_view(token).substr(1), offline, parsed);
        EXPECT_EQ(parsed, written) << name;
    }
}

} // namespace
