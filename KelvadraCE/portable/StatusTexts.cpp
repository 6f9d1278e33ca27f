/*
 * Maps the editor's state to text ids, formats its counts, and decides by access level what may be
 * edited or saved.
 */
#include "KelvadraCE/portable/StatusTexts.h"

#include <cstdio>

namespace status_texts {

namespace {

std::u16string Widen(const char* text) {
    // Going through unsigned char keeps bytes above 127 from being sign-extended.
    std::u16string out;
    for (; *text; ++text) out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

} // namespace

// Edit outranks monitor, and altered shows only when neither is set.
uint16_t ModeText(bool edit, bool monitor, bool altered) {
    if (edit) return kTextModeEdit;
    if (monitor) return kTextModeMonitor;
    return altered ? kTextModeAltered : kTextModePreview;
}

uint16_t LevelText(int16_t level) {
    switch (level) {
    case 1:
        return kTextLevel1;
    case 3:
        return kTextLevel3;
    case 7:
        return kTextLevel7;
    case 2:
    case 4:
    case 5:
    case 6:
        return kTextLevelMiddle;
    default:
        return kTextLevelOther;
    }
}

uint16_t SectionText(int16_t ladderType) {
    switch (ladderType) {
    case 0:
        return kTextSystemLadder;
    case 1:
        return kTextUserLadder;
    case 2:
        return kTextOtherLadder;
    default:
        return 0;
    }
}

// Type 3 gives kTextOtherLadder here but 0 from SectionText.
uint16_t SectionTextOfEvent(int16_t ladderType) {
    return ladderType == 0 ? kTextSystemLadder : ladderType == 1 ? kTextUserLadder : kTextOtherLadder;
}

std::u16string StepText(std::u16string_view label, int32_t totalSteps) {
    // A total of 10 gives ":00008"; 65546 wraps to 10 and gives the same.
    char digits[16];
    std::snprintf(digits, sizeof digits, ":%05u",
                  static_cast<unsigned>(static_cast<uint16_t>(totalSteps)) / 2 + 3);
    return std::u16string(label) + Widen(digits);
}

std::u16string LineText(std::u16string_view label, int32_t currentLine, int32_t totalLines) {
    char digits[32];
    // The wider type keeps the subtraction from overflowing at the lowest int32_t; an empty
    // section's -1 becomes 0.
    const long long last = static_cast<long long>(totalLines) - 1;
    std::snprintf(digits, sizeof digits, ":%05d/%05lld", static_cast<int>(currentLine), last > 0 ? last : 0);
    return std::u16string(label) + Widen(digits);
}

} // namespace status_texts

namespace edit_access {

// Levels below 2 or above 7 edit nothing.
bool MayEdit(int16_t level, int16_t ladderType) {
    if (level == 7) return true;
    return level >= 2 && level <= 6 && ladderType == kUserLadder;
}

bool MayWrite(int16_t level) { return level >= 2 && level <= 7; }

} // namespace edit_access
