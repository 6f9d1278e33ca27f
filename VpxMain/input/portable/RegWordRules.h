// The registered words' rules apart from any window: the limits, the character-class bits of a word in
// controller bytes (code page 932), shortening a word to whole characters, the grid's geometry and
// scrolling, the cursor moves of the grid (which skip unusable words and wrap) and of the command column,
// and the messages the panel shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

inline constexpr int kRegWordMax = 32;
inline constexpr size_t kRegWordTextBytes = 12; // an entry's text field
inline constexpr size_t kRegWordBytes = 8;      // what a registered word may take
inline constexpr size_t kRegWordListBytes = 384;
inline constexpr size_t kRegWordListOffset = 12;
inline constexpr int kRegWordColumns = 4;
inline constexpr int kRegWordCellWidth = 108;
inline constexpr int kRegWordCellHeight = 49;
inline constexpr int kRegWordColumnRows = 6;
inline constexpr int kRegWordColumnRowHeight = 40;
inline constexpr int kRegWordColumnTop = 2;
inline constexpr int kRegWordColumnLeft = 25;
inline constexpr int kRegWordColumnWidth = 135;

// Commands of the command column and of the "Register" button.
namespace RegWordCommand {
inline constexpr int kBackSpace = 8, kEnter = 13, kCancel = 27, kDelete = 46, kSortOrder = 148,
                     kDeleteAll = 149, kRegister = 150;
}
// The command of each column row, top to bottom.
inline constexpr int kRegWordColumnCommands[kRegWordColumnRows] = {
    RegWordCommand::kBackSpace, RegWordCommand::kCancel,    RegWordCommand::kSortOrder,
    RegWordCommand::kDelete,    RegWordCommand::kDeleteAll, RegWordCommand::kEnter};

// Language texts of the panel.
namespace RegWordText {
inline constexpr int kBackSpace = 2008, kCancel = 2009, kNameOrder = 2010, kRegisterOrder = 2011,
                     kDelete = 2012, kDeleteAll = 2013, kEnter = 2014, kExit = 2015, kRegister = 2016,
                     kAskDelete = 2017, kDeleteFailed = 2018, kAskDeleteAll = 2019, kDeleteAllFailed = 2020,
                     kRegistered = 2021, kRegisterFailed = 2022, kListFull = 2023, kSendFailed = 2025,
                     kDuplicate = 2026, kTooLong = 2027, kAskRegister = 2028, kEmpty = 2029, kYes = 2030,
                     kNo = 2031;
}

struct RegWordMessage {
    int textId;
    int secondTextId; // a second line after the word, or 0
    bool showsWord;   // the word in double quotation marks before the text
    bool asks;        // "Yes" and "No", else one button
};
// The message of a text id; null for an id that is not one of the panel's messages.
const RegWordMessage* FindRegWordMessage(int textId);

// Class bits of a word's controller bytes: the union over its characters (0x81-0x9F and 0xE0-0xFC start
// a two-byte character). Bit 0 lower-case letters, bits 0-2 the characters a name may not hold.
uint32_t RegWordClassBits(const uint8_t* bytes, size_t length);
// Class bits of wide characters that have no controller bytes of their own (the private-use U+E000).
uint32_t RegWordWideClassBits(const char16_t* text, size_t length);
// The bits that make a word unusable in a keyboard character class 0-3.
uint32_t RegWordForbiddenBits(int charClass);
// The byte length of the longest run of whole characters from the start that takes at most limit bytes.
size_t RegWordWholeChars(const uint8_t* bytes, size_t length, size_t limit);

// Grid rows on screen: five in layout group 0, four in the others.
int RegWordVisibleRows(int group);
// The largest scroll offset in pixels: whole rows past the visible ones, 0 when the words fit.
int RegWordMaxScroll(int count, int visibleRows);
// The scroll offset that shows position's row, starting from scroll (rows move in whole cells).
int RegWordScrollToShow(int scroll, int position, int visibleRows, int count);
// The grid position under a point of the grid window, or -1 when no word lies there.
int RegWordPositionAt(int x, int y, int scroll, int count);

enum class RegWordMove { Left, Right, Up, Down };
// The grid position after an arrow from position p among count words: the first usable candidate, p itself
// when none is.
int RegWordCursorMove(int p, RegWordMove move, int count, const std::function<bool(int)>& usable);
// Whether a column row is available: 2 needs words, 3 and 4 words and an input mode other than 0.
bool RegWordColumnRowAvailable(int row, int count, int inputMode);
// The column row after Up or Down (wrapping between rows 0 and 5), passing over unavailable rows.
int RegWordColumnMove(int row, bool up, int count, int inputMode);
// The column row under a point relative to the column's window, or -1.
int RegWordColumnRowAt(int x, int y);
