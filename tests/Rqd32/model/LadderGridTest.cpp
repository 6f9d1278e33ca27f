#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderGrid.h"
#include "Rqd32/model/LadderUtil.h"
#include "Rqd32/model/PartsTable.h"
#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/support/ladder-print/LadderText.h"

namespace {

using fx::List;

LadderGrid GridOf(const List& l) {
    LadderMatrix m;
    EXPECT_EQ(InstructionListToGrid(m, l.words.data(), l.Count()), 0);
    LadderGrid g;
    g.Load(m);
    return g;
}

uint8_t Code(const LadderGrid& g, int col, int row) {
    return g.IsEmpty(col, row) ? 0xFF : OpCodeOf(g.Cell(col, row).op);
}

uint8_t LowerCode(uint8_t head) {
    switch (head) {
    case kOpTmr:
        return kCellTmrLower;
    case kOpCnt:
        return kCellCntReset;
    case kOpGstr:
        return kOpGout;
    default:
        return kCellBoxLower;
    }
}

// The rules every grid keeps after each operation: consistent links, and every box whole.
std::string Violation(const LadderGrid& g) {
    if (!MatrixLinksConsistent(g.Matrix()))
        return "a link is half set, leaves the grid or names an empty cell";
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            if (g.IsEmpty(col, row)) continue;
            const uint32_t op = g.Cell(col, row).op;
            const uint16_t role = GetPartCellRole(op);
            if (role == kRoleBoxHead &&
                (row == kGridRows - 1 || Code(g, col, row + 1) != LowerCode(OpCodeOf(op))))
                return "box head without its lower cell at " + std::to_string(col) + "," +
                       std::to_string(row);
            if (role == kRoleBoxLower &&
                (row == 0 || GetPartCellRole(g.Cell(col, row - 1).op) != kRoleBoxHead ||
                 LowerCode(Code(g, col, row - 1)) != OpCodeOf(op)))
                return "lower cell without its head at " + std::to_string(col) + "," + std::to_string(row);
            if (g.Cell(col, row).group != GetPartGroup(op)) return "group bits out of date";
        }
    }
    return "";
}

TEST(LadderGrid, PlacingParts) {
    LadderGrid g;
    EXPECT_EQ(g.PlacePart(0, 7, OpWordOf(kOpTmr)), -1); // a box needs the row below
    EXPECT_EQ(g.PlacePart(9, 0, OpWordOf(kOpStr)), -1); // a contact needs a column to its right
    EXPECT_EQ(g.PlacePart(10, 0, OpWordOf(kOpOut)), -1);
    EXPECT_EQ(g.PlacePart(0, 0, OpWordOf(kOpMltmr)), -1);
    EXPECT_EQ(g.PlacePart(0, 0, OpWordOf(kCellHlineDrawn)), -1);

    ASSERT_EQ(g.PlacePart(0, 0, OpWordOf(kOpStr)), 0);
    EXPECT_EQ(Code(g, 0, 0), kOpAnd);           // contacts are held as AND in the grid
    EXPECT_TRUE(g.Cell(0, 0).left.Names(0, 0)); // fed by the rail
    ASSERT_EQ(g.PlacePart(0, 2, OpWordOf(kOpStrNot)), 0);
    EXPECT_EQ(Code(g, 0, 2), kOpAndNot);
    EXPECT_TRUE(g.Cell(0, 2).left.Names(0, 0)); // through the nearest part above in the rail column
    EXPECT_EQ(g.Cell(0, 2).left.Side(), 0);
    ASSERT_EQ(g.PlacePart(9, 0, OpWordOf(kOpOut)), 0);
    EXPECT_TRUE(g.Cell(9, 0).right.Names(9, 0));

    ASSERT_EQ(g.PlacePart(3, 1, OpWordOf(kOpCnt)), 0);
    EXPECT_EQ(Code(g, 3, 1), kOpCnt);
    EXPECT_EQ(Code(g, 3, 2), kCellCntReset);
    // Another kind of box at the same place replaces the whole box.
    ASSERT_EQ(g.PlacePart(3, 1, OpWordOf(kOpAdd)), 0);
    EXPECT_EQ(Code(g, 3, 2), kCellBoxLower);
    // A contact on the lower half removes the box.
    ASSERT_EQ(g.PlacePart(3, 2, OpWordOf(kOpAnd)), 0);
    EXPECT_TRUE(g.IsEmpty(3, 1));
    EXPECT_EQ(Code(g, 3, 2), kOpAnd);
    // A box whose lower cell would land on a part deletes that part.
    ASSERT_EQ(g.PlacePart(3, 1, OpWordOf(kOpGstr)), 0);
    EXPECT_EQ(Code(g, 3, 2), kOpGout);
    EXPECT_EQ(Violation(g), "");
}

TEST(LadderGrid, OperandsSurviveOnlyAChangeToTheSameOperandKinds) {
    LadderGrid g = GridOf(List().Str(10).Out(20));
    ASSERT_EQ(g.PlacePart(0, 0, OpWordOf(kOpStrNot)), 0);
    EXPECT_EQ(g.Cell(0, 0).value[0], 10);
    ASSERT_EQ(g.PlacePart(0, 0, OpWordOf(kOpAnd)), 0);
    EXPECT_EQ(g.Cell(0, 0).value[0], 10);
    ASSERT_EQ(g.PlacePart(0, 0, OpWordOf(kOpOut)), 0);
    EXPECT_EQ(g.Cell(0, 0).value[0], 10);
    EXPECT_EQ(g.Cell(0, 0).kind[0], kKindRelay);
    ASSERT_EQ(g.PlacePart(0, 0, OpWordOf(kOpTmr)), 0);
    EXPECT_EQ(g.Cell(0, 0).kind[0], kKindNone);
    EXPECT_EQ(g.Cell(0, 0).value[0], 0);
    EXPECT_EQ(Violation(g), "");
}

TEST(LadderGrid, DeletingAPartLeftOfTheOutputKeepsTheRungClosed) {
    LadderGrid g;
    ASSERT_EQ(g.PlacePart(0, 0, OpWordOf(kOpStr)), 0);
    ASSERT_EQ(g.PlacePart(1, 0, OpWordOf(kOpStr)), 0);
    ASSERT_EQ(g.PlacePart(3, 0, OpWordOf(kOpOut)), 0);
    g.SetLink(0, 0, kLinkRight, 1, 0, 0);
    g.SetLink(1, 0, kLinkLeft, 0, 0, 1);
    ASSERT_EQ(g.DeletePart(1, 0), 0);
    EXPECT_EQ(Code(g, 1, 0), kCellHlineDrawn);
    EXPECT_TRUE(g.Cell(1, 0).left.Names(0, 0));
    EXPECT_EQ(Violation(g), "");
    // Without an output to its right a deleted part leaves an empty cell, and its neighbours lose their
    // links.
    ASSERT_EQ(g.DeletePart(3, 0), 0);
    ASSERT_EQ(g.DeletePart(0, 0), 0);
    EXPECT_TRUE(g.IsEmpty(0, 0));
    EXPECT_TRUE(g.IsEmpty(1, 0)); // the connection left dangling went too
    EXPECT_EQ(g.DeletePart(5, 5), -1);
    EXPECT_EQ(Violation(g), "");
}

TEST(LadderGrid, DeletingABranchRemovesItsConnections) {
    LadderGrid g = GridOf(List().Str(10).And(11).Str(12).OrStr().Out(20));
    // 12 stands below 10 and joins after 11 through a connection.
    ASSERT_EQ(Code(g, 0, 1), kOpAnd);
    ASSERT_EQ(Code(g, 1, 1), kCellHline);
    ASSERT_EQ(g.DeletePart(0, 1), 0);
    EXPECT_TRUE(g.IsEmpty(0, 1));
    EXPECT_TRUE(g.IsEmpty(1, 1));
    EXPECT_EQ(Code(g, 1, 0), kOpAnd);
    EXPECT_EQ(Violation(g), "");
}

TEST(LadderGrid, RowsAndColumns) {
    // (10 AND 11) OR 12: 12 stands below 10 and joins after 11 through a connection.
    LadderGrid g = GridOf(List().Str(10).And(11).Or(12).Out(20));
    const std::string drawn = GridText(g.Matrix());
    EXPECT_EQ(drawn.substr(drawn.find('\n', drawn.find('\n') + 1) + 1, 16), "^-| |----======^");

    // A new column between the two contacts: both rows run on through filled-in connections.
    ASSERT_EQ(g.InsertColumn(1), 0);
    EXPECT_EQ(Code(g, 1, 0), kCellHlineDrawn);
    EXPECT_EQ(Code(g, 2, 0), kOpAnd);
    EXPECT_EQ(Code(g, 1, 1), kCellHlineDrawn);
    EXPECT_EQ(Code(g, 2, 1), kCellHline);
    EXPECT_TRUE(g.Cell(2, 1).right.Names(2, 0));
    EXPECT_EQ(g.Cell(2, 1).right.Side(), 1);
    EXPECT_EQ(Violation(g), "");
    ASSERT_EQ(g.DeleteColumn(1), 0);
    EXPECT_EQ(Code(g, 1, 0), kOpAnd);
    EXPECT_TRUE(g.Cell(1, 0).left.Names(0, 0));
    EXPECT_EQ(g.Cell(1, 0).left.Side(), 1);
    EXPECT_EQ(Code(g, 8, 0), kCellHlineDrawn);
    EXPECT_TRUE(g.Cell(9, 0).left.Names(8, 0));
    EXPECT_TRUE(g.Cell(1, 1).right.Names(1, 0));
    EXPECT_EQ(GridText(g.Matrix()), drawn); // back to the line as drawn
    EXPECT_EQ(Violation(g), "");

    ASSERT_EQ(g.InsertRow(1), 0);
    EXPECT_TRUE(g.IsEmpty(0, 1));
    EXPECT_EQ(g.Cell(0, 2).value[0], 12);
    EXPECT_TRUE(g.Cell(0, 2).left.Names(0, 0));
    EXPECT_TRUE(g.Cell(1, 2).right.Names(1, 0));
    EXPECT_EQ(Violation(g), "");
    ASSERT_EQ(g.DeleteRow(1), 0);
    EXPECT_EQ(GridText(g.Matrix()), drawn);
    ASSERT_EQ(g.DeleteRow(1), 0);
    EXPECT_TRUE(g.IsEmpty(0, 1));
    EXPECT_TRUE(g.IsEmpty(1, 1));
    EXPECT_EQ(Violation(g), "");

    // Deleting the rail column moves the second contact onto the rail.
    ASSERT_EQ(g.DeleteColumn(0), 0);
    EXPECT_EQ(g.Cell(0, 0).value[0], 11);
    EXPECT_TRUE(g.Cell(0, 0).left.Names(0, 0));
    EXPECT_EQ(Violation(g), "");
    // Inserting at the rail column puts a connection from the rail in front of it.
    ASSERT_EQ(g.InsertColumn(0), 0);
    EXPECT_EQ(Code(g, 0, 0), kCellHlineDrawn);
    EXPECT_TRUE(g.Cell(0, 0).left.Names(0, 0));
    EXPECT_TRUE(g.Cell(1, 0).left.Names(0, 0));
    EXPECT_EQ(Violation(g), "");
}

TEST(LadderGrid, RefusedRowAndColumnInserts) {
    LadderGrid g;
    ASSERT_EQ(g.PlacePart(2, 7, OpWordOf(kOpAnd)), 0);
    EXPECT_EQ(g.InsertRow(0), -1); // the part in the last row would be lost
    LadderGrid box;
    ASSERT_EQ(box.PlacePart(8, 0, OpWordOf(kOpAdd)), 0);
    EXPECT_EQ(box.InsertColumn(2), -1); // a box head in column 8 would be pushed out
    LadderGrid out;
    ASSERT_EQ(out.PlacePart(8, 0, OpWordOf(kOpOut)), 0);
    EXPECT_EQ(out.InsertColumn(2), -1); // so would an output
    LadderGrid timer;
    ASSERT_EQ(timer.PlacePart(3, 2, OpWordOf(kOpTmr)), 0);
    EXPECT_EQ(timer.InsertRow(3), -1); // the new row would tear the timer apart
    EXPECT_EQ(timer.InsertRow(2), 0);  // above the timer it moves down whole
    EXPECT_EQ(Code(timer, 3, 3), kOpTmr);
    EXPECT_EQ(Code(timer, 3, 4), kCellTmrLower);
    EXPECT_EQ(timer.InsertColumn(9), -1);
    EXPECT_EQ(timer.DeleteRow(8), -1);
    EXPECT_EQ(timer.DeleteColumn(-1), -1);
}

TEST(LadderGrid, RemoveLinkRepairsTheFarSide) {
    LadderGrid g = GridOf(List().Str(10).Out(20));
    ASSERT_EQ(g.RemoveLink(0, 0, kLinkRight), 0);
    // The connection that lost its input goes, and so does the chain of connections after it.
    EXPECT_TRUE(g.IsEmpty(1, 0));
    EXPECT_TRUE(g.IsEmpty(8, 0));
    EXPECT_EQ(Code(g, 9, 0), kOpOut);
    EXPECT_TRUE(g.Cell(9, 0).left.IsAbsent());
    EXPECT_EQ(g.RemoveLink(0, 0, kLinkRight), -1);
    EXPECT_EQ(Violation(g), "");
}

TEST(LadderGrid, LinkedCellBelow) {
    const LadderGrid g = GridOf(List().Str(10).Or(11).Out(20));
    int col = -1, row = -1;
    EXPECT_TRUE(FindLinkedCellBelow(g.Matrix(), 0, 0, 0, col, row));
    EXPECT_EQ(col, 0);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(FindLinkedCellBelow(g.Matrix(), 0, 0, 1, col, row)); // the join into its output
    EXPECT_FALSE(FindLinkedCellBelow(g.Matrix(), 9, 0, 0, col, row));
    EXPECT_FALSE(FindLinkedCellBelow(g.Matrix(), 0, 7, 0, col, row));
    EXPECT_FALSE(FindLinkedCellBelow(g.Matrix(), 0, 8, 0, col, row));
}

// A random edit sequence on lines drawn from instruction lists and on an empty grid: after every step the
// links stay consistent and every box stays whole, and a refused step changes nothing.
TEST(LadderGrid, RandomEditsKeepTheLinkRules) {
    const uint8_t parts[] = {kOpStr, kOpStrNot, kOpAnd, kOpOut,  kCellHline, kOpTmr,   kOpCnt, kOpGstr,
                             kOpAdd, kOpMov,    kOpPls, kOpBmov, kOpCmp,     kOpMltmr, kOpOr,  kOpPart};
    const List starts[] = {
        List(),
        List().Str(10).Out(20),
        List().Str(10).Str(11).And(12).Or(13).AndStr().Str(14).OrStr().And(15).Out(26),
        List().Str(10).Or(11).Str(12).Or(13).Cnt(3, 4).Tmr(4, 5).Out(29),
        List().Str(10).Str(11).Tmr(1, 5).OrStr().Out(27),
        List().Str(10).And(11).Add(kOpAdd, {fx::M(1), fx::K(2), fx::M(3)}),
    };
    std::mt19937 rng(20241);
    int refused = 0, done = 0;
    for (int round = 0; round < 60; ++round) {
        const List& start = starts[round % std::size(starts)];
        LadderGrid g = start.Count() > 0 ? GridOf(start) : LadderGrid();
        ASSERT_EQ(Violation(g), "");
        for (int step = 0; step < 150; ++step) {
            const int col = static_cast<int>(rng() % 11) - (rng() % 20 == 0 ? 1 : 0);
            const int row = static_cast<int>(rng() % 9) - (rng() % 20 == 0 ? 1 : 0);
            const LadderMatrix before = g.Matrix();
            const int action = static_cast<int>(rng() % 9);
            int r = 0;
            std::string what;
            switch (action) {
            case 0:
            case 1:
            case 2:
                r = g.PlacePart(col, row, OpWordOf(parts[rng() % std::size(parts)]));
                what = "place";
                break;
            case 3:
                r = g.DeletePart(col, row);
                what = "delete part";
                break;
            case 4:
                r = g.DeleteRow(row);
                what = "delete row";
                break;
            case 5:
                r = g.DeleteColumn(col);
                what = "delete column";
                break;
            case 6:
                r = g.InsertRow(row);
                what = "insert row";
                break;
            case 7:
                r = g.InsertColumn(col);
                what = "insert column";
                break;
            default:
                r = g.RemoveLink(col, row, static_cast<int>(rng() % 2));
                what = "remove link";
                break;
            }
            const std::string violation = Violation(g);
            ASSERT_EQ(violation, "") << what << " at " << col << "," << row << " round " << round << " step "
                                     << step << "\nbefore:\n"
                                     << GridText(before) << "after:\n"
                                     << GridText(g.Matrix());
            if (r != 0) {
                ++refused;
                ASSERT_EQ(std::memcmp(&before, &g.Matrix(), sizeof before), 0)
                    << what << " refused but changed";
            } else {
                ++done;
            }
        }
    }
    EXPECT_GT(done, 3000);
    EXPECT_GT(refused, 500);
}

} // namespace
