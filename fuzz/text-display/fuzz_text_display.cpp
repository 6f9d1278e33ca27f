// The text display's records (back colour, clear all, clear lines, one text) in the order the controller
// sends them, applied to the blink list the way the display does. Input: a byte for the character cell
// and one for the line pitch, then records of {kind, length, that many bytes}, each laid at the start of
// an otherwise zero mailbox slot. Every text stays within its field, every box follows from its record,
// and the blink list holds one item per rectangle, never more than the texts that blinked.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/generalarea/portable/TextBlinkList.h"
#include "VpxMain/generalarea/portable/TextDisplayRecords.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
void Require(bool ok) {
    if (!ok) std::abort();
}

void CheckUnique(const TextBlinkList& blinks) {
    const auto& items = blinks.Items();
    for (size_t i = 0; i < items.size(); ++i)
        for (size_t j = i + 1; j < items.size(); ++j) Require(!(items[i].rect == items[j].rect));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The cell and pitch of the display's fonts: a few pixels to a large font.
    const int32_t cellWidth = 1 + data[0] % 64;
    const int32_t pitch = 1 + data[1] % 128;
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]);
    TextBlinkList blinks;
    size_t blinked = 0;

    for (size_t at = 2; at + 2 <= size;) {
        uint8_t kind = data[at] % 4;
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        std::memset(slot.get(), 0, RecordView::kSlotSize);
        std::memcpy(slot.get(), data + at, length);
        at += length;
        const uint8_t* record = slot.get();

        switch (kind) {
        case 0:
            ReadTextBackColour(record);
            break;
        case 1:
            ReadTextClearAllMode(record);
            blinks.Clear();
            blinked = 0;
            break;
        case 2: {
            TextLinesClear clear = ReadTextLinesClear(record);
            TextRect box = TextLinesBox(clear, pitch);
            Require(box.left == 0 && box.right == kTextScreenWidth && box.top == clear.first * pitch);
            Require(box.bottom - box.top == clear.count * pitch);
            blinks.RemoveWithin(box.top, box.bottom);
            for (const TextBlinkItem& item : blinks.Items())
                Require(item.rect.top < box.top || item.rect.bottom > box.bottom);
            break;
        }
        case 3: {
            TextLineCommand line = ReadTextLine(record);
            size_t n = std::strlen(line.text);
            Require(n <= kTextMaxBytes && line.text[kTextMaxBytes] == 0);
            RecordView view(record);
            Require(n == 0 || 24 + n <= view.DataEnd());
            TextRect box = TextCellBox(line, cellWidth, pitch);
            Require(box.left == line.column * cellWidth && box.top == line.line * pitch);
            Require(box.right - box.left == line.cells * cellWidth && box.bottom - box.top == pitch);
            if (IsBlinkAttribute(line.attribute)) {
                Require(!IsReverseAttribute(line.attribute));
                blinks.Set(box, std::u16string(line.text, line.text + n), line.colour);
                Require(blinks.Has(box));
                ++blinked;
            } else {
                blinks.Remove(box);
                Require(!blinks.Has(box));
            }
            break;
        }
        }
        CheckUnique(blinks);
        Require(blinks.Items().size() <= blinked);
    }
    return 0;
}
