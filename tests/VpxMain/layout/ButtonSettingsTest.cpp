// The menus' button settings: how the settings file is read, and the property values of each size.
#include "VpxMain/layout/portable/ButtonSettings.h"
#include "VpxMain/layout/portable/LayoutRecords.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ButtonSettings, ReadsWholeLinesOfItsSectionOnly) {
    // A line longer than the old 63-byte parts before the section: it must not open it.
    const std::string longLine = "[Other]" + std::string(100, 'x') + "\r\n";
    const std::string file = longLine +
                             "[MainMenu]\r\n"
                             "BUTTON_SIZE = 3\r\n"
                             "BUTTON_BOLD=1\r\n"
                             "[PulldownMenu]x\r\n" // not the section line: the section line must equal it
                             "BUTTON_SIZE=1\r\n"
                             "[PulldownMenu]\n"
                             "OTHER=5\n"
                             "\tBUTTON_SIZE =\t3 \n"
                             "[InstList]\n"
                             "BUTTON_BOLD=1\n";
    struct Case {
        std::string content;
        int target;
        const char* key;
        int expected;
    } cases[] = {
        {file, 0, kButtonSizeKey, 3},
        {file, 0, kButtonBoldKey, 1},
        {file, 1, kButtonSizeKey, 3},
        {file, 1, kButtonBoldKey, 0}, // closed by the next section without the key
        {file, 2, kButtonSizeKey, 2}, // section at the end without the key
        {file, 2, kButtonBoldKey, 1},
        {"[MainMenu]\n", 2, kButtonSizeKey, 2}, // no section
        {"", 0, kButtonBoldKey, 0},
        {file, 0, "BUTTON_WIDTH", -1},
        {file, 3, kButtonSizeKey, 2}, // no such target: the default
        {"[MainMenu]\nBUTTON_SIZE=0\n", 0, kButtonSizeKey, 0},
        {"[MainMenu]\nBUTTON_SIZE=\n", 0, kButtonSizeKey, 0}, // "=" is its last character
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadButtonSettingText(c.content, c.target, c.key), c.expected)
            << c.content.substr(0, 40) << " target " << c.target << " " << c.key;
}

TEST(ButtonSettings, SizesOutsideOneToThreeHaveNoPreset) {
    for (int size : {0, 4, -1, 0x80}) {
        EXPECT_FALSE(MainMenuPresetPlan(size, 0)) << size;
        EXPECT_FALSE(PulldownPresetPlan(size, 0, 0)) << size;
        EXPECT_EQ(FindInstListPreset(size), nullptr) << size;
    }
}

int32_t ValueOf(const PresetPlan& plan, PresetTarget target, int id) {
    for (const PresetWrite& write : plan.writes)
        if (write.target == target && write.id == id) return write.value;
    return -1;
}

TEST(ButtonSettings, PresetsFollowTheSizeTables) {
    using enum PresetTarget;
    struct Case {
        int size;
        uint8_t statusByte;
        int32_t mainWidth, mainHeight, subWidth, barHeight, pullSubHeight;
        int32_t instWidth, instSubHeight;
        uint8_t instStatus;
    } cases[] = {{1, 2, 120, 70, 160, 56, 55, 80, 47, 2},
                 {2, 0, 110, 58, 150, 43, 45, 70, 35, 0},
                 {3, 1, 95, 47, 135, 32, 32, 60, 25, 1}};
    for (const Case& c : cases) {
        auto main = MainMenuPresetPlan(c.size, 1);
        auto pull = PulldownPresetPlan(c.size, 1, 0);
        const InstListPreset* inst = FindInstListPreset(c.size);
        ASSERT_TRUE(main && pull && inst);
        EXPECT_EQ(main->statusByte, c.statusByte);
        EXPECT_EQ(pull->statusByte, c.statusByte);
        EXPECT_EQ(inst->statusByte, c.instStatus);
        EXPECT_EQ(ValueOf(*main, MainMenu, 121), c.mainWidth) << c.size;
        EXPECT_EQ(ValueOf(*main, MainMenu, 122), c.mainHeight) << c.size;
        EXPECT_EQ(ValueOf(*main, MainMenuSub, 222), c.subWidth) << c.size;
        EXPECT_EQ(ValueOf(*main, MainMenu, 107), 1) << "bold";
        EXPECT_EQ(ValueOf(*main, MainMenuSub, 225), 1) << "bold";
        EXPECT_EQ(ValueOf(*pull, Pulldown, 106), c.barHeight) << c.size;
        EXPECT_EQ(ValueOf(*pull, PulldownSub, 223), c.pullSubHeight) << c.size;
        EXPECT_EQ(ValueOf(*pull, Pulldown, 108), 1) << "bold";
        EXPECT_EQ(inst->width, c.instWidth);
        EXPECT_EQ(inst->subHeight, c.instSubHeight);
    }
    // The main menu's first writes: icon top before caption top, as the menu lays its captions out.
    auto standard = MainMenuPresetPlan(2, 0);
    ASSERT_GE(standard->writes.size(), 2u);
    EXPECT_EQ(standard->writes[0], (PresetWrite{MainMenu, 126, 26}));
    EXPECT_EQ(standard->writes[1], (PresetWrite{MainMenu, 125, 10}));
}

TEST(ButtonSettings, TheSmallBarMovesTheMainMenuAndSizesTheStatusArea) {
    using enum PresetTarget;
    auto small = PulldownPresetPlan(3, 0, 0);
    ASSERT_TRUE(small);
    EXPECT_EQ(ValueOf(*small, MainMenu, 101), 32);
    EXPECT_EQ(ValueOf(*small, MainMenu, 105), 406);
    EXPECT_EQ(ValueOf(*small, Status, 107), 32);
    auto large = PulldownPresetPlan(1, 0, 10);
    EXPECT_EQ(ValueOf(*large, MainMenu, 101), 66);
    EXPECT_EQ(ValueOf(*large, MainMenu, 105), 480 - 66 - 42);
}

TEST(StartupRecordTests, ModesNeedTheProgramMenuAndItemsNeedTheControllerFlag) {
    auto params = [](std::initializer_list<std::pair<int, uint8_t>> bytes) {
        StartupParams p;
        for (int i = 0; i < 17; ++i) p.p[i] = 0;
        for (auto [at, value] : bytes) p.p[at] = value;
        return p;
    };
    struct Case {
        const char* name;
        StartupParams p;
        int mode1, mode4, mode8;
    } cases[] = {
        {"bytes 4 and 7 zero", params({{10, 1}, {11, 1}}), 0, 0, 0},
        {"byte 7 alone", params({{7, 1}, {10, 1}}), 1, 0, 1},
        {"byte 4 bits", params({{4, 0x05}}), 1, 1, 0},
        {"byte 4 bit 0 with 11", params({{4, 1}, {11, 1}}), 1, 1, 0},
        {"byte 7 not 1", params({{7, 2}, {10, 1}}), 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartupModeEnabled(c.p, 1), c.mode1) << c.name;
        EXPECT_EQ(StartupModeEnabled(c.p, 4), c.mode4) << c.name;
        EXPECT_EQ(StartupModeEnabled(c.p, 8), c.mode8) << c.name;
        EXPECT_EQ(StartupModeEnabled(c.p, 2), (c.p.p[4] & 2) ? 1 : 0) << c.name;
    }
    EXPECT_EQ(StartupItemDefined(params({{12, 3}}), 1), 0) << "byte 5 zero";
    EXPECT_EQ(StartupItemDefined(params({{5, 1}, {12, 2}}), 1), 0);
    EXPECT_EQ(StartupItemDefined(params({{5, 1}, {12, 2}}), 2), 1);
    EXPECT_EQ(StartupItemDefined(params({{7, 1}, {14, 3}}), 3), 0) << "bytes 7 and 14 are not these flags";
    EXPECT_EQ(StartupManualFlags(params({{1, 4}})), 0);
    EXPECT_EQ(StartupManualFlags(params({{1, 6}})), 6);
}

} // namespace
