// The software keyboard's constant layouts: every key row of every page with its key rectangles, the row
// borders and the voicing tables of kana. The pages' pictures are drawn from these rows, so a key's picture
// and its hit test cannot disagree.
#pragma once
#include <array>
#include <cstdint>
#include <span>

struct KeyRecord {
    uint32_t code;   // the key's character, an action code, a blank (0) or the row end
    uint32_t first;  // typed while Shift and Caps Lock agree; the page key's target sub page
    uint32_t second; // typed while they differ
    uint32_t ctrl;   // typed while Ctrl is down
    uint32_t flags;
    int32_t x;        // left edge; the key reaches to the next record's x
    int32_t rowTable; // which row-border table gives the key's top and bottom
};

namespace KeyCode {
inline constexpr uint32_t kBlank = 0, kBackSpace = 8, kEnter = 0x0D, kEscape = 0x1B, kConvert = 0x1C,
                          kSpace = 0x20, kShift = 0x10, kCtrl = 0x11, kCapsLock = 0x14, kLeftAlt = 0xA4,
                          kPage = 0x8003, kVoiced = 0xFF9E, kSemiVoiced = 0xFF9F, kRowEnd = 0xFFFFFFFF;
}

namespace KeyFlag {
inline constexpr uint32_t kAction = 0x1, kToggle = 0x2, kDown = 0x4, kRepaint = 0x8, kPressed = 0x100,
                          kVoicedAfter = 0x100000, kSemiVoicedAfter = 0x200000;
}

inline constexpr int kKeysPerRow = 11;
inline constexpr int kRecordsPerRow = kKeysPerRow + 1;
using KeyRow = std::array<KeyRecord, kRecordsPerRow>;

enum class KeyRowSet {
    JapaneseMain,
    JapaneseSub,
    JapaneseRestricted,
    JapaneseRestrictedSub,
    Latin,
    LowerCase,
    RestrictedLatin,
    RestrictedLowerCase,
    Accented,
    AccentedLowerCase,
    RestrictedAccented,
};
inline constexpr int kKeyRowSetCount = 11;

std::span<const KeyRow> KeyRows(KeyRowSet set);

// Row borders: a row r spans from entry r to entry r + 1. Table 0 draws, table 1 hit-tests (its last row
// reaches to the bottom of the window).
inline constexpr int kRowTableDraw = 0;
inline constexpr int kRowTableHit = 1;
using RowTops = std::array<std::array<int32_t, 8>, 2>;
extern const RowTops kJapaneseRowTops;
extern const RowTops kLatinRowTops;

// The voiced (or semi-voiced) form of a kana, or 0 when it has none.
char16_t VoicedKana(char16_t c);
char16_t SemiVoicedKana(char16_t c);
// Half-width kana that take the voiced (semi-voiced) mark as a separate character.
bool TakesVoicedMark(char16_t c);
bool TakesSemiVoicedMark(char16_t c);

// The key layout group for a language id: 0 Japanese, 2 western European, 3 central European, 1 English
// and the others.
int KeyboardLayoutGroup(int languageId);
