#include "tests/support/ladder-circuit/LadderCircuit.h"

#include <algorithm>
#include <span>
#include <vector>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

namespace {

// The 64 states of a named relay or box in one round: a hash of the name and the round.
uint64_t StateOf(const std::string& name, int round) {
    uint64_t h = 1469598103934665603ull ^ (static_cast<uint64_t>(round) * 0x9E3779B97F4A7C15ull);
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

std::string OperandName(uint8_t kind, int32_t value) {
    return std::to_string(kind & 0xF) + ":" + std::to_string(static_cast<uint32_t>(value));
}

std::string RelayName(uint8_t kind, int32_t value) { return "R" + OperandName(kind, value); }

std::string BoxName(uint8_t op, const uint8_t* kinds, const int32_t* values, int count) {
    std::string s = "B" + std::to_string(op);
    for (int i = 0; i < count; ++i) s += "," + OperandName(kinds[i], values[i]);
    return s;
}

bool IsBox(uint8_t op) { return (op >= kOpAdd && op <= kOpPlf) || op == kOpBmov || op == kOpCmp; }

int OutputOperands(uint8_t op) {
    const InstructionDesc* d = FindInstructionDesc(OpWordOf(op));
    return d ? d->operandCount : 0;
}

} // namespace

LineValues EvaluateGrid(const LadderMatrix& matrix, int rounds) {
    LadderMatrix m = matrix;
    // A grid whose used area does not start at the top-left corner is moved there before it is read; a
    // left link that names an empty cell then means the rail.
    int minCol = kGridColumns, minRow = kGridRows;
    for (int cell = 0; cell < kGridCells; ++cell)
        if (!m.cells[cell].IsEmpty()) {
            minCol = std::min(minCol, cell % kGridColumns);
            minRow = std::min(minRow, cell / kGridColumns);
        }
    const bool atCorner = minCol == kGridColumns || (minCol == 0 && minRow == 0);

    // Points: 2 per cell (input, output) and the rail; connections between points as edges of an undirected
    // graph, whose components are the circuit's nodes.
    const int rail = 2 * kGridCells;
    std::vector<std::vector<int>> wires(2 * kGridCells + 1);
    auto connect = [&wires](int a, int b) {
        wires[a].push_back(b);
        wires[b].push_back(a);
    };
    for (int cell = 0; cell < kGridCells; ++cell) {
        const LadderCell& c = m.cells[cell];
        if (c.IsEmpty()) continue;
        const int col = cell % kGridColumns, row = cell / kGridColumns;
        const uint32_t group = GetPartGroup(c.op);
        for (int which = 0; which < 2; ++which) {
            const LadderLink& l = c.Link(which);
            if (!l.IsPresent() || !(group & (which == 0 ? kGroupLeft : kGroupRight))) continue;
            const int point = 2 * cell + which;
            const bool inGrid = IsGridCell(l.Column(), l.Row());
            const bool emptyTarget = inGrid && m.At(l.Column(), l.Row()).IsEmpty();
            if (which == 0 && (l.Names(col, row) || (!atCorner && emptyTarget))) {
                connect(point, rail);
                continue;
            }
            if (!inGrid || emptyTarget || l.Names(col, row)) continue;
            const int target = l.Row() * kGridColumns + l.Column();
            connect(point, 2 * target + l.Side());
        }
    }
    std::vector<int> node(wires.size(), -1);
    int nodes = 0;
    for (std::size_t p = 0; p < wires.size(); ++p) {
        if (node[p] >= 0) continue;
        std::vector<int> stack{static_cast<int>(p)};
        node[p] = nodes;
        while (!stack.empty()) {
            const int x = stack.back();
            stack.pop_back();
            for (int y : wires[x])
                if (node[y] < 0) {
                    node[y] = nodes;
                    stack.push_back(y);
                }
        }
        ++nodes;
    }

    struct Element {
        int from, to;      // nodes; from < 0: the box's own state
        std::string state; // the relay or box whose state passes power; empty: always
        bool inverted;
    };
    std::vector<Element> elements;
    LineValues sinks;
    std::vector<std::pair<std::string, int>> sinkNodes;
    for (int cell = 0; cell < kGridCells; ++cell) {
        const LadderCell& c = m.cells[cell];
        if (c.IsEmpty()) continue;
        const uint8_t op = OpCodeOf(c.op);
        const int in = node[2 * cell], out = node[2 * cell + 1];
        if (op <= kOpOrNot) {
            const bool closed = op == kOpStrNot || op == kOpAndNot || op == kOpOrNot;
            elements.push_back({in, out, RelayName(c.kind[0], c.value[0]), closed});
        } else if (op == kCellHline || op == kCellHlineDrawn) {
            elements.push_back({in, out, "", false});
        } else if (op == kOpTmr || op == kOpCnt) {
            const std::string name = BoxName(op, c.kind, c.value, 2);
            elements.push_back({-1, out, name, false});
            sinkNodes.push_back({name + (op == kOpCnt ? ".count" : ".in"), in});
        } else if (op == kCellCntReset && cell >= kGridColumns) {
            const LadderCell& head = m.cells[cell - kGridColumns];
            if (!head.IsEmpty() && OpCodeOf(head.op) == kOpCnt)
                sinkNodes.push_back({BoxName(kOpCnt, head.kind, head.value, 2) + ".reset", in});
        } else if (op == kOpOut || IsBox(op)) {
            sinkNodes.push_back({"out:" + BoxName(op, c.kind, c.value, OutputOperands(op)), in});
        } else if (op == kOpGstr || op == kOpGout) {
            sinks["group:" + BoxName(op, c.kind, c.value, 1)].assign(static_cast<std::size_t>(rounds), 0);
        }
    }
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint64_t> pass(elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            const uint64_t s = e.state.empty() ? ~uint64_t{0} : StateOf(e.state, round);
            pass[i] = e.inverted ? ~s : s;
        }
        std::vector<uint64_t> power(static_cast<std::size_t>(nodes), 0);
        power[static_cast<std::size_t>(node[rail])] = ~uint64_t{0};
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t i = 0; i < elements.size(); ++i) {
                const Element& e = elements[i];
                const uint64_t in = e.from < 0 ? ~uint64_t{0} : power[static_cast<std::size_t>(e.from)];
                uint64_t& out = power[static_cast<std::size_t>(e.to)];
                const uint64_t next = out | (in & pass[i]);
                if (next != out) {
                    out = next;
                    changed = true;
                }
            }
        }
        for (const auto& [name, n] : sinkNodes) sinks[name].push_back(power[static_cast<std::size_t>(n)]);
    }
    return sinks;
}

namespace {

bool EvaluateListRound(const uint32_t* words, int32_t count, int round, LineValues& out, std::string* why) {
    std::vector<uint64_t> stack;
    auto fail = [why](const std::string& s) {
        if (why) *why = s;
        return false;
    };
    auto put = [&out](const std::string& name, uint64_t v) { out[name].push_back(v); };
    for (int32_t i = 0; i < count;) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words + i, static_cast<std::size_t>(count - i)), d) !=
            0)
            return fail("undecodable word at " + std::to_string(i));
        const uint8_t op = d.desc->op;
        uint64_t x = 0;
        if (op <= kOpOrNot) {
            const uint64_t state = StateOf(RelayName(d.kind[0], d.value[0]), round);
            x = (op == kOpStrNot || op == kOpAndNot || op == kOpOrNot) ? ~state : state;
        }
        switch (op) {
        case kOpStr:
        case kOpStrNot:
            stack.push_back(x);
            break;
        case kOpAnd:
        case kOpAndNot:
        case kOpOr:
        case kOpOrNot:
            if (stack.empty()) return fail("contact without a block");
            if (op == kOpAnd || op == kOpAndNot)
                stack.back() &= x;
            else
                stack.back() |= x;
            break;
        case kOpAndStr:
        case kOpOrStr: {
            if (stack.size() < 2) return fail("block join without two blocks");
            const uint64_t b = stack.back();
            stack.pop_back();
            if (op == kOpAndStr)
                stack.back() &= b;
            else
                stack.back() |= b;
            break;
        }
        case kOpTmr: {
            if (stack.empty()) return fail("TMR without a block");
            const std::string name = BoxName(op, d.kind, d.value, 2);
            put(name + ".in", stack.back());
            stack.back() = StateOf(name, round);
            break;
        }
        case kOpCnt: {
            if (stack.size() < 2) return fail("CNT without two blocks");
            const std::string name = BoxName(op, d.kind, d.value, 2);
            put(name + ".reset", stack.back());
            stack.pop_back();
            put(name + ".count", stack.back());
            stack.back() = StateOf(name, round);
            break;
        }
        case kOpGstr:
        case kOpGout:
            put("group:" + BoxName(op, d.kind, d.value, 1), 0);
            break;
        default:
            if (op == kOpOut || IsBox(op)) {
                if (stack.size() != 1) return fail("output with " + std::to_string(stack.size()) + " blocks");
                put("out:" + BoxName(op, d.kind, d.value, d.operandCount), stack.back());
                stack.clear();
                if (i + d.length != count) return fail("words after the output");
                break;
            }
            return fail(std::string("instruction ") + d.desc->mnemonic + " in a line");
        }
        i += d.length;
    }
    return true;
}

} // namespace

bool EvaluateList(const uint32_t* words, int32_t count, int rounds, LineValues& out, std::string* why) {
    out.clear();
    for (int round = 0; round < rounds; ++round)
        if (!EvaluateListRound(words, count, round, out, why)) return false;
    return true;
}

namespace {

bool SameValues(const LineValues& a, const LineValues& b, std::string* why) {
    for (const auto& [name, v] : a) {
        const auto it = b.find(name);
        if (it == b.end()) {
            if (why) *why = "only in the first: " + name;
            return false;
        }
        if (it->second != v) {
            if (why) *why = "different value of " + name;
            return false;
        }
    }
    for (const auto& [name, v] : b)
        if (!a.count(name)) {
            if (why) *why = "only in the second: " + name;
            return false;
        }
    return true;
}

} // namespace

bool SameCircuit(const LadderMatrix& a, const LadderMatrix& b, std::string* why, int rounds) {
    return SameValues(EvaluateGrid(a, rounds), EvaluateGrid(b, rounds), why);
}

bool ListIsCircuit(const uint32_t* words, int32_t count, const LadderMatrix& m, std::string* why,
                   int rounds) {
    LineValues list;
    return EvaluateList(words, count, rounds, list, why) && SameValues(list, EvaluateGrid(m, rounds), why);
}
