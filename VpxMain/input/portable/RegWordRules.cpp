/*
 * Functions that keep no state between calls decide which words a keyboard class accepts and
 * convert between grid or column points and positions. A word's bytes are walked character by
 * character into class bits, and the word is unusable in a class when those bits meet the class's
 * forbidden bits. The grid functions share one layout, four positions to a row, counted left to
 * right and top to bottom, with scroll offsets in pixels that are rounded down to whole rows.
 */
#include "VpxMain/input/portable/RegWordRules.h"

#include "VpxMain/base/portable/ControllerText.h"

#include <algorithm>
#include <iterator>

namespace {

// The three rows whose last value is true are the ids RegWordTable passes to Ask; the ids it
// passes to Tell have false there, so a new row must match the way its text is used.
constexpr RegWordMessage kMessages[] = {
    {RegWordText::kAskDelete, 0, true, true},
    {RegWordText::kDeleteFailed, 0, true, false},
    {RegWordText::kAskDeleteAll, 0, false, true},
    {RegWordText::kDeleteAllFailed, 0, false, false},
    {RegWordText::kRegistered, 0, true, false},
    {RegWordText::kRegisterFailed, 0, true, false},
    {RegWordText::kListFull, 0, false, false},
    {RegWordText::kSendFailed, 0, false, false},
    {RegWordText::kDuplicate, 0, true, false},
    {RegWordText::kTooLong, RegWordText::kAskRegister, true, true},
    {RegWordText::kEmpty, 0, false, false},
};

// Two-byte symbols a name may not hold (code page 932), as single codes and inclusive ranges.
struct Range {
    uint16_t first, last;
};
constexpr Range kTwoByteClass5[] = {
    {0x817D, 0x817E}, {0x8180, 0x8180}, {0x8182, 0x8182}, {0x8185, 0x818A}, {0x8199, 0x81AC},
    {0x814C, 0x814D}, {0x814A, 0x814A}, {0x8150, 0x8150}, {0x818D, 0x818D}, {0x8152, 0x8159},
    {0x815E, 0x815F}, {0x8161, 0x8161}, {0x8163, 0x8168}, {0x816B, 0x816C}, {0x8173, 0x8174},
    {0x8177, 0x817A}, {0x818E, 0x818E}, {0x8191, 0x8192}, {0x8198, 0x8198}, {0x8160, 0x8160},
    {0x81E0, 0x81E0}, {0x81DF, 0x81DF}, {0x81E7, 0x81E7}, {0x8793, 0x8793}, {0x83B0, 0x83B0},
    {0x81F2, 0x81F2}, {0x81DB, 0x81DB}, {0x81DA, 0x81DA}, {0x8798, 0x8799}, {0x81E6, 0x81E6},
    {0x81BF, 0x81BF}, {0x81BE, 0x81BE}, {0x8196, 0x8197},
};

// Bit n bars the character from keyboard class n + 1: 7 bars it from classes 1 to 3, 5 from
// classes 1 and 3, and 1, for lower-case letters, from class 1 alone.
uint32_t OneByteBits(uint8_t c) {
    switch (c) {
    case 0x20:
    case 0x23:
    case 0x2A:
    case 0x5C:
        return 7;
    case 0x22:
    case 0x24:
    case 0x2B:
    case 0x2E:
    case 0x2F:
    case 0x3A:
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x5B:
    case 0x5D:
    case 0x7C:
    case 0x7E:
        return 5;
    default:
        return c >= 0x61 && c <= 0x7A ? 1 : 0;
    }
}

uint32_t TwoByteBits(uint16_t code) {
    for (const Range& r : kTwoByteClass5)
        if (code >= r.first && code <= r.last) return 5;
    return 0;
}

// Bytes of the character that starts at bytes[i]; a lead byte at the very end counts as one.
size_t CharBytes(const uint8_t* bytes, size_t length, size_t i) {
    // The bounds test keeps callers from reading a second byte past the end; OneByteBits then
    // gives such a lone lead byte 0.
    return IsLeadByte(bytes[i], 0) && i + 1 < length ? 2 : 1;
}

} // namespace

const RegWordMessage* FindRegWordMessage(int textId) {
    for (const RegWordMessage& m : kMessages)
        if (m.textId == textId) return &m;
    return nullptr;
}

uint32_t RegWordClassBits(const uint8_t* bytes, size_t length) {
    uint32_t bits = 0;
    for (size_t i = 0; i < length && bytes[i];) {
        size_t n = CharBytes(bytes, length, i);
        bits |=
            n == 2 ? TwoByteBits(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1])) : OneByteBits(bytes[i]);
        i += n;
    }
    return bits;
}

uint32_t RegWordWideClassBits(const char16_t* text, size_t length) {
    uint32_t bits = 0;
    for (size_t i = 0; i < length; ++i)
        if (text[i] == 0xE000) bits |= 7;
    return bits;
}

uint32_t RegWordForbiddenBits(int charClass) {
    // Class 1 gives 1, class 2 gives 2 and class 3 gives 4; any other number forbids nothing.
    return charClass >= 1 && charClass <= 3 ? 1u << (charClass - 1) : 0u;
}

size_t RegWordWholeChars(const uint8_t* bytes, size_t length, size_t limit) {
    size_t i = 0;
    while (i < length && bytes[i]) {
        size_t n = CharBytes(bytes, length, i);
        // A character is taken whole or not at all: seven one-byte characters followed by a
        // two-byte one give 7 under a limit of 8, because 7 + 2 exceeds it.
        if (i + n > limit) break;
        i += n;
    }
    return i;
}

int RegWordVisibleRows(int group) { return group == 0 ? 5 : 4; }

int RegWordMaxScroll(int count, int visibleRows) {
    // Rounds up so that a partly filled last row counts: 30 words make 8 rows, and with 5 visible
    // the limit is 3 * 49 = 147 pixels.
    int rows = (count + kRegWordColumns - 1) / kRegWordColumns;
    return rows > visibleRows ? (rows - visibleRows) * kRegWordCellHeight : 0;
}

int RegWordScrollToShow(int scroll, int position, int visibleRows, int count) {
    if (position < 0) return scroll;
    int row = position / kRegWordColumns;
    int top = scroll / kRegWordCellHeight;
    // Scrolls no further than needed: position 27 is in row 6, so from scroll 0 with 5 visible
    // rows the top row becomes 2, which is 98 pixels.
    if (row < top)
        top = row;
    else if (row >= top + visibleRows)
        top = row - visibleRows + 1;
    return std::clamp(top * kRegWordCellHeight, 0, RegWordMaxScroll(count, visibleRows));
}

int RegWordPositionAt(int x, int y, int scroll, int count) {
    // Without the right-hand limit, a point beyond column 3 would count as a word of the next row.
    if (x < 0 || y < 0 || x >= kRegWordColumns * kRegWordCellWidth) return -1;
    // With scroll 49, the point (250, 100) lies in row 2 + 1 and column 2, which is position 14.
    int p = kRegWordColumns * (y / kRegWordCellHeight + scroll / kRegWordCellHeight) + x / kRegWordCellWidth;
    return p < count ? p : -1;
}

int RegWordCursorMove(int p, RegWordMove move, int count, const std::function<bool(int)>& usable) {
    if (count <= 0) return p;
    if (p < 0 || p >= count) p = 0;
    auto rowFirst = [](int q) { return q / kRegWordColumns * kRegWordColumns; };
    auto rowLast = [count](int q) {
        // The last row may be short: with 10 words, position 9 has its row end at min(12, 10) - 1
        // = 9.
        return std::min(q / kRegWordColumns * kRegWordColumns + kRegWordColumns, count) - 1;
    };
    int q = p;
    for (int tried = 0; tried < count; ++tried) {
        switch (move) {
        // The first step stays in p's row; later steps walk the list and come back to p's row at its ends.
        case RegWordMove::Left:
            // From position 5 of 10 the candidates are 4, 3, 2, 1, 0, then 7 and 6, before 5 ends
            // the search.
            if (tried == 0 && q == rowFirst(p))
                q = rowLast(p);
            else if (--q < 0)
                q = rowLast(p);
            break;
        case RegWordMove::Right:
            if (tried == 0 && q == rowLast(p))
                q = rowFirst(p);
            else if (++q >= count)
                q = rowFirst(p);
            break;
        case RegWordMove::Up:
            q -= kRegWordColumns;
            if (q < 0) { // p's column in the last row that holds it
                int column = p % kRegWordColumns;
                // With 10 words, Up from position 3 gives (10 - 1 - 3) / 4 * 4 + 3 = 7, because
                // the last row holds only columns 0 and 1.
                q = (count - 1 - column) / kRegWordColumns * kRegWordColumns + column;
            }
            break;
        case RegWordMove::Down:
            q += kRegWordColumns;
            if (q >= count) q = p % kRegWordColumns;
            break;
        }
        // Back at the start, the search ends before usable is asked, so p is returned even when it
        // is itself unusable.
        if (q == p) return p;
        if (usable(q)) return q;
    }
    return p;
}

int RegWordColumnMove(int row, bool up, int count, int inputMode) {
    int next = row;
    for (int step = 0; step < kRegWordColumnRows; ++step) {
        // Without words, rows 2 to 4 are passed over, so Down from row 1 lands on row 5.
        next = up ? (next <= 0 ? kRegWordColumnRows - 1 : next - 1)
                  : (next >= kRegWordColumnRows - 1 ? 0 : next + 1);
        if (RegWordColumnRowAvailable(next, count, inputMode)) return next;
    }
    return row;
}

bool RegWordColumnRowAvailable(int row, int count, int inputMode) {
    if (row == 2) return count > 0;
    if (row == 3 || row == 4) return count > 0 && inputMode != 0;
    return row >= 0 && row < kRegWordColumnRows;
}

int RegWordColumnRowAt(int x, int y) {
    if (x < kRegWordColumnLeft || x >= kRegWordColumnLeft + kRegWordColumnWidth) return -1;
    // The limits are tested before the division because it truncates toward zero: y = 1 would
    // otherwise give row 0.
    if (y < kRegWordColumnTop || y >= kRegWordColumnTop + kRegWordColumnRows * kRegWordColumnRowHeight)
        return -1;
    return (y - kRegWordColumnTop) / kRegWordColumnRowHeight;
}
