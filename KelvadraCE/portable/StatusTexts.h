// The five texts of the editor's status line and what the access level allows: which language text each
// state shows, and the formats of the step and line counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace status_texts {

// Language text ids.
enum : uint16_t {
    kTextLine = 1007,
    kTextStep = 1008,
    kTextModePreview = 1030,
    kTextModeMonitor = 1031,
    kTextModeEdit = 1032,
    kTextLevelOther = 1033,
    kTextLevel1 = 1034,
    kTextLevelMiddle = 1035,
    kTextLevel7 = 1036,
    kTextSystemLadder = 1037,
    kTextUserLadder = 1038,
    kTextOtherLadder = 1039,
    kTextModeAltered = 1040,
    kTextLevel3 = 1041,
};

uint16_t ModeText(bool edit, bool monitor, bool altered);
uint16_t LevelText(int16_t level);
// 0 when the section type has no text.
uint16_t SectionText(int16_t ladderType);
// The section text after the control's section-change event: any type but 0 and 1 counts as 2.
uint16_t SectionTextOfEvent(int16_t ladderType);
// "<label>:%05d" of n / 2 + 3, n the control's step total taken as an unsigned 16-bit number.
std::u16string StepText(std::u16string_view label, int32_t totalSteps);
// "<label>:%05d/%05d": the current line and the last line (0 for an empty section).
std::u16string LineText(std::u16string_view label, int32_t currentLine, int32_t totalLines);

} // namespace status_texts

namespace edit_access {

inline constexpr int16_t kSystemLadder = 0;
inline constexpr int16_t kUserLadder = 1;

// Whether the level may edit the section: 2 to 6 the user ladder only, 7 any section.
bool MayEdit(int16_t level, int16_t ladderType);
// Levels that may save and whose Space keys reach the control in edit state.
bool MayWrite(int16_t level);

} // namespace edit_access
