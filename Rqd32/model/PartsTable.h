// The parts table: one row per grid cell code (the instructions and the grid-only codes) with what the
// editing grid, the drawing, the palette and the operand dialog need to know of it. Lookups compare bits
// 24-31 of an op word and answer for the first matching row.
#pragma once

#include <cstdint>
#include <span>

// Group bits of a part.
inline constexpr uint32_t kGroupLeft = 0x1;            // connects to a link on its left
inline constexpr uint32_t kGroupRight = 0x2;           // connects to a link on its right
inline constexpr uint32_t kGroupOutput = 0x4;          // ends a ladder line
inline constexpr uint32_t kGroupGridOnly = 0x80000000; // a grid-only code

// Cell roles.
inline constexpr uint16_t kRoleSingle = 0;
inline constexpr uint16_t kRoleBoxHead = 1;
inline constexpr uint16_t kRoleBoxLower = 2;
inline constexpr uint16_t kRoleNone = 0xFFFF;

// Value kinds offered in one operand row of the operand dialog (a bit set).
inline constexpr uint16_t kRowConstant = 1;
inline constexpr uint16_t kRowRegister = 2;
inline constexpr uint16_t kRowRelay = 4;
inline constexpr uint16_t kRowWordRelay = 8;
inline constexpr uint16_t kRowShiftCount = 16;
inline constexpr uint16_t kRowHidden = 0x8000;

struct PartsOperandRow {
    uint16_t kinds;
    uint16_t labelId; // language text of the row's label; 0 none
};

struct PartsTableRow {
    uint32_t opWord;
    const char16_t* label;  // empty when the row has none
    const char16_t* symbol; // empty for boxes and grid-only codes
    bool palette;
    int16_t image; // palette image index; -1 none
    uint32_t partBit;
    uint32_t group;
    int16_t cursorId; // -1 none
    uint8_t rows;     // grid rows the part occupies downward
    uint16_t role;
    PartsOperandRow operandRows[3];
};

inline constexpr int kPartsTableRows = 40;

std::span<const PartsTableRow> PartsTable();

int FindPartsRow(uint32_t opWord); // -1 when unknown
uint32_t GetPartGroup(uint32_t opWord);
const char16_t* GetPartLabel(uint32_t opWord);  // nullptr when unknown
const char16_t* GetPartSymbol(uint32_t opWord); // the label when the row has no symbol
// Row-number forms; a row outside the table (bit 15 set among them) answers nullptr.
const char16_t* GetPartLabelAt(int row);
const char16_t* GetPartSymbolAt(int row);
bool HasPartBit(uint32_t opWord, uint32_t mask);
int FirstPalettePart();
int NextPalettePart(int row); // -1 after the last
uint32_t GetPartBitAt(int row);
int GetPartImageAt(int row);
int GetPartCursorId(uint32_t opWord);
int GetPartHeight(uint32_t opWord);
uint16_t GetPartCellRole(uint32_t opWord); // 0 when unknown
// The three operand rows of a code; all hidden when the code is unknown.
void GetPartOperandRows(uint32_t opWord, PartsOperandRow rows[3]);
// True when two codes offer the same value kinds in all three operand rows (a cell keeps its operands).
bool SamePartOperandKinds(uint32_t opWordA, uint32_t opWordB);
