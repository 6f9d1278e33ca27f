// The cell cursor and edit modes, the action at the cursor, the grid's mouse input and connection lines.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "Rqd32/model/GridToInstructionList.h"
#include "tests/Rqd32/model/GridFixture.h"

namespace {

using fx::GridTest;

// The comparison is bytewise over the whole matrix, so links and operands count as well as the
// part codes. It suits a copy taken earlier against the live grid.
bool SameGrid(const LadderMatrix& a, const LadderMatrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Cells are listed row by row as "col,row " with a trailing space, and the expected strings depend
// on that order. A TMR at (2, 3) gives "2,3 2,4 ", while an empty string means that nothing is
// highlighted.
std::string Highlighted(const CLadderCore& core) {
    std::string s;
    for (int row = 0; row < kGridRows; ++row)
        for (int col = 0; col < kGridColumns; ++col)
            if (core.CellObj(col, row).IsHighlighted())
                s += std::to_string(col) + "," + std::to_string(row) + " ";
    return s;
}

// The rules every grid keeps: consistent links and whole boxes.
std::string Violation(const LadderGrid& g) {
    // Links are checked before the boxes, so a grid that breaks both rules is reported for its
    // links.
    if (!MatrixLinksConsistent(g.Matrix()))
        return "a link is half set, leaves the grid or names an empty cell";
    for (int row = 0; row < kGridRows; ++row) {
        for (int col = 0; col < kGridColumns; ++col) {
            if (g.IsEmpty(col, row)) continue;
            const uint16_t role = GetPartCellRole(g.Cell(col, row).op);
            // The test for the last row must come first, because it keeps the other two from
            // reading row + 1 outside the grid. A head in the last row is itself a violation,
            // since its lower cell has no place.
            if (role == kRoleBoxHead && (row == kGridRows - 1 || g.IsEmpty(col, row + 1) ||
                                         GetPartCellRole(g.Cell(col, row + 1).op) != kRoleBoxLower))
                return "box head without its lower cell at " + std::to_string(col) + "," +
                       std::to_string(row);
            // The same rule from the other side: row 0 is ruled out before row - 1 is read. Both
            // directions are needed, as a lower cell left alone has no head from which the check
            // above could find it.
            if (role == kRoleBoxLower && (row == 0 || g.IsEmpty(col, row - 1) ||
                                          GetPartCellRole(g.Cell(col, row - 1).op) != kRoleBoxHead))
                return "lower cell without its head at " + std::to_string(col) + "," + std::to_string(row);
        }
    }
    // An empty string means that every rule holds. Callers compare with "" rather than test a
    // bool, so a failing assertion prints the reason.
    return "";
}

TEST_F(GridTest, CursorMovesAreClampedAndRowAndColumnCursorsHighlightWholeLines) {
    core->SetEditMode(kModeDeletePart);
    core->MoveCursorBy(-1, 0, false);
    EXPECT_EQ(core->Cursor(), (LadderCellPos{0, 0}));
    core->MoveCursor(3, 6, false);
    // Row 6 plus 5 would be 11 and is clamped to the last row, 7; the column stays at 3.
    core->MoveCursorBy(0, 5, false);
    EXPECT_EQ(core->Cursor(), (LadderCellPos{3, 7}));
    EXPECT_EQ(Highlighted(*core), "3,7 ");
    EXPECT_EQ(core->CellObj(3, 7).HighlightColor(), core->DisplayProps().EditColor(kColorDelParts));

    // Changing the mode keeps the cursor at (3, 7). Two rows up is row 5, and the highlight then
    // covers all ten columns of it, not just column 3.
    core->SetEditMode(kModeInsertRow);
    core->MoveCursorBy(0, -2, false);
    EXPECT_EQ(Highlighted(*core), "0,5 1,5 2,5 3,5 4,5 5,5 6,5 7,5 8,5 9,5 ");
    EXPECT_EQ(core->CellObj(9, 5).HighlightColor(), core->DisplayProps().EditColor(kColorInsHor));

    core->SetEditMode(kModeDeleteColumn);
    // The cursor still stands in column 3 from the row mode, so one step right marks column 4 in
    // all eight rows.
    core->MoveCursorBy(1, 0, false);
    EXPECT_EQ(Highlighted(*core), "4,0 4,1 4,2 4,3 4,4 4,5 4,6 4,7 ");
    EXPECT_FALSE(host.invalidated.empty());
}

TEST_F(GridTest, TwoRowPartsHighlightBothHalvesAndNeverACellOutsideTheGrid) {
    // With a two-row part selected, the highlight shows the cells the part would take, even though
    // the grid is still empty there.
    ASSERT_EQ(core->SetPartsMode(kOpTmr), 0);
    core->MoveCursor(2, 3, false);
    EXPECT_EQ(Highlighted(*core), "2,3 2,4 ");
    EXPECT_EQ(core->CellObj(2, 4).HighlightColor(), core->DisplayProps().EditColor(kColorAltParts));
    core->MoveCursor(2, 7, false); // the cell below does not exist
    EXPECT_EQ(Highlighted(*core), "2,7 ");

    Place(5, 1, kOpAdd);
    core->SetEditMode(kModeDeletePart);
    core->MoveCursor(5, 2, false); // the lower half highlights its head too
    EXPECT_EQ(Highlighted(*core), "5,1 5,2 ");

    // A code that is refused must leave no part selected, so that a later action cannot place one.
    EXPECT_EQ(core->SetPartsMode(0x0E), -1);
    EXPECT_EQ(core->EditState().selectedPart, -1);
}

TEST_F(GridTest, TheActionAtTheCursorBooksWhatItChanges) {
    core->SetPartsMode(kOpTmr);
    core->MoveCursor(2, 3, false);
    // Selecting the part and moving the cursor leave records at the host too; they are cleared so
    // that what follows belongs to the action alone.
    host.ClearRecords();
    core->ExecuteAtCursor();
    EXPECT_EQ(Code(2, 3), kOpTmr);
    EXPECT_EQ(Code(2, 4), kCellTmrLower);
    // The history begins with one record of the grid before any edit, so one booked edit makes
    // two.
    EXPECT_EQ(core->UndoList().Count(), 2u);
    EXPECT_TRUE(core->IsLineAltFlag());

    // Sub-state 0 changes nothing, yet books an edit.
    const LadderMatrix before = Grid().Matrix();
    core->SetModeInsParts(0);
    core->MoveCursor(6, 1, false);
    core->ExecuteAtCursor();
    EXPECT_TRUE(SameGrid(Grid().Matrix(), before));
    EXPECT_EQ(core->UndoList().Count(), 3u);

    // A refused insert row books nothing and invalidates nothing.
    Place(0, 7, kOpAnd);
    // The part in row 7 leaves no room to move the rows down, which is why the insert is refused.
    // The flag is still set from the edits above and has to be cleared first, or the check below
    // could not tell whether the refused action set it.
    core->ResetLineAltFlag();
    core->SetEditMode(kModeInsertRow);
    host.ClearRecords();
    core->ExecuteAtCursor();
    EXPECT_EQ(core->UndoList().Count(), 3u);
    EXPECT_FALSE(core->IsLineAltFlag());
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_TRUE(host.redraws.empty());
}

// Undo and redo bring back cells without any highlight; the cursor is then highlighted anew for the grid
// as restored, so no half of a part that is gone stays marked.
TEST_F(GridTest, UndoAndRedoLeaveOnlyTheCursorHighlighted) {
    core->SetPartsMode(kOpTmr);
    core->MoveCursor(2, 3, false);
    core->ExecuteAtCursor();
    // In delete mode the highlight follows the part found under the cursor. With TMR still
    // selected both cells would be marked whether or not the part is there, and the undo below
    // would show no difference.
    core->SetEditMode(kModeDeletePart);
    ASSERT_EQ(Highlighted(*core), "2,3 2,4 ");
    EXPECT_EQ(core->UndoLineInfo(), 0);
    EXPECT_TRUE(Grid().IsEmpty(2, 4));
    EXPECT_EQ(Highlighted(*core), "2,3 ");
    EXPECT_EQ(core->RedoLineInfo(), 0);
    EXPECT_EQ(Highlighted(*core), "2,3 2,4 ");

    // The lower half under the cursor: undoing the placement leaves the head's cell unmarked.
    core->MoveCursor(2, 4, false);
    ASSERT_EQ(Highlighted(*core), "2,3 2,4 ");
    // The cursor was on the lower half, which also marked its head at (2, 3). Once the part is
    // gone only the cursor's own cell may stay marked.
    core->UndoLineInfo();
    EXPECT_EQ(Highlighted(*core), "2,4 ");
}

// Relay-name input names the operands of the cell chosen; the plain lower cells of boxes carry no
// operands of their own and stand for their head, while GOUT is the group's output with its own relay.
TEST_F(GridTest, RelayNameInputTakesTheCellsOwnOperands) {
    Place(2, 3, kOpGstr);
    // The group's two cells get different relays, 10 above and 20 below, so the test can tell
    // whether the dialog was given the cell chosen or its head.
    Grid().SetOperand(2, 3, 0, kKindRelay, 10);
    Grid().SetOperand(2, 4, 0, kKindRelay, 20);
    Place(4, 3, kOpAdd);
    Grid().SetOperand(4, 3, 0, kKindRegister, 1);
    Place(6, 3, kOpTmr);
    Grid().SetOperand(6, 3, 0, kKindRegister, 5);
    Place(8, 3, kOpCnt);
    Grid().SetOperand(8, 3, 0, kKindRegister, 7);
    struct Case {
        const char* name;
        int col, row;
        uint8_t op;    // of the cell handed to the dialog; 0xFF: no dialog
        int32_t value; // its first operand
    } cases[] = {
        {"GSTR", 2, 3, kOpGstr, 10},
        {"GOUT", 2, 4, kOpGout, 20},
        {"below a function box", 4, 4, kOpAdd, 1},
        {"below a timer", 6, 4, kOpTmr, 5},
        {"below a counter", 8, 4, kOpCnt, 7},
        {"an empty cell", 0, 0, 0xFF, 0},
    };
    core->SetEditMode(kModeRelayNameInput);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case runs twice, through the cursor and Space and then through a click at the
        // cell's centre; both ways must hand over the same cell.
        for (const bool click : {false, true}) {
            host.ClearRecords();
            // The count is read before the action so that each pass checks for exactly one more
            // call. The focus is set even where an empty cell opens no dialog.
            const int focus = host.focusCalls;
            if (click) {
                core->RelayNameInputAt(Centre(c.col, c.row));
            } else {
                core->MoveCursor(c.col, c.row, false);
                core->ExecuteAtCursor();
            }
            EXPECT_EQ(host.focusCalls, focus + 1);
            if (c.op == 0xFF) {
                EXPECT_TRUE(host.dialogs.empty());
                continue;
            }
            ASSERT_EQ(host.dialogs.size(), 1u);
            EXPECT_EQ(host.dialogs[0].dialog, LadderDialog::RelayNameInput);
            EXPECT_EQ(OpCodeOf(host.dialogs[0].cell->op), c.op);
            EXPECT_EQ(host.dialogs[0].cell->value[0], c.value);
        }
    }
}

TEST_F(GridTest, ValueInputOnALowerHalfEditsTheHead) {
    Place(3, 1, kOpAdd);
    LadderOperandInput answer;
    answer.op = OpWordOf(kOpAdd);
    answer.kind[0] = answer.kind[1] = answer.kind[2] = kKindRegister;
    answer.value[0] = 10;
    answer.value[1] = 11;
    answer.value[2] = 12;
    host.operandAnswers.push_back(answer);
    EXPECT_EQ(core->CellValueInput(3, 2), 0);
    ASSERT_EQ(host.operandInputs.size(), 1u);
    EXPECT_EQ(OpCodeOf(host.operandInputs[0].op), kOpAdd);
    EXPECT_EQ(Grid().Cell(3, 1).value[1], 11);
    // The third operand must reach the lower cell at (3, 2) as well, although the input was asked
    // for with the head's code.
    EXPECT_EQ(Grid().Cell(3, 2).value[2], 12);
    EXPECT_TRUE(core->IsLineAltFlag());
    EXPECT_EQ(host.focusCalls, 1);

    Place(0, 0, kOpAnd);
    // SetPart writes the connection straight into the cell, so there is a cell that is not empty
    // but has no operands to ask for.
    Grid().SetPart(5, 0, OpWordOf(kCellHline));
    EXPECT_EQ(core->CellValueInput(5, 0), -1); // a connection has no operands
    EXPECT_EQ(core->CellValueInput(7, 7), -1); // nor an empty cell
    // The count is still the one from the ADD above: both refusals came before the host was asked
    // for anything.
    EXPECT_EQ(host.operandInputs.size(), 1u);
}

// One click on a prepared grid. `selected` matters only in insert-part mode, and -1 stands for no
// part. `booked` is the single expected result: it decides the undo count, the line flag and the
// redraw together.
struct ClickCase {
    const char* name;
    int mode;
    int32_t selected;
    uint16_t subState;
    LadderPoint at;
    bool booked;
    std::function<void(GridTest&)> setUp;
};

TEST_F(GridTest, AClickActsByTheEditMode) {
    // The AND at (1, 2) is the target of the delete case, and the last row stays free so that a
    // row can be inserted. An ASSERT inside a lambda leaves only the lambda, so the case itself
    // would go on after a failure.
    auto parts = [](GridTest& t) {
        ASSERT_EQ(t.core->Grid().PlacePart(0, 0, OpWordOf(kOpAnd)), 0);
        ASSERT_EQ(t.core->Grid().PlacePart(1, 2, OpWordOf(kOpAnd)), 0);
    };
    const ClickCase cases[] = {
        {"insert row", kModeInsertRow, -1, 8, Centre(4, 1), true, parts},
        {"insert row on the frame", kModeInsertRow, -1, 8, {10, 100}, false, parts},
        {"delete column in the top margin", kModeDeleteColumn, -1, 8, {100, 5}, false, parts},
        {"delete part", kModeDeletePart, -1, 8, Centre(1, 2), true, parts},
        {"delete part on an empty cell", kModeDeletePart, -1, 8, Centre(5, 5), false, parts},
        {"place a contact", kModeInsertPart, kOpAnd, 8, Centre(4, 4), true, parts},
        {"no contact in column 9", kModeInsertPart, kOpAnd, 8, Centre(9, 4), false, parts},
        {"sub-state 0 books MOD", kModeInsertPart, kOpMod, 0, Centre(4, 4), true, parts},
        {"sub-state 0 books PLF", kModeInsertPart, kOpPlf, 0, Centre(4, 4), true, parts},
        {"sub-state 0 outside the grid", kModeInsertPart, kOpAnd, 0, {10, 10}, false, parts},
        {"sub-state 0, a code placement refuses", kModeInsertPart, kCellTmrLower, 0, Centre(4, 4), false,
         parts},
        {"value input", kModeValueInput, -1, 8, Centre(1, 2), false, parts},
        {"no mode", kModeReset, -1, 8, Centre(1, 2), false, parts},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new core, and SetUp must run after the replacement so that it prepares
        // the new one. Otherwise edits, mode and cursor of one case would carry over into the
        // next.
        core = std::make_unique<CLadderControlBase>();
        SetUp();
        c.setUp(*this);
        // Insert-part mode is entered through SetPartsMode, because that call also names the part
        // to place.
        if (c.mode == kModeInsertPart)
            core->SetPartsMode(c.selected);
        else
            core->SetEditMode(c.mode);
        // The sub-state is set after the mode, so the value from the table is the one in force
        // when the click arrives.
        core->SetModeInsParts(c.subState);
        // The history restarts from the prepared grid with one record; a booked click therefore
        // makes two.
        core->ResetUndo();
        const LadderCellPos cursor = core->Cursor();
        host.ClearRecords();
        Click(c.at);
        EXPECT_EQ(core->UndoList().Count(), c.booked ? 2u : 1u);
        EXPECT_EQ(core->IsLineAltFlag(), c.booked);
        // The check for an empty list comes first because back() on an empty vector is undefined.
        EXPECT_EQ(!host.redraws.empty() && host.redraws.back() == 0, c.booked);
        // This relies on the row and column modes being numbered in one run from kModeInsertRow to
        // kModeDeleteColumn. In these modes a click that books nothing must not move the cursor
        // either.
        if (c.mode >= kModeInsertRow && c.mode <= kModeDeleteColumn && !c.booked)
            EXPECT_EQ(core->Cursor(), cursor);
    }
    EXPECT_EQ(host.operandInputs.size(), 0u);
}

TEST_F(GridTest, TheRightButtonNeverEditsAndMovesReportTheCell) {
    Place(0, 0, kOpAnd);
    // Delete mode with a part under the pointer is the telling setup: if one of these button
    // events acted as a click, the AND would vanish.
    core->SetEditMode(kModeDeletePart);
    const LadderMatrix before = Grid().Matrix();
    core->OnRButtonDown(0, Centre(0, 0));
    core->OnRButtonUp(0, Centre(0, 0));
    core->OnLButtonUp(0, Centre(0, 0)); // a release without a press
    EXPECT_TRUE(SameGrid(Grid().Matrix(), before));

    core->OnMouseMove(0, Centre(3, 4));
    core->OnMouseMove(0, {10, 10});
    core->OnMouseMove(0, {500, 100});
    // Every move is reported, even when the cell is the same as before: the two points outside the
    // grid give two entries of (-1, -1).
    const std::vector<std::pair<int, int>> expected = {{3, 4}, {-1, -1}, {-1, -1}};
    EXPECT_EQ(host.matrixMoves, expected);
}

TEST_F(GridTest, APressBecomesADragBeyond25Pixels) {
    Place(0, 0, kOpAnd);
    Place(0, 2, kOpAnd);
    Place(2, 2, kOpAnd);
    core->OnLButtonDown(0, Centre(0, 2));
    // Exactly 25 pixels is still a click; the next move, to 26, starts the line.
    core->OnMouseMove(1, {Centre(0, 2).x + 25, Centre(0, 2).y});
    EXPECT_FALSE(core->IsLineDrawingPending());
    core->OnMouseMove(1, {Centre(0, 2).x + 26, Centre(0, 2).y});
    EXPECT_TRUE(core->IsLineDrawingPending());
    EXPECT_TRUE(core->LineDraw().start.valid);
    core->OnMouseMove(1, Centre(2, 2));
    EXPECT_EQ(host.cursorShapes.back(), kCursorConnect);
    core->OnLButtonUp(0, Centre(2, 2));
    EXPECT_FALSE(core->IsLineDrawingPending());
    // The parts stand in columns 0 and 2, so the line has just column 1 to fill, and that cell
    // must be linked on to the part at (2, 2).
    EXPECT_EQ(Code(1, 2), kCellHlineDrawn);
    EXPECT_TRUE(Grid().Cell(1, 2).right.Names(2, 2));
    EXPECT_EQ(core->UndoList().Count(), 2u);

    // Within 25 pixels it is a click: the cursor moves, no line.
    const LadderMatrix before = Grid().Matrix();
    core->OnLButtonDown(0, Centre(5, 5));
    // The offsets 15 and 20 make a straight distance of exactly 25, since 225 + 400 = 625. Added
    // up they would be 35, so this also shows that the limit is not on their sum.
    core->OnMouseMove(1, {Centre(5, 5).x + 15, Centre(5, 5).y + 20});
    core->OnLButtonUp(0, Centre(5, 5));
    EXPECT_TRUE(SameGrid(Grid().Matrix(), before));
    EXPECT_EQ(core->Cursor(), (LadderCellPos{5, 5}));
}

// One drag from `from` to `to`, both in pixels. `check` runs only for a line that was laid and may
// be left empty.
struct LineCase {
    const char* name;
    std::function<void(GridTest&)> setUp;
    LadderPoint from, to;
    bool laid;
    std::function<void(GridTest&)> check;
};

TEST_F(GridTest, ConnectionLines) {
    auto place = [](GridTest& t, int col, int row, uint8_t op) {
        ASSERT_EQ(t.core->Grid().PlacePart(col, row, OpWordOf(op)), 0);
    };
    const LineCase cases[] = {
        {"a branch from row 2 to the left half of row 0",
         [&](GridTest& t) {
             place(t, 0, 0, kOpAnd);
             place(t, 1, 0, kOpAnd);
             place(t, 1, 2, kOpAnd);
         },
         Centre(1, 2), LeftHalf(1, 0), true,
         [](GridTest& t) { EXPECT_TRUE(t.core->Grid().Cell(1, 2).left.Names(1, 0)); }},
        {"from an empty cell",
         [&](GridTest& t) { place(t, 1, 0, kOpAnd); },
         Centre(5, 5),
         Centre(1, 0),
         false,
         {}},
        {"an ADD head blocks the row",
         [&](GridTest& t) {
             // The ADD head stands at (2, 3), in the middle of the way from column 0 to column 4.
             // The next case differs only in the part there, a TMR, and is laid.
             place(t, 0, 3, kOpAnd);
             place(t, 2, 3, kOpAdd);
             place(t, 4, 3, kOpAnd);
         },
         Centre(0, 3),
         Centre(4, 3),
         false,
         {}},
        {"a TMR head lets it through",
         [&](GridTest& t) {
             place(t, 0, 3, kOpAnd);
             place(t, 2, 3, kOpTmr);
             place(t, 4, 3, kOpAnd);
         },
         Centre(0, 3), Centre(4, 3), true,
         [](GridTest& t) { EXPECT_TRUE(t.core->Grid().Cell(1, 3).right.Names(2, 3)); }},
        {"a box-lower upper end refuses a left point",
         [&](GridTest& t) {
             // Placing the ADD at (3, 1) puts its lower cell at (3, 2), which is where the drag
             // ends.
             place(t, 3, 1, kOpAdd);
             place(t, 5, 4, kOpAnd);
         },
         Centre(5, 4),
         Centre(3, 2),
         false,
         {}},
        {"column 9 while a contact is selected",
         [&](GridTest& t) {
             place(t, 0, 0, kOpAnd);
             place(t, 9, 0, kOpOut);
             // The selected contact alone makes the difference: the following case drags between
             // the same cells without it, and the line is laid through columns 1 to 8.
             t.core->SetPartsMode(kOpAnd);
         },
         Centre(0, 0),
         Centre(9, 0),
         false,
         {}},
        {"column 9 without a part mode",
         [&](GridTest& t) {
             place(t, 0, 0, kOpAnd);
             place(t, 9, 0, kOpOut);
         },
         Centre(0, 0), Centre(9, 0), true,
         [](GridTest& t) { EXPECT_TRUE(t.core->Grid().Cell(8, 0).right.Names(9, 0)); }},
        {"the user's connections become grid-filled ones",
         [&](GridTest& t) {
             place(t, 0, 0, kOpAnd);
             // The user's own connection stands in column 2, between the empty columns 1 and 3.
             // After the drag all three must hold the grid-filled code, so the existing cell is
             // converted and not skipped.
             place(t, 2, 0, kCellHline);
             place(t, 4, 0, kOpAnd);
         },
         Centre(0, 0), Centre(4, 0), true,
         [](GridTest& t) {
             for (int col = 1; col <= 3; ++col)
                 EXPECT_EQ(OpCodeOf(t.core->Grid().Cell(col, 0).op), kCellHlineDrawn);
         }},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        core = std::make_unique<CLadderControlBase>();
        SetUp();
        c.setUp(*this);
        // The setup places its parts directly in the grid, so the history is restarted here to
        // make the prepared grid its first record.
        core->ResetUndo();
        const LadderMatrix before = Grid().Matrix();
        Drag(c.from, c.to);
        EXPECT_EQ(!SameGrid(Grid().Matrix(), before), c.laid);
        EXPECT_EQ(core->UndoList().Count(), c.laid ? 2u : 1u);
        // The pending line has to end with the release whether it was laid or refused, and the
        // link rules have to hold in both cases.
        EXPECT_FALSE(core->IsLineDrawingPending());
        EXPECT_EQ(Violation(Grid()), "");
        // The test of c.check itself is needed because calling an empty std::function throws.
        if (c.laid && c.check) c.check(*this);
    }
}

TEST_F(GridTest, SpaceDrawsALineFromCellToCellAndLeavingTheModeAbandonsIt) {
    Place(0, 0, kOpAnd);
    Place(3, 0, kOpAnd);
    core->MoveCursor(0, 0, false);
    // With no edit mode set, the action at the cursor starts a line on its first call and ends it
    // at the cursor on its second.
    core->ExecuteAtCursor();
    EXPECT_TRUE(core->IsLineDrawingPending());
    core->MoveCursorBy(3, 0, false);
    core->ExecuteAtCursor();
    EXPECT_FALSE(core->IsLineDrawingPending());
    EXPECT_EQ(Code(1, 0), kCellHlineDrawn);
    EXPECT_TRUE(core->IsLineAltFlag());

    // Esc resets the mode: the started line is dropped, and the next Space starts a new one.
    Place(0, 2, kOpAnd);
    Place(3, 2, kOpAnd);
    core->MoveCursor(0, 2, false);
    core->ExecuteAtCursor();
    ASSERT_TRUE(core->IsLineDrawingPending());
    core->SetEditMode(kModeReset);
    EXPECT_FALSE(core->IsLineDrawingPending());
    EXPECT_TRUE(core->IsResetMode());
    EXPECT_EQ(core->EditState().selectedPart, -1);
    // Resetting the mode left the cursor at (0, 2), so this moves it to (3, 2). Had the old start
    // survived, the next action would have ended the line there and filled columns 1 and 2, which
    // is what the last two checks rule out.
    core->MoveCursorBy(3, 0, false);
    core->ExecuteAtCursor();
    EXPECT_TRUE(core->IsLineDrawingPending()) << "a new line starts at (3, 2)";
    EXPECT_TRUE(Grid().IsEmpty(1, 2));
    EXPECT_TRUE(Grid().IsEmpty(2, 2));
}

// Random presses, drags, releases, Space with line drawing and grid edits: the grid keeps its link rules
// and converts into a list or fails with one of the conversion's codes.
TEST_F(GridTest, RandomInputKeepsTheGridSound) {
    // The seed is fixed, so the run and step named in a failure come up again in the same build.
    // The generator is not restarted between runs, which makes each run a different sequence.
    std::mt19937 rng(32);
    const uint8_t parts[] = {kOpAnd, kOpAndNot, kOpOut, kCellHline, kOpTmr,
                             kOpCnt, kOpGstr,   kOpAdd, kOpMov,     kOpPls};
    auto point = [&] {
        // The range is wider than the grid on purpose of coverage: points in the margins, such as
        // (10, 10), come up as well as points inside cells.
        return LadderPoint{static_cast<int32_t>(rng() % 440), static_cast<int32_t>(rng() % 300)};
    };
    for (int run = 0; run < 200; ++run) {
        core = std::make_unique<CLadderControlBase>();
        SetUp();
        for (int step = 0; step < 40; ++step) {
            switch (rng() % 6) {
            case 0:
                // The result is ignored because many placements are refused, for example where a
                // part does not fit; a refusal must leave the grid sound too.
                Grid().PlacePart(rng() % 10, rng() % 8, OpWordOf(parts[rng() % std::size(parts)]));
                break;
            case 1:
                Grid().DeletePart(rng() % 10, rng() % 8);
                break;
            case 2:
                // Presses, moves and releases are drawn independently, so a release may come
                // without a press and a second press before any release.
                core->OnLButtonDown(0, point());
                break;
            case 3:
                core->OnMouseMove(1, point());
                break;
            case 4:
                core->OnLButtonUp(0, point());
                break;
            default:
                // Setting the reset mode drops a started line, so it is set only when another mode
                // is active. That way a line begun in one step can be ended by a later one.
                if (!core->IsResetMode()) core->SetEditMode(kModeReset);
                // The cast comes before the subtraction because the generator's values are
                // unsigned and 0 - 2 would wrap round. Each step moves by -2 to 2 cells in both
                // directions.
                core->MoveCursorBy(static_cast<int>(rng() % 5) - 2, static_cast<int>(rng() % 5) - 2, false);
                core->ExecuteAtCursor();
                break;
            }
            // The check follows every single step, so the message names the first step that broke
            // a rule.
            const std::string why = Violation(Grid());
            ASSERT_EQ(why, "") << "run " << run << " step " << step;
            LadderLineRecord list{};
            // Most random grids are not complete circuits, so a failed conversion is fine as long
            // as its code is one of the five below. The record is new and zeroed in each step, so
            // nothing is left in it from the previous conversion.
            const int16_t r = GridToInstructionList(list, Grid().Matrix());
            ASSERT_TRUE(r == 0 || r == kErrNotConnected || r == kErrGridFormat ||
                        r == kErrBlockWithoutRelay || r == kErrCircuitImpossible || r == kErrListTooLong)
                << r;
        }
    }
}

} // namespace
