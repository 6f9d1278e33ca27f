/*
 * Reads button size and bold settings from ini-style text and turns a size code into concrete
 * layout numbers. The reader works on text already in memory and falls back to a default when the
 * section or key is absent. The plan functions change no window: they return a list of property
 * writes, each with its target, plus a status byte for the caller to apply. Size codes run from 1
 * to 3 and select a table row by size - 1; any other code gives an empty result.
 */
#include "VpxMain/layout/portable/ButtonSettings.h"
#include "ui/base/portable/PanelProperties.h"

#include <string>

namespace {

// Indexed by the target number, so the order is part of the interface: 0 main menu, 1 pulldown, 2
// instruction list.
constexpr const char* kSections[3] = {"[MainMenu]", "[PulldownMenu]", "[InstList]"};

// Strips any run of CR and LF, so files with either line ending compare equal to the section
// names.
std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

struct MainMenuPreset {
    int32_t width, height, captionTop, iconTop, spacing, fontSize, subWidth, subHeight, subColumnGap;
    uint8_t statusByte;
};
// Rows go from the largest buttons to the smallest. The status byte does not follow the row
// number: sizes 1, 2 and 3 carry 2, 0 and 1, as in the other two tables.
constexpr MainMenuPreset kMainMenuPresets[3] = {
    {120, 70, 12, 32, 5, 1, 160, 60, 5, 2},
    {110, 58, 10, 26, 5, 2, 150, 50, 5, 0},
    {95, 47, 5, 18, 3, 3, 135, 40, 3, 1},
};

struct PulldownPreset {
    int32_t fontSize, barHeight, subWidth, subHeight;
    uint8_t statusByte;
};
constexpr PulldownPreset kPulldownPresets[3] = {
    {1, 56, 135, 55, 2},
    {2, 43, 120, 45, 0},
    {3, 32, 120, 32, 1},
};
constexpr int32_t kPulldownBarWidth = 338;
constexpr int32_t kScreenHeight = 480;
// Height kept free below the main menu when its height is worked out from the bar.
constexpr int32_t kBelowMainMenu = 42;

constexpr InstListPreset kInstListPresets[3] = {
    {80, 45, 90, 47, 1, 2},
    {70, 33, 80, 35, 2, 0},
    {60, 22, 70, 25, 3, 1},
};

} // namespace

const char* ButtonSettingSection(int target) {
    return target >= 0 && target < 3 ? kSections[target] : nullptr;
}

// The -1 for an unknown key also tells ReadButtonSettingText to give up before it searches.
int ButtonSettingDefault(std::string_view key) {
    if (key == kButtonSizeKey) return kButtonSizeStandard;
    if (key == kButtonBoldKey) return 0;
    return -1;
}

int ReadButtonSettingText(std::string_view content, int target, std::string_view key) {
    int fallback = ButtonSettingDefault(key);
    const char* section = ButtonSettingSection(target);
    // An unknown key returns -1 here. A known key with a bad target returns that key's default.
    if (fallback < 0 || !section) return fallback;
    bool inSection = false;
    while (!content.empty()) {
        size_t end = content.find('\n');
        // The line is taken with its line feed, so removing it always shortens the content and the
        // loop ends, even on blank lines. A last line without a line feed takes all that remains.
        std::string_view line = content.substr(0, end == std::string_view::npos ? content.size() : end + 1);
        content.remove_prefix(line.size());
        line = WithoutLineEnd(line);
        if (!inSection) {
            // The whole line must equal the section name; a trailing blank or different case is no
            // match.
            inSection = line == section;
            continue;
        }
        // The next bracketed line ends the section, so a key of the same name further down is not
        // picked up.
        if (!line.empty() && line.front() == '[') return fallback;
        // The key may stand anywhere in the line, and the first line containing it decides the
        // result.
        if (line.find(key) == std::string_view::npos) continue;
        std::string packed;
        for (char c : line)
            if (c != ' ' && c != '\t') packed += c;
        // With blanks removed, the last character is the value: a line ending in "= 2 " gives 2,
        // and one ending in "=12" also gives 2.
        char last = packed.back();
        // One digit: the codes in use are single digits; another character reads as 0.
        return last >= '0' && last <= '9' ? last - '0' : 0;
    }
    return fallback;
}

std::optional<PresetPlan> MainMenuPresetPlan(int size, int32_t bold) {
    if (size < 1 || size > 3) return std::nullopt;
    const MainMenuPreset& p = kMainMenuPresets[size - 1];
    PresetPlan plan;
    plan.statusByte = p.statusByte;
    using enum PresetTarget;
    // A zero offset produces no write, leaving the menu's current value alone. Every row in the
    // table has both offsets, so both are written today.
    if (p.iconTop) plan.writes.push_back({MainMenu, MAINMENU_PROP_ICON_TOP, p.iconTop});
    if (p.captionTop) plan.writes.push_back({MainMenu, MAINMENU_PROP_TEXT_TOP, p.captionTop});
    plan.writes.insert(plan.writes.end(), {{MainMenu, MAINMENU_PROP_BUTTON_WIDTH, p.width},
                                           {MainMenu, MAINMENU_PROP_BUTTON_HEIGHT, p.height},
                                           {MainMenu, MAINMENU_PROP_BUTTON_SPACING, p.spacing},
                                           {MainMenu, MAINMENU_PROP_BUTTON_GAP, 2},
                                           {MainMenu, MAINMENU_PROP_FONT_SIZE, p.fontSize},
                                           {MainMenu, MAINMENU_PROP_FONT_BOLD, bold},
                                           {MainMenuSub, MAINMENU_PROP_SUB_FONT_SIZE, p.fontSize},
                                           {MainMenuSub, MAINMENU_PROP_SUB_FONT_BOLD, bold},
                                           {MainMenuSub, MAINMENU_PROP_SUB_BUTTON_WIDTH, p.subWidth},
                                           {MainMenuSub, MAINMENU_PROP_SUB_BUTTON_HEIGHT, p.subHeight},
                                           {MainMenuSub, MAINMENU_SUB_PROP_COLUMN_GAP, p.subColumnGap},
                                           {MainMenuSub, MAINMENU_SUB_PROP_ROW_GAP, 3},
                                           {MainMenuSub, MAINMENU_SUB_PROP_ICON_WIDTH, 24},
                                           {MainMenuSub, MAINMENU_SUB_PROP_ICON_LEFT, 7},
                                           {MainMenuSub, MAINMENU_SUB_PROP_TEXT_LEFT, 36},
                                           {MainMenuSub, MAINMENU_SUB_PROP_LEFT_MARGIN, 6},
                                           {MainMenuSub, MAINMENU_SUB_PROP_TOP_MARGIN, 6}});
    return plan;
}

// The bar's height also decides where the main menu starts and how tall the status strip is, so
// one plan carries the writes for all of them and they stay aligned.
std::optional<PresetPlan> PulldownPresetPlan(int size, int32_t bold, int32_t barTop) {
    if (size < 1 || size > 3) return std::nullopt;
    const PulldownPreset& p = kPulldownPresets[size - 1];
    // For size 2 with barTop 0 the menu starts at 43 and gets a height of 480 - (43 + 42) = 395.
    int32_t menuTop = barTop + p.barHeight;
    using enum PresetTarget;
    PresetPlan plan;
    plan.statusByte = p.statusByte;
    plan.writes = {{Pulldown, PULLDOWN_PROP_FONT_SIZE, p.fontSize},
                   {Pulldown, PULLDOWN_PROP_FONT_BOLD, bold},
                   {Pulldown, PULLDOWN_PROP_WIDTH, kPulldownBarWidth},
                   {Pulldown, PULLDOWN_PROP_HEIGHT, p.barHeight},
                   {PulldownSub, PULLDOWN_PROP_SUB_BUTTON_WIDTH, p.subWidth},
                   {PulldownSub, PULLDOWN_PROP_SUB_BUTTON_HEIGHT, p.subHeight},
                   {MainMenu, MAINMENU_PROP_TOP, menuTop},
                   {MainMenu, MAINMENU_PROP_HEIGHT, kScreenHeight - (menuTop + kBelowMainMenu)},
                   {Status, STATUS_PROP_HEIGHT, p.barHeight}};
    return plan;
}

// The pointer refers to the static table, so it stays valid and must not be freed. A size outside
// 1 to 3 gives null, which the caller has to check.
const InstListPreset* FindInstListPreset(int size) {
    return size >= 1 && size <= 3 ? &kInstListPresets[size - 1] : nullptr;
}
