// Text pictures of the ladder model for tests and the ladder-print tool: an instruction as text and a grid
// as 8 rows of 10 ASCII cells.
#pragma once

#include <cstdint>
#include <string>

#include "Rqd32/model/LadderGrid.h"

// The instruction at `words` as "MNEMONIC operand,operand" (relays "#nnnnn", word relays "W#nnnnn",
// registers "Mnnn"); `length` gets the words it takes (1 for an unknown op code, shown as "?? xxxxxxxx").
std::string InstructionText(const uint32_t* words, int32_t available, int& length);

// Every instruction of a line, one per text line, each led by its word index.
std::string LineText(const uint32_t* words, int32_t count);

// The grid as text: per row one line of parts and one of first operands, 8 characters per cell.
// Part line: a left mark, six characters of body, a right mark.
//   left mark  '-' input from the left neighbour, '|' fed by the rail, '^' / 'v' branch from a cell above /
//              below, '*' any other input
//   right mark '-' output to the right neighbour, '@' the output names itself, '^' / 'v' join into a cell
//              above / below, '*' any other output
//   body       "-| |--" contact, "-|/|--" break contact, "-( )--" OUT, "======" user connection,
//              "------" filled-in connection, "[TMR ]" box heads, "[____]" lower cells, "[rst ]" CNT reset
std::string GridText(const LadderMatrix& m);
