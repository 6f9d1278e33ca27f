/*
 * Answers what the editor's two menus hold, which items a state shows, how the menus look and
 * where they lie, all from constant tables. For the main menu, a state from MenuState goes to
 * ShownTopItems and, per top item, to ShownSubItems; both filter through ShownIn. A palette
 * command takes the opposite way: FindPaletteRow leads from its number to the row with the action
 * and the control member. Nothing here calls the control or keeps changeable state, so the
 * functions need no order of calls.
 */
#include "KelvadraCE/portable/EditorMenus.h"

#include "KelvadraCE/portable/ControlMembers.h"
#include "KelvadraCE/portable/ViewLayout.h"
#include "KelvadraCE/res/resource.h"

#include <algorithm>
#include <iterator>

namespace editor_menus {

namespace {

// kTopMonitor is the one row tied to a single state: preview yields 100, 200, 400, 500, 600, and
// edit leaves out the 500.
constexpr MainTopRow kTopRows[] = {
    {kTopEdit, kNoIcon, kNoIcon, 200, kBothStates},    {kTopView, kNoIcon, kNoIcon, 201, kBothStates},
    {kTopDisplay, kNoIcon, kNoIcon, 203, kBothStates}, {kTopMonitor, kNoIcon, kNoIcon, 204, kPreview},
    {kTopHelp, kNoIcon, kNoIcon, 205, kBothStates},
};

// The first icon id names the top item (no such icon exists); the second is the blank icon.
constexpr MainSubRow Sub(int32_t top, int32_t command, uint16_t text, int32_t state, int32_t icon = 0) {
    // With icon left at 0 the top item's id stands in, so Sub(kTopEdit, kCmdUndo, 700, kEdit)
    // becomes {100, 101, 100, 147, 700, 2}.
    return {top, command, icon ? icon : top, kBlankIcon, text, state};
}

// The rows are not in command order: 108 to 110 come before 103. A row belongs to the top item in
// its first field, whatever its number suggests: kCmdVersion is 502 but sits under kTopHelp (600),
// and it passes 400 as its first icon id in place of 600. kTopMonitor has no rows.
constexpr MainSubRow kSubRows[] = {
    Sub(kTopEdit, kCmdUndo, 700, kEdit),
    Sub(kTopEdit, kCmdRedo, 701, kEdit),
    Sub(kTopEdit, kCmdOverwriteLine, 702, kEdit),
    Sub(kTopEdit, kCmdInsertEditedLine, 703, kEdit),
    Sub(kTopEdit, kCmdClearLine, 704, kEdit),
    Sub(kTopEdit, kCmdInsertLine, 705, kPreview),
    Sub(kTopEdit, kCmdCutLines, 706, kPreview),
    Sub(kTopEdit, kCmdCopyLines, 707, kPreview),
    Sub(kTopEdit, kCmdPasteLines, 709, kPreview),
    Sub(kTopEdit, kCmdWrite, 710, kPreview),
    Sub(kTopEdit, kCmdFindFirstValue, 711, kPreview),
    Sub(kTopEdit, kCmdFindBackValue, 712, kPreview),
    Sub(kTopEdit, kCmdFindNextValue, 713, kPreview),
    Sub(kTopEdit, kCmdFindOutRelay, 714, kPreview),
    Sub(kTopEdit, kCmdFindFirstLine, 715, kPreview),
    Sub(kTopView, kCmdHeaderInfo, 720, kBothStates),
    Sub(kTopView, kCmdRelayUseLines, 722, kBothStates),
    Sub(kTopView, kCmdRelayList, 723, kBothStates),
    Sub(kTopView, kCmdRegisterList, 729, kBothStates),
    Sub(kTopView, kCmdMnemonic, 726, kBothStates),
    Sub(kTopView, kCmdTopLine, 727, kPreview),
    Sub(kTopView, kCmdLastLine, 728, kPreview),
    Sub(kTopDisplay, kCmdSystemLadder, 741, kPreview),
    Sub(kTopDisplay, kCmdUserLadder, 742, kPreview),
    Sub(kTopDisplay, kCmdFontSmall, 744, kBothStates),
    Sub(kTopDisplay, kCmdFontMedium, 745, kBothStates),
    Sub(kTopDisplay, kCmdFontLarge, 746, kBothStates),
    Sub(kTopDisplay, kCmdNamesOn, 755, kBothStates),
    Sub(kTopDisplay, kCmdNamesOff, 756, kBothStates),
    Sub(kTopDisplay, kCmdLoadNames, 757, kBothStates),
    Sub(kTopHelp, kCmdVersion, 792, kBothStates, kTopDisplay),
};

// Entry n has its text at index n - 1, so kEditEntry (9) shows text 308. The entry field of the
// palette rows counts from 1 in the same way.
constexpr uint16_t kBarTexts[] = {300, 301, 302, 303, 304, 305, 306, 307, 308};

// Shared by the parts that have no picture of their own.
constexpr int32_t kDefaultPartIcon = IDI_PART_FUNCTION;

// The icon goes into the row twice: once for the palette item and once as the title icon shown
// after the member is called.
constexpr PaletteRow Part(int32_t entry, int32_t command, int32_t icon, uint16_t text, int32_t member) {
    return {entry, command, icon, text, PaletteAction::CallMember, member, icon};
}
// A mode has no picture: its item gets the blank icon, and titleIcon 0 leaves the title without
// one.
constexpr PaletteRow Mode(int32_t entry, int32_t command, uint16_t text, int32_t member) {
    return {entry, command, kBlankIcon, text, PaletteAction::CallMember, member, 0};
}

namespace m = rqd32_member;
// Command numbers must stay unique, because FindPaletteRow stops at the first match. ApplyLine and
// LeaveEdit carry member 0, so look at the action before using the member.
constexpr PaletteRow kPalette[] = {
    Part(1, 2001, IDI_PART_CONTACT, 500, m::SetStrParts),
    Part(1, 2002, IDI_PART_NOT_CONTACT, 501, m::SetStrnotPartst),
    Part(1, 2003, kDefaultPartIcon, 502, m::SetGrpParts),
    Part(1, 2004, IDI_PART_TIMER, 503, m::SetTmrParts),
    Part(1, 2005, IDI_PART_COUNTER, 504, m::SetCntParts),
    Part(1, 2006, IDI_PART_OUTPUT, 505, m::SetOutParts),
    Part(1, 2007, kDefaultPartIcon, 506, m::SetPlsParts),
    Part(1, 2008, kDefaultPartIcon, 507, m::SetPlfParts),
    Part(2, 2101, kDefaultPartIcon, 520, m::SetAddParts),
    Part(2, 2102, kDefaultPartIcon, 521, m::SetSubParts),
    Part(2, 2103, kDefaultPartIcon, 522, m::SetMulParts),
    Part(2, 2104, kDefaultPartIcon, 523, m::SetDivParts),
    Part(2, 2105, kDefaultPartIcon, 524, m::SetModParts),
    Part(3, 2201, kDefaultPartIcon, 540, m::SetMovParts),
    Part(3, 2202, kDefaultPartIcon, 541, m::SetWandParts),
    Part(3, 2203, kDefaultPartIcon, 542, m::SetWorParts),
    Part(3, 2204, kDefaultPartIcon, 543, m::SetWxorParts),
    Part(3, 2205, kDefaultPartIcon, 544, m::SetWnotParts),
    Part(3, 2206, kDefaultPartIcon, 545, m::SetBmovParts),
    Part(3, 2207, kDefaultPartIcon, 546, m::SetCmpParts),
    Part(4, 2301, kDefaultPartIcon, 560, m::SetShlParts),
    Part(4, 2302, kDefaultPartIcon, 561, m::SetShrParts),
    Part(4, 2303, kDefaultPartIcon, 562, m::SetRolParts),
    Part(4, 2304, kDefaultPartIcon, 563, m::SetRorParts),
    Part(5, 2401, kDefaultPartIcon, 580, m::SetBcdParts),
    Part(5, 2403, kDefaultPartIcon, 581, m::SetBinParts),
    Mode(6, 2501, 735, m::SetModeInputChar),
    Mode(6, 2502, 736, m::SetModeInputRelayName),
    Mode(7, 2601, 731, m::SetModeInsHor),
    Mode(7, 2602, 733, m::SetModeInsVer),
    Mode(8, 2701, 732, m::SetModeDelHor),
    Mode(8, 2702, 734, m::SetModeDelVer),
    Mode(8, 2703, 730, m::SetModeDelParts),
    {kEditEntry, kCmdApplyLine, kBlankIcon, 716, PaletteAction::ApplyLine, 0, 0},
    {kEditEntry, kCmdLeaveEdit, kBlankIcon, 717, PaletteAction::LeaveEdit, 0, 0},
    {kEditEntry, kCmdResetMode, kBlankIcon, 718, PaletteAction::ResetMode, m::ResetMode, 0},
};

// States are compared as whole values, not as bits: kBothStates (3) in a row matches either state,
// but 3 passed as the state finds only the rows marked 3.
bool ShownIn(int32_t rowState, int32_t state) { return rowState == state || rowState == kBothStates; }

// Colours are 0x00BBGGRR.
constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kBlue = 0xB44632, kGrey = 0xA0A0A0;
// Icons of the paging buttons: left, right, and both greyed.
constexpr int32_t kPageLeft = 136, kPageRight = 137, kPageLeftGrey = 150, kPageRightGrey = 149;

} // namespace

std::span<const MainTopRow> MainTopRows() { return kTopRows; }
std::span<const MainSubRow> MainSubRows() { return kSubRows; }
std::span<const uint16_t> BarEntryTexts() { return kBarTexts; }
std::span<const PaletteRow> PaletteRows() { return kPalette; }

int32_t MenuState(bool edit) { return edit ? kEdit : kPreview; }

std::vector<int32_t> ShownTopItems(int32_t state) {
    std::vector<int32_t> ids;
    for (const auto& row : kTopRows)
        if (ShownIn(row.state, state)) ids.push_back(row.id);
    return ids;
}

// For kTopEdit the edit state gives 101, 102, 108, 109, 110, while preview starts at 103 and
// shares none of them. A top item without rows, such as kTopMonitor, gives an empty list.
std::vector<int32_t> ShownSubItems(int32_t top, int32_t state) {
    std::vector<int32_t> ids;
    for (const auto& row : kSubRows)
        if (row.top == top && ShownIn(row.state, state)) ids.push_back(row.command);
    return ids;
}

const PaletteRow* FindPaletteRow(int32_t command) {
    // The result points into the constant table, so it stays valid for the whole run and must not
    // be freed. Command 2402 is a gap in the numbering and gives nullptr.
    const auto* row = std::find_if(std::begin(kPalette), std::end(kPalette),
                                   [command](const PaletteRow& r) { return r.command == command; });
    return row == std::end(kPalette) ? nullptr : row;
}

// The ids are those of the main menu alone; BarLook reuses some with other meanings, such as 109,
// which is 8 here and a colour there. Property 122 is left out because it depends on the layout
// and comes from MainMenuGeometry. In the colours the low byte is red: kBlue, 0xB44632, is red 50,
// green 70, blue 180.
std::vector<Property> MainMenuLook(int32_t slot) {
    return {{112, slot},
            {108, 0},
            {111, 1},
            {109, 8},
            {110, 250},
            {113, kWhite},
            {114, kBlack},
            {115, kBlue},
            {116, kGrey},
            {119, 3},
            {118, 3},
            {120, 56},
            {121, 45},
            {123, 3},
            {124, 16},
            {125, 17},
            {126, 48},
            {127, 24},
            {130, kWhite},
            {131, kBlack},
            {132, kBlue},
            {133, kGrey},
            {117, 34},
            {128, 47},
            {129, 2},
            {234, kPageLeft},
            {235, kPageRight},
            {236, kPageLeftGrey},
            {237, kPageRightGrey}};
}

// This numbering differs from BarSubMenuLook's: the left paging icon is property 217 here and 233
// there, so the two lists can't be exchanged.
std::vector<Property> MainSubMenuLook() {
    return {{201, 5},
            {213, kWhite},
            {214, kBlack},
            {215, kBlue},
            {216, kGrey},
            {221, 2},
            {222, 130},
            {223, 45},
            {230, 2},
            {231, 3},
            {226, 4},
            {227, 4},
            {229, 4},
            {228, 1},
            {232, 24},
            {233, 24},
            {217, kPageLeft},
            {218, kPageRight},
            {219, kPageLeftGrey},
            {220, kPageRightGrey}};
}

// Property 122 is a fixed 2 for the bar and has nothing to do with the placement that
// MainMenuGeometry returns.
std::vector<Property> BarLook() {
    return {{101, 0}, {103, 0}, {109, kBlue},  {110, kGrey},  {122, 2},     {123, 2},
            {124, 3}, {130, 3}, {125, kWhite}, {126, kBlack}, {127, kBlue}, {128, kGrey}};
}

std::vector<Property> BarSubMenuLook() {
    return {{204, 5},
            {222, 95},
            {223, 35},
            {224, 5},
            {225, 3},
            {226, 3},
            {251, 3},
            {252, 3},
            {227, kWhite},
            {228, kBlack},
            {229, kBlue},
            {230, kGrey},
            {231, 32},
            {232, 32},
            {233, kPageLeft},
            {234, kPageRight},
            {235, kPageLeftGrey},
            {236, kPageRightGrey}};
}

// In edit state the menu moves down by the bar's height: the standard top goes from 20 to 55, the
// compact one from 16 to 51.
MainMenuPlace MainMenuGeometry(int16_t layout, bool edit, int32_t clientWidth, int32_t clientHeight) {
    // The compact layout's status line is 15 high, but the menu starts one pixel lower.
    constexpr int32_t kCompactTop = 16, kStandardTop = 20;
    const bool compact = view_layout::IsCompact(layout);
    const int32_t top = (edit ? view_layout::kBarHeight : 0) + (compact ? kCompactTop : kStandardTop);
    // The compact size ignores the client area. In preview 16 + 329 ends at 345, the same line as
    // view_layout::kCompactEditBottom; in edit state 51 + 259 ends at 310.
    if (compact) return {top, view_layout::kCompactMenuLimit, edit ? 259 : 329, 0};
    // The height is what remains below the top, so the menu ends at the client's bottom edge: 480
    // high in edit state gives 480 - 55 = 425.
    return {top, clientWidth, clientHeight - top, 2};
}

// The tops equal view_layout::StatusHeight, so the bar starts right under the status line; change
// them together. The standard bar ends at 55, where the menu begins in edit state.
BarPlace BarGeometry(int16_t layout) {
    return view_layout::IsCompact(layout) ? BarPlace{15, 28} : BarPlace{20, 35};
}

} // namespace editor_menus
