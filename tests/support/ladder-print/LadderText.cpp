#include "tests/support/ladder-print/LadderText.h"

#include <cstdio>
#include <span>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

namespace {

std::string OperandText(uint8_t kind, int32_t value) {
    char buf[32];
    switch (kind) {
    case kKindRegister:
        std::snprintf(buf, sizeof buf, "M%03d", value);
        break;
    case kKindConstant:
        std::snprintf(buf, sizeof buf, "%d", value);
        break;
    case kKindRelay:
        std::snprintf(buf, sizeof buf, "#%05d", value);
        break;
    case kKindWordRelay:
        std::snprintf(buf, sizeof buf, "W#%05d", value);
        break;
    case kKindNone:
        return "";
    default:
        std::snprintf(buf, sizeof buf, "?%d:%d", kind, value);
        break;
    }
    return buf;
}

std::string Label(uint32_t op) {
    std::string s;
    const char16_t* label = GetPartLabel(op);
    for (; label && *label; ++label) s.push_back(static_cast<char>(*label));
    return s;
}

std::string Body(const LadderCell& c) {
    if (c.IsEmpty()) return "      ";
    const uint8_t code = OpCodeOf(c.op);
    switch (code) {
    case kOpStr:
    case kOpAnd:
    case kOpOr:
        return "-| |--";
    case kOpStrNot:
    case kOpAndNot:
    case kOpOrNot:
        return "-|/|--";
    case kOpOut:
        return "-( )--";
    case kCellHline:
        return "======";
    case kCellHlineDrawn:
        return "------";
    case kCellCntReset:
        return "[rst ]";
    case kCellTmrLower:
    case kCellBoxLower:
    case kOpGout:
        return "[____]";
    default:
        break;
    }
    std::string label = Label(c.op);
    if (label.empty()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "[%02X  ]", code);
        return buf;
    }
    label.resize(4, ' ');
    return "[" + label + "]";
}

char LeftMark(const LadderCell& c, int col, int row) {
    const LadderLink& l = c.left;
    if (l.IsAbsent()) return ' ';
    if (l.Names(col, row)) return '|';
    if (l.Side() == 1 && l.Row() == row && l.Column() == col - 1) return '-';
    if (l.Side() == 0 && l.Row() != row) return l.Row() < row ? '^' : 'v';
    return '*';
}

char RightMark(const LadderCell& c, int col, int row) {
    const LadderLink& l = c.right;
    if (l.IsAbsent()) return ' ';
    if (l.Names(col, row)) return '@';
    if (l.Side() == 0 && l.Row() == row && l.Column() == col + 1) return '-';
    if (l.Side() == 1 && l.Row() != row) return l.Row() < row ? '^' : 'v';
    return '*';
}

void TrimRight(std::string& s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
}

} // namespace

std::string InstructionText(const uint32_t* words, int32_t available, int& length) {
    DecodedInstruction d;
    if (available <= 0) {
        length = 1;
        return "";
    }
    if (DecodeInstruction(std::span<const uint32_t>(words, static_cast<std::size_t>(available)), d) != 0) {
        const int known = InstructionLength(words[0]);
        length = known > 0 && known <= available ? known : 1;
        char buf[32];
        std::snprintf(buf, sizeof buf, "?? %08X%s", words[0], known > available ? " (cut)" : "");
        return buf;
    }
    length = d.length;
    std::string text = d.desc->mnemonic;
    for (int i = 0; i < d.operandCount; ++i)
        text += (i == 0 ? " " : ",") + OperandText(d.kind[i], d.value[i]);
    return text;
}

std::string LineText(const uint32_t* words, int32_t count) {
    std::string out;
    for (int32_t i = 0; i < count;) {
        int length = 1;
        char index[16];
        std::snprintf(index, sizeof index, "%5d  ", i);
        out += index + InstructionText(words + i, count - i, length) + "\n";
        i += length;
    }
    return out;
}

std::string GridText(const LadderMatrix& m) {
    std::string out;
    for (int row = 0; row < kGridRows; ++row) {
        std::string parts, operands;
        for (int col = 0; col < kGridColumns; ++col) {
            const LadderCell& c = m.At(col, row);
            parts += LeftMark(c, col, row) + Body(c) + RightMark(c, col, row);
            std::string op = c.IsEmpty() ? "" : OperandText(c.kind[0], c.value[0]);
            op.resize(8, ' ');
            operands += op;
        }
        TrimRight(parts);
        TrimRight(operands);
        out += parts + "\n" + operands + "\n";
    }
    return out;
}
