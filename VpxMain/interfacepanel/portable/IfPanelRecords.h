// The controller's interface-panel records, decoded out of their mailbox slot. Every count is the
// controller's to choose: an entry is read only while it lies whole inside the record's data, a field
// past the data reads as 0, and a record without its page number (or naming a page above 14) is refused.
#pragma once
#include "VpxMain/base/portable/RecordView.h"

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kIfpPageCount = 15;
inline constexpr int kIfpGroupPages = 5;
inline constexpr int kIfpRows = 4;
inline constexpr int kIfpColumns = 8;
// The position that stands for the main switch above the grid.
inline constexpr uint8_t kIfpMainColumn = 8;
inline constexpr uint8_t kIfpMainRow = 4;
inline constexpr int kIfpNameCount = 30;
inline constexpr int kIfpNameBytes = 16;
inline constexpr int kIfpCaptionBytes = 72;
inline constexpr int kIfpMaxDefinitions = 97;

struct IfpGroupEntry {
    uint16_t pageMask = 0;
    uint8_t background = 0;
    uint8_t text = 0;
};
struct IfpGroupState {
    uint8_t launcherState = 0;
    std::vector<IfpGroupEntry> entries;
};

struct IfpGroupNames {
    // Raw controller text, zero-padded; a name past the record's data stays empty.
    std::array<std::array<char, kIfpNameBytes>, kIfpNameCount> names{};
};

struct IfpPageData {
    uint8_t page = 0;
    uint8_t textSet = 0;
    std::array<uint8_t, kIfpRows> operableMasks{};
};

struct IfpItemEntry {
    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t shown = 0;
    uint8_t type = 0;
    uint8_t colourCode = 0;
    uint8_t textColourCode = 0;
    uint8_t valueFlags = 0;
    std::array<char, kIfpCaptionBytes> caption{};
    bool InGrid() const { return column < kIfpColumns && row < kIfpRows; }
};
struct IfpItemInfo {
    uint8_t page = 0;
    std::vector<IfpItemEntry> entries;
    // Index of the last entry outside the grid (it defines the main switch), or -1.
    int lastOutside = -1;
};

struct IfpStateEntry {
    uint8_t column = 0;
    uint8_t row = 0;
    uint16_t value = 0;
    bool IsMainSwitch() const { return column == kIfpMainColumn && row == kIfpMainRow; }
};
struct IfpStates {
    uint8_t page = 0;
    // Grid cells and the main switch only; other positions are dropped.
    std::vector<IfpStateEntry> entries;
};

struct IfpValueInput {
    uint8_t column = 0;
    uint8_t row = 0;
    uint8_t numberKind = 0;
    uint8_t maxChars = 0;
    int32_t minValue = 0;
    int32_t maxValue = 0;
    uint16_t flags = 0;
};

// Each returns false for a record it refuses (too short, or a page above 14); `out` is then unchanged.
bool DecodeIfpGroupState(const RecordView& record, IfpGroupState& out);
bool DecodeIfpGroupNames(const RecordView& record, IfpGroupNames& out);
bool DecodeIfpPageData(const RecordView& record, IfpPageData& out);
bool DecodeIfpItemInfo(const RecordView& record, IfpItemInfo& out);
bool DecodeIfpStates(const RecordView& record, IfpStates& out);
bool DecodeIfpValueInput(const RecordView& record, IfpValueInput& out);
// The end record's word: 0 closes the entry; a record without it refuses nothing and closes it.
uint32_t DecodeIfpValueInputEnd(const RecordView& record);
