// Drawing of one stored line into the 8 x 10 grid: STR starts a block, AND adds a contact in series, OR one
// in parallel, AND-STR and OR-STR combine the two newest blocks, TMR and CNT become two-row boxes, and the
// output closes the line in the last column. Also the test whether a word list can be drawn at all.
#pragma once

#include <cstdint>

#include "Rqd32/model/LadderGrid.h"
#include "Rqd32/model/LadderLineStore.h"

inline constexpr int kListToGridBlocks = 50;

struct ListToGridInfo {
    // Instructions the grid cannot show: MLTMR, PART, END, unknown op codes, and anything after the output.
    // A line drawn with any of them is shown but must not be edited in the grid, which would drop them.
    int undrawnInstructions = 0;
};

// 0 when the line's output was placed; kErrListTooWide (more than 8 rows or 9 columns), kErrTimerInSeries
// (a block holding TMR or CNT joined in series), or -1 (an instruction out of order, the block stack
// exhausted, no memory, or no output). On failure the matrix holds what was drawn of the first block.
int16_t InstructionListToGrid(LadderMatrix& matrix, const uint32_t* words, int32_t count,
                              ListToGridInfo* info = nullptr);
int16_t InstructionListToGrid(LadderMatrix& matrix, const LadderLineRecord& line,
                              ListToGridInfo* info = nullptr);

// 0 when the list is one line that the order rules of the compile check accept, -1 otherwise.
int16_t CheckDrawable(int32_t count, const uint32_t* words);

// True when the line draws and every instruction of it stands in the grid, so that an edit in the grid keeps
// them all. Lines that fail this are edited as mnemonic text.
bool IsGridEditable(const uint32_t* words, int32_t count);
