// The reference tables' cell words and key moves, the relay areas with where a searched number lands, the
// cells' numbers and the name list's numbers.
#include <gtest/gtest.h>

#include <algorithm>

#include "Rqd32/model/GridListCells.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/RelayReference.h"

namespace {

// Each state takes a code from 0 to 3 in the row word, with the selected column kept above the
// states. The test fills every state column, adds a selection, then changes one part at a time and
// checks that the others stay.
TEST(GridListCells, StatesAndTheSelectionShareTheRowWordWithoutTouchingEachOther) {
    // Owners pass palette indexes; only red, blue and magenta are stored.
    const int palettes[] = {0, 1, 2, 3, 4, 5, 6, 7, -1, 99};
    // Matched entry by entry with the palettes: 1 gives code 1, 4 gives 2 and 5 gives 3. Anything
    // else, the out-of-range -1 and 99 included, falls back to 0.
    const int codes[] = {0, 1, 0, 0, 2, 3, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(GridStateOfPalette(palettes[i]), codes[i]) << palettes[i];
    for (int code = 0; code < 4; ++code) EXPECT_EQ(GridStateOfPalette(GridPaletteOfState(code)), code);

    uint32_t data = 0;
    // k % 4 gives neighbouring columns different codes, so a write that spilled into the next
    // field would show when the states are read back.
    for (int k = 0; k < kGridStateColumns; ++k) data = GridWithState(data, k, k % 4);
    data = GridWithSelection(data, 12);
    for (int k = 0; k < kGridStateColumns; ++k) EXPECT_EQ(GridStateAt(data, k), k % 4) << k;
    EXPECT_TRUE(GridHoldsSelection(data, 12));
    // 4 shares a bit with 12 (binary 0100 and 1100), so this fails if the selection were tested
    // bit by bit instead of compared as a whole number.
    EXPECT_FALSE(GridHoldsSelection(data, 4));
    EXPECT_EQ(GridWithState(data, kGridStateColumns, 3), data) << "no room past the last state column";
    EXPECT_EQ(GridWithState(data, -1, 3), data);
    // Clearing the selection keeps the states; clearing a state keeps the others and the selection.
    EXPECT_EQ(GridWithoutSelection(data) & 0x07FFFFFFu, data & 0x07FFFFFFu);
    EXPECT_FALSE(GridHoldsSelection(GridWithoutSelection(data), 12));
    // Column 3 holds code 3, both bits set, so writing 0 has to remove both and not just combine
    // the new code with the old one.
    const uint32_t cleared = GridWithState(data, 3, 0);
    EXPECT_EQ(GridStateAt(cleared, 3), 0);
    EXPECT_EQ(GridStateAt(cleared, 2), 2);
    EXPECT_TRUE(GridHoldsSelection(cleared, 12));
    // A new selection replaces the old column.
    EXPECT_TRUE(GridHoldsSelection(GridWithSelection(GridWithSelection(0, 9), 1), 1));
    // 9 already contains the bit of 1, so a new selection merely or-ed over the old one would
    // still read as 9.
    EXPECT_FALSE(GridHoldsSelection(GridWithSelection(GridWithSelection(0, 9), 1), 9));
}

TEST(GridListCells, KeysStopAtTheTableEdgesAndTheFirstStateColumn) {
    struct Case {
        GridCell at;
        GridKey key;
        GridCell to;
    } cases[] = {
        {{5, 1}, GridKey::Left, {5, 1}},     {{5, 2}, GridKey::Left, {5, 1}},
        {{5, 8}, GridKey::Right, {5, 8}},    {{5, 7}, GridKey::Right, {5, 8}},
        {{0, 3}, GridKey::Up, {0, 3}},       {{4, 3}, GridKey::Up, {3, 3}},
        {{999, 3}, GridKey::Down, {999, 3}}, {{998, 3}, GridKey::Down, {999, 3}},
    };
    for (const Case& c : cases) {
        // The limits are first column 1, column end 9 and 1000 rows. The end values are exclusive,
        // so column 8 and row 999 are the last a key can reach.
        const GridCell to = GridMove(c.at, c.key, 1, 9, 1000);
        EXPECT_EQ(to.row, c.to.row) << static_cast<int>(c.key) << " from " << c.at.row << "," << c.at.column;
        EXPECT_EQ(to.column, c.to.column) << static_cast<int>(c.key);
    }
    EXPECT_EQ(GridPaletteOfUse(0), 0);
    EXPECT_EQ(GridPaletteOfUse(2), kGridRed);
    EXPECT_EQ(GridPaletteOfUse(1), kGridBlue);
    EXPECT_EQ(GridPaletteOfUse(3), kGridMagenta);
}

TEST(RelayReference, SearchedNumbersLandInTheirAreaRowAndColumnOrAreRefused) {
    struct Case {
        int32_t number;
        bool accepted;
        // Row counts blocks of ten from the start of the area and column is 8 minus the last
        // digit. For 12345 in the area from 10010, row is (12340 - 10010) / 10 = 233 and column is
        // 8 - 5 = 3. Item equals the area, except for area 12, which has no item and gives 0.
        int area, row, column, item;
    } cases[] = {
        {20012, true, 2, 0, 6, 2},     {27015, true, 10, 0, 3, 10}, {12345, true, 1, 233, 3, 1},
        {15130, false, -1, 0, 0, 0},   {20008, false, -1, 0, 0, 0}, {10, true, 0, 0, 8, 0},
        {5127, true, 0, 511, 1, 0},    {9, false, -1, 0, 0, 0},     {-10, false, -1, 0, 0, 0},
        {87207, true, 9, 19, 1, 9},    {82010, false, -1, 0, 0, 0}, {90327, true, 12, 31, 1, 0},
        {39567, true, 11, 255, 1, 11}, {99997, false, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ReferenceHit hit = FindRelayReference(c.number);
        EXPECT_EQ(hit.accepted, c.accepted) << c.number;
        // A refused number has no cell, so the -1 and zeros in its case are placeholders that are
        // not compared.
        if (!c.accepted) continue;
        EXPECT_EQ(hit.area, c.area) << c.number;
        EXPECT_EQ(hit.row, c.row) << c.number;
        EXPECT_EQ(hit.column, c.column) << c.number;
        EXPECT_EQ(hit.item, c.item) << c.number;
        // The cell leads back to the number.
        EXPECT_EQ(RelayOfReferenceCell(RelayReferenceAreas()[hit.area].first, hit.row + 1, hit.column),
                  c.number);
    }
    // The table's areas are exactly the valid relays.
    for (const RelayReferenceArea& a : RelayReferenceAreas()) {
        // Areas run from a last digit of 0 to one of 7, so adding 3 completes the final block: 10
        // to 17 gives (7 + 3) / 10 = 1.
        EXPECT_EQ((a.last - a.first + 3) / 10, a.blocks) << a.first;
        EXPECT_TRUE(CheckRelayNumber(a.first) && CheckRelayNumber(a.last)) << a.first;
    }
    EXPECT_EQ(RelayAreaItemText(0), u"0xxx");
    EXPECT_EQ(RelayAreaItemText(9), u"87xxx");
    EXPECT_EQ(RelayAreaItemText(12), u"") << "the last area has no item";

    // 517 splits into row 517 / 10 = 51, column 10 - 7 = 3 and item 517 / 100 = 5.
    const ReferenceHit reg = FindRegisterReference(517);
    EXPECT_TRUE(reg.accepted);
    EXPECT_EQ(reg.row, 51);
    EXPECT_EQ(reg.column, 3);
    EXPECT_EQ(reg.item, 5);
    EXPECT_EQ(RegisterOfReferenceCell(reg.row + 1, reg.column), 517);
    EXPECT_FALSE(FindRegisterReference(1000).accepted);
    // The cell's row counts the header as 0, hence the + 1 on the way back. The header row and a
    // column past the ten digit columns both give -1.
    EXPECT_EQ(RegisterOfReferenceCell(0, 1), -1);
    EXPECT_EQ(RegisterOfReferenceCell(1, 11), -1);
}

TEST(RelayReference, TheNameListHasARowForEveryValidRelayAndEveryRegister) {
    const std::vector<int32_t> relays = NameListNumbers(kKindRelay);
    ASSERT_GT(relays.size(), 10u);
    // Last digits stop at 7, so the list jumps from 17 to 20.
    const int32_t first[] = {10, 11, 12, 13, 14, 15, 16, 17, 20};
    EXPECT_TRUE(std::equal(std::begin(first), std::end(first), relays.begin()));
    EXPECT_EQ(relays.back(), 90327);
    EXPECT_TRUE(std::is_sorted(relays.begin(), relays.end()));
    for (int32_t n : relays) ASSERT_TRUE(CheckRelayNumber(n)) << n;
    std::size_t blocks = 0;
    for (const RelayReferenceArea& a : RelayReferenceAreas()) blocks += static_cast<std::size_t>(a.blocks);
    // Eight relays per block, with no number missing or listed twice across the areas.
    EXPECT_EQ(relays.size(), blocks * 8);
    EXPECT_TRUE(std::binary_search(relays.begin(), relays.end(), 87010));
    EXPECT_TRUE(std::binary_search(relays.begin(), relays.end(), 10010));
    EXPECT_FALSE(std::binary_search(relays.begin(), relays.end(), 82010));
    EXPECT_EQ(NameListNumbers(kKindWordRelay), relays);
    const std::vector<int32_t> registers = NameListNumbers(kKindRegister);
    ASSERT_EQ(registers.size(), 1000u);
    EXPECT_EQ(registers.back(), 999);
    EXPECT_TRUE(NameListNumbers(7).empty());

    const ReferenceColumnWidths w = ReferenceWidths(450, 8);
    // With integer division the header gets 450 / 9 * 3 / 2 = 75, one and a half shares, and each
    // of the 8 state columns gets (450 - 75) / 8 = 46.
    EXPECT_EQ(w.header, 450 / 9 * 3 / 2);
    EXPECT_EQ(w.state, (450 - w.header) / 8);
}

} // namespace
