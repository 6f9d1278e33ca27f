#include "VpxMain/generalarea/portable/TextDisplayRecords.h"

#include "VpxMain/base/portable/RecordView.h"

uint32_t ReadTextBackColour(const uint8_t* record) { return RecordView(record).U32(8); }

uint16_t ReadTextClearAllMode(const uint8_t* record) { return RecordView(record).U16(8); }

TextLinesClear ReadTextLinesClear(const uint8_t* record) {
    RecordView r(record);
    return {r.U16(8), r.U16(10), r.U16(12)};
}

TextLineCommand ReadTextLine(const uint8_t* record) {
    RecordView r(record);
    TextLineCommand c;
    c.column = r.U16(8);
    c.line = r.U16(10);
    c.attribute = r.U16(12);
    c.updateMode = r.U16(14);
    c.colour = r.U32(16);
    c.cells = r.U16(20);
    r.Text(24, kTextMaxBytes, c.text);
    return c;
}

TextRect TextCellBox(const TextLineCommand& text, int32_t cellWidth, int32_t pitch) {
    int32_t left = text.column * cellWidth;
    int32_t top = text.line * pitch;
    return {left, top, left + text.cells * cellWidth, top + pitch};
}

TextRect TextLinesBox(const TextLinesClear& clear, int32_t pitch) {
    return {0, clear.first * pitch, kTextScreenWidth, (clear.first + clear.count) * pitch};
}
