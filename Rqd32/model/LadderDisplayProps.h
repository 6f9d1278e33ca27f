// The display properties of the control that the ladder painter and the cell cursor read. The control keeps
// this record in step with its automation properties; the core only reads it.
#pragma once

#include "shared/LadderEditorProtocol.h"

#include <array>
#include <cstdint>

// Indexes of the editing colours (the cursor highlight of a mode is the colour of the mode's index).
inline constexpr int kColorInsParts = 0;
inline constexpr int kColorInsHor = 1;
inline constexpr int kColorInsVer = 2;
inline constexpr int kColorDelHor = 3;
inline constexpr int kColorDelVer = 4;
inline constexpr int kColorConectLine = 5;
inline constexpr int kColorInputChar = 6;
inline constexpr int kColorInputRelayName = 7;
inline constexpr int kColorAltParts = 8;
inline constexpr int kColorDelParts = 9;
inline constexpr int kColorDeleteLine = 10;
inline constexpr int kColorMatrixFrame = 11;
inline constexpr int kEditColorCount = 12;
// The colour of an index outside the table.
inline constexpr uint32_t kEditColorOther = 0xFFCCCC;

// The monitor record: a 16-bit id (first shown line, bit 15 for the user section), then 15 rows of 10 cell
// state bytes for the preview rows from that line on.
inline constexpr int kMonitorRows = 15;
inline constexpr int kMonitorBytes = 2 + kMonitorRows * 10;
// The control copies this many bytes from the record the editor hands it: the two sizes must agree.
static_assert(kMonitorBytes == kMonitorDataBytes);

struct LadderDisplayProps {
    bool dispRelayName = true;
    bool dispTopSideFrame = true;
    bool dispOutLongName = false;
    int16_t drawLinePoint = 1;
    uint32_t partsNameColor = 0xFF0000;
    std::array<uint32_t, kEditColorCount> editColors = {0x80FF00, 0xFFFF00, 0xFFFF00, 0x004080,
                                                        0x004080, 0x0080FF, 0x00FFFF, 0x408000,
                                                        0x80FF00, 0x004080, 0x004080, 0xFF0000};
    uint32_t windowColor = 0xFFFFFF; // the system window colour (number box of an unselected line)
    int32_t dispTopLine = 0;         // first line the preview shows
    int32_t selectionAnchor = -1;    // preview selection anchor; -1 none
    std::array<uint8_t, kMonitorBytes> monitor = {};

    uint32_t EditColor(int index) const {
        return index >= 0 && index < kEditColorCount ? editColors[index] : kEditColorOther;
    }
    uint16_t MonitorId() const { return static_cast<uint16_t>(monitor[0] | monitor[1] << 8); }
    // The state byte of a preview row and column; rows past the record read as state 0.
    uint8_t MonitorState(int row, int column) const {
        if (row < 0 || row >= kMonitorRows || column < 0 || column >= 10) return 0;
        return monitor[2 + row * 10 + column];
    }
};
