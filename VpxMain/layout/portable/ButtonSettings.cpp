#include "VpxMain/layout/portable/ButtonSettings.h"

#include <string>

namespace {

constexpr const char* kSections[3] = {"[MainMenu]", "[PulldownMenu]", "[InstList]"};

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

struct MainMenuPreset {
    int32_t width, height, captionTop, iconTop, spacing, fontSize, subWidth, subHeight, subColumnGap;
    uint8_t statusByte;
};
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

int ButtonSettingDefault(std::string_view key) {
    if (key == kButtonSizeKey) return kButtonSizeStandard;
    if (key == kButtonBoldKey) return 0;
    return -1;
}

int ReadButtonSettingText(std::string_view content, int target, std::string_view key) {
    int fallback = ButtonSettingDefault(key);
    const char* section = ButtonSettingSection(target);
    if (fallback < 0 || !section) return fallback;
    bool inSection = false;
    while (!content.empty()) {
        size_t end = content.find('\n');
        std::string_view line = content.substr(0, end == std::string_view::npos ? content.size() : end + 1);
        content.remove_prefix(line.size());
        line = WithoutLineEnd(line);
        if (!inSection) {
            inSection = line == section;
            continue;
        }
        if (!line.empty() && line.front() == '[') return fallback;
        if (line.find(key) == std::string_view::npos) continue;
        std::string packed;
        for (char c : line)
            if (c != ' ' && c != '\t') packed += c;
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
    if (p.iconTop) plan.writes.push_back({MainMenu, 126, p.iconTop});
    if (p.captionTop) plan.writes.push_back({MainMenu, 125, p.captionTop});
    plan.writes.insert(plan.writes.end(), {{MainMenu, 121, p.width},
                                           {MainMenu, 122, p.height},
                                           {MainMenu, 123, p.spacing},
                                           {MainMenu, 124, 2},
                                           {MainMenu, 106, p.fontSize},
                                           {MainMenu, 107, bold},
                                           {MainMenuSub, 224, p.fontSize},
                                           {MainMenuSub, 225, bold},
                                           {MainMenuSub, 222, p.subWidth},
                                           {MainMenuSub, 223, p.subHeight},
                                           {MainMenuSub, 230, p.subColumnGap},
                                           {MainMenuSub, 231, 3},
                                           {MainMenuSub, 232, 24},
                                           {MainMenuSub, 228, 7},
                                           {MainMenuSub, 229, 36},
                                           {MainMenuSub, 226, 6},
                                           {MainMenuSub, 227, 6}});
    return plan;
}

std::optional<PresetPlan> PulldownPresetPlan(int size, int32_t bold, int32_t barTop) {
    if (size < 1 || size > 3) return std::nullopt;
    const PulldownPreset& p = kPulldownPresets[size - 1];
    int32_t menuTop = barTop + p.barHeight;
    using enum PresetTarget;
    PresetPlan plan;
    plan.statusByte = p.statusByte;
    plan.writes = {
        {Pulldown, 107, p.fontSize},        {Pulldown, 108, bold},
        {Pulldown, 105, kPulldownBarWidth}, {Pulldown, 106, p.barHeight},
        {PulldownSub, 222, p.subWidth},     {PulldownSub, 223, p.subHeight},
        {MainMenu, 101, menuTop},           {MainMenu, 105, kScreenHeight - (menuTop + kBelowMainMenu)},
        {Status, 107, p.barHeight}};
    return plan;
}

const InstListPreset* FindInstListPreset(int size) {
    return size >= 1 && size <= 3 ? &kInstListPresets[size - 1] : nullptr;
}
