// What a ladder line computes, for tests: the value that reaches the output and every box input of a line
// under random states of its relays and boxes, worked out once from a grid (power flowing through the linked
// cells) and once from an instruction list (a stack of blocks). Two lines are the same circuit when every
// output and box input gets the same value under every assignment tried.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Rqd32/model/LadderGrid.h"

// Values of the line's outputs and box inputs by name: per round 64 assignments at once (bit k of the
// round's value: assignment k).
using LineValues = std::map<std::string, std::vector<uint64_t>>;

// Power flow through a grid. Links on a side a part does not have are no connections; a left link that
// names its own cell, or an empty cell while the used area does not start at the top-left corner, is fed by
// the rail.
LineValues EvaluateGrid(const LadderMatrix& m, int rounds);

// The instruction list as the controller runs it. False when the list is not one line of known
// instructions (`why` says what).
bool EvaluateList(const uint32_t* words, int32_t count, int rounds, LineValues& out,
                  std::string* why = nullptr);

// Same outputs and box inputs with the same values over `rounds` x 64 assignments; `why` names the first
// difference.
bool SameCircuit(const LadderMatrix& a, const LadderMatrix& b, std::string* why = nullptr, int rounds = 8);
bool ListIsCircuit(const uint32_t* words, int32_t count, const LadderMatrix& m, std::string* why = nullptr,
                   int rounds = 8);
