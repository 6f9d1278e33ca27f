// The button sizes of the three menus (0 main menu, 1 pull-down bar, 2 instruction list): their entries
// in the settings file and the property values of each size. Size codes: 1 large, 2 standard, 3 small;
// any other code has no preset and changes nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

inline constexpr char kButtonSizeKey[] = "BUTTON_SIZE";
inline constexpr char kButtonBoldKey[] = "BUTTON_BOLD";
inline constexpr int kButtonSizeStandard = 2;

// "[MainMenu]", "[PulldownMenu]" or "[InstList]"; nullptr for another target.
const char* ButtonSettingSection(int target);
// 2 for the size key, 0 for the bold key, -1 for any other key.
int ButtonSettingDefault(std::string_view key);
// The value of key for target in the settings file's bytes, read in whole lines: the section opens at a
// line equal to its section line (line end removed) and closes at a line starting with "["; the first
// line inside it containing the key gives its last non-blank character as a digit. The default when the
// section or the key is missing; -1 for a key that is neither of the two.
int ReadButtonSettingText(std::string_view content, int target, std::string_view key);

// Where a preset value goes.
enum class PresetTarget { MainMenu, MainMenuSub, Pulldown, PulldownSub, Status };
struct PresetWrite {
    PresetTarget target;
    int id;
    int32_t value;
    bool operator==(const PresetWrite&) const = default;
};
// A size's key-packet byte (size 1 -> 2, 2 -> 0, 3 -> 1) and its property writes, in order.
struct PresetPlan {
    uint8_t statusByte = 0;
    std::vector<PresetWrite> writes;
};

std::optional<PresetPlan> MainMenuPresetPlan(int size, int32_t bold);
// The bar's own properties, then the main menu's top (101: bar top + bar height H) and height (105:
// 480 - top - 42) and the status area's height (107: H); the caller skips the writes of a missing area.
std::optional<PresetPlan> PulldownPresetPlan(int size, int32_t bold, int32_t barTop);

struct InstListPreset {
    int32_t width, height, subWidth, subHeight, fontSize;
    uint8_t statusByte;
};
const InstListPreset* FindInstListPreset(int size);
