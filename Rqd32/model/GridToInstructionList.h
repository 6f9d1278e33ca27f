// Conversion of one edited grid line into the instruction words of that line: contacts in series become
// AND, parallel paths OR or OR-STR blocks, nested groups STR ... AND-STR blocks, TMR and CNT take the
// networks that feed them, and the output closes the line. Grids the instruction list cannot express are
// refused with a numbered error.
//
// The grid is read as a circuit: every cell has an input point and an output point, the links join points
// (a left link with the flag set joins the input to the named cell's output, without it to the named cell's
// input; a right link likewise joins the output), and a left link that names its own cell joins the input
// to the rail. Contacts and connections carry power from their input to their output; a TMR or CNT box
// powers its output from its own state, and its input (for CNT also the reset input of its lower cell) is
// the network that feeds it. The network in front of each box and of the output must be built from series
// and parallel connections only, once a start that paths share with a box's input is taken once per path (as
// the list reads it); it then has exactly one instruction list.
#pragma once

#include <cstdint>

#include "Rqd32/model/LadderGrid.h"
#include "Rqd32/model/LadderLineStore.h"

inline constexpr int16_t kErrNotConnected = 118;      // a link half set or naming an empty cell; a part
                                                      // that nothing connects to the rail
inline constexpr int16_t kErrGridFormat = 131;        // the grid cannot be moved to the corner, or a part
                                                      // stands where no line can hold it
inline constexpr int16_t kErrBlockWithoutRelay = 145; // a box, the output, a counter input or a parallel
                                                      // path fed through connections only
inline constexpr int16_t kErrCircuitImpossible = 146; // a path the instruction list cannot express
inline constexpr int16_t kErrListTooLong = 166;       // the line would pass 1,024 words

inline constexpr int32_t kMaxGridLineWords = 1024;

// Converts the matrix into the words of one line. 0 and the words in `list`, or one of the errors above
// (`list` is then empty). The matrix is only read. A result is returned only when the instruction list
// draws back (InstructionListToGrid) as the same circuit; a grid whose list would not is refused with 146.
int16_t GridToInstructionList(LadderLineRecord& list, const LadderMatrix& matrix);
