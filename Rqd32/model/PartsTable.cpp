/*
 * Holds the constant description of every cell code and answers questions about it. Callers come
 * in with an op word or with a row number. An op word goes through kIndex, a compile-time map from
 * its top byte to a row; a row number is range-checked by RowAt. Both paths end in a pointer to a
 * row or nullptr, and each getter turns nullptr into its own "unknown" answer. Nothing here
 * changes at run time, so the returned strings and the span stay valid for the whole run.
 */
#include "Rqd32/model/PartsTable.h"

#include "Rqd32/model/InstructionSet.h"

namespace {

// A part's group combines these bits: L | R for a contact that links on both sides, L | O for a
// box that ends its line.
constexpr uint32_t L = kGroupLeft, R = kGroupRight, O = kGroupOutput, G = kGroupGridOnly;
// The kinds of one operand row are added up the same way: rM | rK is 3 and offers registers and
// constants.
constexpr uint16_t rK = kRowConstant, rM = kRowRegister, rR = kRowRelay, rW = kRowWordRelay,
                   rS = kRowShiftCount, rH = kRowHidden;
// Fills the unused operand rows of the table and is also what GetPartOperandRows gives for an
// unknown code.
constexpr PartsOperandRow kHid{rH, 0};

constexpr const char16_t* kCoil = u"-( )-";
constexpr const char16_t* kContact = u"-| |-";
constexpr const char16_t* kBreak = u"-|/|-";

// The lookups shift op words right by 24, so the op code has to end up in bits 24-31 here.
constexpr uint32_t W(uint8_t op) { return OpWordOf(op); }

// The palette order: lookups take the first row of an op code.
constexpr PartsTableRow kRows[kPartsTableRows] = {
    {W(kOpOut), u"OUT", kCoil, true, 6, 0x4, L | O, 120, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpStr), u"STR", kContact, true, 2, 0x1, L | R, 105, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpAnd), u"STR", kContact, false, -1, 0x1, L | R, 105, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpOr), u"STR", kContact, false, -1, 0x1, L | R, -1, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpAndStr), u"STR", u"", false, -1, 0x1, 0, -1, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpOrStr), u"STR", u"", false, -1, 0x1, 0, -1, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpStrNot), u"NOT", kBreak, true, 4, 0x2, L | R, 106, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpAndNot), u"NOT", kBreak, false, -1, 0x2, L | R, 106, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpOrNot), u"NOT", kBreak, false, -1, 0x2, L | R, -1, 1, kRoleSingle, {{rR, 1074}, kHid, kHid}},
    {W(kOpGstr), u"GRP", u"", true, 10, 0x8, L, 107, 2, kRoleBoxHead, {{rR, 1075}, {rR, 1076}, kHid}},
    {W(kOpGout), u"GRP", u"", false, -1, 0x8, O, -1, 1, kRoleBoxLower, {{rR, 1075}, {rR, 1076}, kHid}},
    {W(kOpTmr),
     u"TMR",
     u"",
     true,
     12,
     0x10,
     L | R,
     109,
     2,
     kRoleBoxHead,
     {{rM, 1074}, {rM | rK, 1073}, kHid}},
    {W(kOpCnt), u"CNT", u"", true, 8, 0x20, L | R, 108, 2, kRoleBoxHead, {{rM, 1074}, {rM | rK, 1073}, kHid}},
    {W(kOpPart), u"", u"", false, -1, 0, O, -1, 1, kRoleNone, {kHid, kHid, kHid}},
    {W(kOpEnd), u"", u"", false, -1, 0, 0, -1, 1, kRoleNone, {kHid, kHid, kHid}},
    {W(kOpAdd),
     u"ADD",
     u"",
     true,
     10,
     0x40,
     L | O,
     122,
     2,
     kRoleBoxHead,
     {{rM | rK, 1069}, {rM | rK, 1070}, {rM, 1072}}},
    {W(kOpSub),
     u"SUB",
     u"",
     true,
     10,
     0x80,
     L | O,
     123,
     2,
     kRoleBoxHead,
     {{rM | rK, 1069}, {rM | rK, 1070}, {rM, 1072}}},
    {W(kOpMul),
     u"MUL",
     u"",
     true,
     10,
     0x100,
     L | O,
     124,
     2,
     kRoleBoxHead,
     {{rM | rK, 1069}, {rM | rK, 1070}, {rM, 1072}}},
    {W(kOpDiv),
     u"DIV",
     u"",
     true,
     10,
     0x200,
     L | O,
     125,
     2,
     kRoleBoxHead,
     {{rM | rK, 1069}, {rM | rK, 1070}, {rM, 1072}}},
    {W(kOpMod),
     u"MOD",
     u"",
     true,
     10,
     0x200000,
     L | O,
     137,
     2,
     kRoleBoxHead,
     {{rM | rK, 1069}, {rM | rK, 1070}, {rM, 1072}}},
    {W(kOpBin),
     u"BIN",
     u"",
     true,
     10,
     0x400,
     L | O,
     126,
     2,
     kRoleBoxHead,
     {{rM | rR | rW, 1071}, {rM | rR | rW, 1072}, kHid}},
    {W(kOpBcd),
     u"BCD",
     u"",
     true,
     10,
     0x800,
     L | O,
     135,
     2,
     kRoleBoxHead,
     {{rM | rR | rW, 1071}, {rM | rR | rW, 1072}, kHid}},
    {W(kOpMov),
     u"MOV",
     u"",
     true,
     10,
     0x10000,
     L | O,
     127,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rM | rR | rW, 1072}, kHid}},
    {W(kOpWand),
     u"WAND",
     u"",
     true,
     10,
     0x1000,
     L | O,
     128,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1069}, {rM | rK | rR | rW, 1070}, {rM | rR | rW, 1072}}},
    {W(kOpWor),
     u"WOR",
     u"",
     true,
     10,
     0x2000,
     L | O,
     129,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1069}, {rM | rK | rR | rW, 1070}, {rM | rR | rW, 1072}}},
    {W(kOpWxor),
     u"WXOR",
     u"",
     true,
     10,
     0x4000,
     L | O,
     130,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1069}, {rM | rK | rR | rW, 1070}, {rM | rR | rW, 1072}}},
    {W(kOpWnot),
     u"WNOT",
     u"",
     true,
     10,
     0x8000,
     L | O,
     131,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rM | rR | rW, 1072}, kHid}},
    {W(kOpBmov),
     u"BMOV",
     u"",
     true,
     10,
     0x2000000,
     L | O,
     247,
     2,
     kRoleBoxHead,
     {{rM | rR, 1071}, {rK, 1072}, {rM | rR, 0}}},
    {W(kOpCmp),
     u"CMP",
     u"",
     true,
     10,
     0x4000000,
     L | O,
     248,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rM | rK | rR | rW, 1072}, kHid}},
    {W(kOpShl),
     u"SHL",
     u"",
     true,
     10,
     0x20000,
     L | O,
     132,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rS, 1014}, {rM | rR | rW, 1072}}},
    {W(kOpShr),
     u"SHR",
     u"",
     true,
     10,
     0x40000,
     L | O,
     133,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rS, 1014}, {rM | rR | rW, 1072}}},
    {W(kOpRol),
     u"ROL",
     u"",
     true,
     10,
     0x80000,
     L | O,
     134,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rS, 1014}, {rM | rR | rW, 1072}}},
    {W(kOpRor),
     u"ROR",
     u"",
     true,
     10,
     0x100000,
     L | O,
     121,
     2,
     kRoleBoxHead,
     {{rM | rK | rR | rW, 1071}, {rS, 1014}, {rM | rR | rW, 1072}}},
    {W(kOpPls), u"PLS", u"", true, 10, 0x400000, L | O, 138, 2, kRoleBoxHead, {{rR, 1074}, kHid, kHid}},
    {W(kOpPlf), u"PLF", u"", true, 10, 0x800000, L | O, 139, 2, kRoleBoxHead, {{rR, 1074}, kHid, kHid}},
    {W(kCellCntReset), u"", u"", false, -1, 0, L | G, -1, 0, kRoleBoxLower, {kHid, kHid, kHid}},
    {W(kCellTmrLower), u"", u"", false, -1, 0, G, -1, 0, kRoleBoxLower, {kHid, kHid, kHid}},
    {W(kCellBoxLower), u"", u"", false, -1, 0, G, -1, 0, kRoleBoxLower, {kHid, kHid, kHid}},
    {W(kCellHline), u"", u"", false, -1, 0, L | R | G, -1, 0, kRoleSingle, {kHid, kHid, kHid}},
    {W(kCellHlineDrawn), u"", u"", false, -1, 0, L | R | G, -1, 0, kRoleSingle, {kHid, kHid, kHid}},
};

struct OpRowIndex {
    // A signed byte leaves room for -1 and holds row numbers up to 127; a table with more than 128
    // rows would need a wider type.
    int8_t row[256];
    constexpr OpRowIndex() : row{} {
        // Zero would name the first row, OUT, so codes without a row must be marked with -1.
        for (auto& r : row) r = -1;
        for (int i = kPartsTableRows - 1; i >= 0; --i) // the first row of an op code wins
            row[kRows[i].opWord >> 24] = static_cast<int8_t>(i);
    }
};
// Being constexpr, the map is complete before any code runs and can be used even from the
// initializers of other globals.
constexpr OpRowIndex kIndex;

const PartsTableRow* RowOf(uint32_t opWord) {
    // The shift leaves 0 to 255, so every op word lands inside the 256 entries, and the operand
    // bits below bit 24 have no influence.
    const int i = kIndex.row[opWord >> 24];
    return i < 0 ? nullptr : &kRows[i];
}

const PartsTableRow* RowAt(int row) {
    if (row < 0 || row >= kPartsTableRows) // bit 15 set reads as negative or far out of range
        return nullptr;
    return &kRows[row];
}

} // namespace

// The span covers all rows in table order, so its positions are the row numbers that the functions
// ending in At take.
std::span<const PartsTableRow> PartsTable() { return kRows; }

int FindPartsRow(uint32_t opWord) { return kIndex.row[opWord >> 24]; }

// An answer of 0 does not prove that a code is unknown: kOpAndStr, kOpOrStr and kOpEnd have rows
// with group 0. FindPartsRow tells the two cases apart.
uint32_t GetPartGroup(uint32_t opWord) {
    const PartsTableRow* r = RowOf(opWord);
    return r ? r->group : 0;
}

// An unknown code gives nullptr but a known one without a label, such as kOpEnd, gives an empty
// string, so callers need to handle both.
const char16_t* GetPartLabel(uint32_t opWord) {
    const PartsTableRow* r = RowOf(opWord);
    return r ? r->label : nullptr;
}

// For an unknown code FindPartsRow gives -1, which the row form rejects, so the result is nullptr.
const char16_t* GetPartSymbol(uint32_t opWord) { return GetPartSymbolAt(FindPartsRow(opWord)); }

const char16_t* GetPartLabelAt(int row) {
    const PartsTableRow* r = RowAt(row);
    return r ? r->label : nullptr;
}

const char16_t* GetPartSymbolAt(int row) {
    const PartsTableRow* r = RowAt(row);
    if (!r) return nullptr;
    // STR has the symbol "-| |-", while TMR has an empty one and answers "TMR". A grid-only code
    // has neither and answers an empty string.
    return r->symbol[0] ? r->symbol : r->label;
}

// Several codes can share one bit: the five rows labelled STR all carry 0x1, so that mask matches
// each of them. A row whose bit is 0 matches no mask.
bool HasPartBit(uint32_t opWord, uint32_t mask) {
    const PartsTableRow* r = RowOf(opWord);
    return r && (r->partBit & mask) != 0;
}

int FirstPalettePart() { return NextPalettePart(-1); }

// A walk starts with FirstPalettePart and passes each result back in until -1 comes. From row 1
// (STR) it goes to row 6 (NOT), because rows 2 to 5 are not palette entries.
int NextPalettePart(int row) {
    for (int i = row < 0 ? 0 : row + 1; i < kPartsTableRows; ++i)
        if (kRows[i].palette) return i;
    return -1;
}

uint32_t GetPartBitAt(int row) {
    const PartsTableRow* r = RowAt(row);
    return r ? r->partBit : 0;
}

int GetPartImageAt(int row) {
    const PartsTableRow* r = RowAt(row);
    return r ? r->image : -1;
}

int GetPartCursorId(uint32_t opWord) {
    const PartsTableRow* r = RowOf(opWord);
    return r ? r->cursorId : -1;
}

// The grid-only codes have height 0 in the table, the same answer as for an unknown code.
int GetPartHeight(uint32_t opWord) {
    const PartsTableRow* r = RowOf(opWord);
    return r ? r->rows : 0;
}

// An unknown code counts as a single cell; kRoleNone comes just from the rows of kOpPart and
// kOpEnd.
uint16_t GetPartCellRole(uint32_t opWord) {
    const PartsTableRow* r = RowOf(opWord);
    return r ? r->role : kRoleSingle;
}

// All three entries are written in every case, so the caller's array needs no preparation.
void GetPartOperandRows(uint32_t opWord, PartsOperandRow rows[3]) {
    const PartsTableRow* r = RowOf(opWord);
    for (int i = 0; i < 3; ++i) rows[i] = r ? r->operandRows[i] : kHid;
}

// Labels are not compared. TMR and CNT match; ADD and WAND differ in the first row, with kinds 3
// against 15. Two unknown codes match, since all their rows are hidden.
bool SamePartOperandKinds(uint32_t opWordA, uint32_t opWordB) {
    PartsOperandRow a[3], b[3];
    GetPartOperandRows(opWordA, a);
    GetPartOperandRows(opWordB, b);
    for (int i = 0; i < 3; ++i)
        if (a[i].kinds != b[i].kinds) return false;
    return true;
}
