/*
 * Converts a user dialog between the held request data, a fixed 416-byte little-endian block and
 * pixel positions. MakeUserDialogRequest writes the block and DecodeUserDialogRequest reads it
 * back through Reader; both use the same offsets, so a changed offset changes both directions.
 * LayOutUserDialog then works on the decoded items alone and needs no window.
 */
#include "VpxMain/messagearea/portable/UserDialogRules.h"

#include <algorithm>
#include <cstring>

namespace {

// Offsets in the request block.
constexpr size_t kTextCount = 0;
constexpr size_t kButtonCount = 4;
// Five 16-bit columns fill 12 to 21 and five rows fill 22 to 31, so the texts start at 32. Five
// texts of 36 bytes end at 212.
constexpr size_t kTextColumns = 12;
constexpr size_t kTexts = 32;
constexpr size_t kButtonColumns = 216;
// The captions end at 236 + 5 * 36 = 416, which is kUserDialogRequestBytes.
constexpr size_t kCaptions = 236;

struct Reader {
    const uint8_t* block;
    size_t size;
    // Every read goes through this bounds check, so a null or short block gives zeros instead of a
    // read past its end.
    uint8_t U8(size_t at) const { return block && at < size ? block[at] : 0; }
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(U8(at) | U8(at + 1) << 8); }
    int32_t S32(size_t at) const {
        // The high half is widened to unsigned before the shift, so a set top bit does not
        // overflow a signed int.
        return static_cast<int32_t>(U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16);
    }
    std::string Text(size_t at) const {
        std::string text;
        // A text that fills all 36 bytes has no terminator, so the field length also ends the
        // loop.
        for (size_t i = 0; i < kUserDialogTextBytes; ++i) {
            uint8_t c = U8(at + i);
            if (c == 0) break;
            text += static_cast<char>(c);
        }
        return text;
    }
};

std::vector<UserDialogItem> ReadItems(const Reader& r, size_t countAt, size_t columnsAt, size_t textsAt) {
    int count = std::clamp(r.S32(countAt), 0, kUserDialogItems);
    std::vector<UserDialogItem> items;
    for (int k = 0; k < count; ++k) {
        UserDialogItem item;
        item.index = k;
        item.column = r.U16(columnsAt + 2 * k);
        item.row = r.U16(columnsAt + 2 * kUserDialogItems + 2 * k);
        item.text = r.Text(textsAt + kUserDialogTextBytes * k);
        // Empty texts are dropped but index keeps the original position: with a count of 2 and an
        // empty first text, the single item returned has index 1.
        if (!item.text.empty()) items.push_back(std::move(item));
    }
    return items;
}

// Does not check the range; the block must already reach past at + 1.
void PutU16(std::vector<uint8_t>& block, size_t at, uint16_t value) {
    block[at] = static_cast<uint8_t>(value);
    block[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutS32(std::vector<uint8_t>& block, size_t at, int32_t value) {
    PutU16(block, at, static_cast<uint16_t>(static_cast<uint32_t>(value)));
    PutU16(block, at + 2, static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16));
}

void PutEntries(std::vector<uint8_t>& block, const UserDialogEntries& entries, size_t columnsAt,
                size_t textsAt) {
    // All five entries are written whatever the count says; ReadItems uses the count to decide how
    // many to look at.
    for (int k = 0; k < kUserDialogItems; ++k) {
        PutU16(block, columnsAt + 2 * k, entries.first[k]);
        PutU16(block, columnsAt + 2 * kUserDialogItems + 2 * k, entries.second[k]);
        std::memcpy(&block[textsAt + kUserDialogTextBytes * k], entries.texts[k], kUserDialogTextBytes);
    }
}

} // namespace

std::vector<uint8_t> MakeUserDialogRequest(const UserDialogRequestData& held) {
    // PutEntries copies 36 bytes from each text, so the source field must be exactly that wide.
    // Lines and buttons are both passed as UserDialogEntries, so one check covers both.
    static_assert(sizeof held.lines.texts[0] == kUserDialogTextBytes);
    std::vector<uint8_t> block(kUserDialogRequestBytes, 0);
    PutS32(block, kTextCount, std::clamp(held.lineCount, 0, kUserDialogItems));
    PutS32(block, kButtonCount, std::clamp(held.buttonCount, 0, kUserDialogItems));
    PutEntries(block, held.lines, kTextColumns, kTexts);
    PutEntries(block, held.buttons, kButtonColumns, kCaptions);
    return block;
}

UserDialogContent DecodeUserDialogRequest(const uint8_t* block, size_t size) {
    Reader r{block, size};
    return {ReadItems(r, kTextCount, kTextColumns, kTexts),
            ReadItems(r, kButtonCount, kButtonColumns, kCaptions)};
}

UserDialogLayout LayOutUserDialog(const UserDialogContent& content, int cellWidth, int spacing, int pitch) {
    UserDialogLayout layout;
    int right = 0;
    int bottom = 0;
    auto place = [&](const UserDialogItem& item) {
        // With cell width 10, spacing 4 and pitch 20, "Yes" at column 3, row 2 gets x 50, y 24 * 2
        // + 14 = 62, width 34 and height 20. The width counts bytes, so a two-byte character takes
        // two cells.
        UserDialogPlace p{item.index, item.column * cellWidth + 20, (pitch + 4) * item.row + spacing + 10,
                          cellWidth * static_cast<int>(item.text.size()) + 4, pitch};
        right = std::max(right, p.x + p.width);
        // Keeps the lowest top edge, not the bottom edge; the pitch is added once when the height
        // is set.
        bottom = std::max(bottom, p.y);
        return p;
    };
    for (const UserDialogItem& item : content.texts) layout.texts.push_back(place(item));
    for (const UserDialogItem& item : content.buttons) layout.buttons.push_back(place(item));
    // Both loops must have run by now, since place updates right and bottom. The example above
    // gives 84 + 40 = 124 by 62 + 20 + 10 = 92; no items at all give 40 by pitch + 10.
    layout.width = right + 40;
    layout.height = bottom + pitch + 10;
    return layout;
}
