// Small helpers that several parts of the ladder control share.
#pragma once

#include <cstdint>
#include <string_view>

#include "Rqd32/model/LadderGrid.h"

// True when a text of decimal digits, optionally led by "-", lies within the signed 32-bit range. The caller
// ensures that the characters are digits.
bool IsInt32Text(std::u16string_view text);

// The words of an instruction by its descriptor (2 or 4); -1 when the op code is unknown.
int InstructionWordCount(uint32_t opWord);
// The operand count of its descriptor; 0 when there is none.
int GetOperandCount(uint32_t opWord);

// From the cell below (col, row) downwards, skips empty cells and parts without that side (0 input, 1
// output); at the first other cell, true with its place when its left (side 0) or right (side 1) link names
// (col, row). False when the bottom row is passed.
bool FindLinkedCellBelow(const LadderMatrix& m, int col, int row, int side, int& foundCol, int& foundRow);
