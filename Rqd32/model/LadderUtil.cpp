/*
 * Stateless helpers: a range test on decimal text, two lookups by op word, and a search down one
 * grid column for a linked part.
 */
#include "Rqd32/model/LadderUtil.h"

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

bool IsInt32Text(std::u16string_view text) {
    std::u16string_view limit = u"2147483647";
    if (!text.empty() && text.front() == u'-') {
        text.remove_prefix(1);
        limit = u"2147483648";
    }
    // At equal length, character order is numeric order, so 2147483648 fails without a minus sign
    // and passes with one.
    if (text.size() < limit.size()) return true;
    if (text.size() > limit.size()) return false;
    return text <= limit; // same length: digit by digit
}

int InstructionWordCount(uint32_t opWord) { return InstructionLength(opWord); }

int GetOperandCount(uint32_t opWord) {
    const InstructionDesc* d = FindInstructionDesc(opWord);
    return d ? d->operandCount : 0;
}

bool FindLinkedCellBelow(const LadderMatrix& m, int col, int row, int side, int& foundCol, int& foundRow) {
    if (!IsGridCell(col, row)) return false;
    const uint32_t need = side == 0 ? kGroupLeft : kGroupRight;
    for (int r = row + 1; r < kGridRows; ++r) {
        const LadderCell& c = m.At(col, r);
        if (c.IsEmpty() || !(GetPartGroup(c.op) & need)) continue;
        // The first part that has the wanted side decides: if it links elsewhere, the rows below
        // are not tried.
        if (!(side == 0 ? c.left : c.right).Names(col, row)) return false;
        foundCol = col;
        foundRow = r;
        return true;
    }
    return false;
}
