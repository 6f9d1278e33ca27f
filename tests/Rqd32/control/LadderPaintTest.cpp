// The ladder grid painted into a memory bitmap under Wine: the frame, the cursor highlight, wires, the
// monitor's powered paths, the preview's number box and the rubber band, read back as pixels.
#include <gtest/gtest.h>

#include "tests/support/ladder-gallery/LadderPaintKit.h"

namespace {

using ladder_kit::kBackground;
using ladder_kit::MemoryBitmap;
using ladder_kit::PaintedLadder;

inline constexpr COLORREF kBlack = 0x000000;
inline constexpr COLORREF kRed = 0x0000FF;

// Cells are 40 x 32 behind the 28 x 20 frame; a contact's wire runs 5 pixels below the cell's top, its
// left lead from 14 to 3 pixels left of the centre line and its plates 3 pixels either side of it.
int CellX(int col) { return 28 + 40 * col; }
int CellY(int row) { return 20 + 32 * row; }

TEST(LadderPaint, EditModeDrawsTheFrameAroundEveryCellOfAllEightRows) {
    PaintedLadder l;
    MemoryBitmap b(428, 300);
    l.Paint(b);
    const COLORREF frame = l.core->DisplayProps().EditColor(kColorMatrixFrame);
    for (int row = 0; row <= 8; ++row)
        EXPECT_EQ(b.At(CellX(4) + 20, CellY(row)), frame) << "row line " << row;
    // The client ends at the right line of the last column.
    for (int col = 0; col < 10; ++col)
        EXPECT_EQ(b.At(CellX(col), CellY(7) + 16), frame) << "column line " << col;
    EXPECT_EQ(b.At(CellX(4) + 20, CellY(7) + 16), kBackground);

    l.core->DisplayProps().dispTopSideFrame = false;
    b.Clear();
    l.Paint(b);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 428; x += 7) ASSERT_EQ(b.At(x, y), kBackground) << x << "," << y;
}

TEST(LadderPaint, TheHighlightIsARaisedBoxInTheModesColour) {
    PaintedLadder l;
    MemoryBitmap b(428, 300);
    l.core->SetEditMode(kModeDeletePart); // the cursor on the empty cell (0, 0)
    l.Paint(b);
    const COLORREF fill = l.core->DisplayProps().EditColor(kColorDelParts);
    EXPECT_EQ(b.At(CellX(0) + 20, CellY(0) + 16), fill);
    EXPECT_EQ(b.At(CellX(0) + 20, CellY(0)), 0xFFFFFFu);  // light top edge
    EXPECT_EQ(b.At(CellX(0), CellY(0) + 16), 0xFFFFFFu);  // light left edge
    EXPECT_EQ(b.At(CellX(1) - 1, CellY(0) + 16), kBlack); // dark right edge
    EXPECT_EQ(b.At(CellX(0) + 20, CellY(1) - 1), kBlack); // dark bottom edge
    EXPECT_EQ(b.At(CellX(1) + 20, CellY(0) + 16), kBackground);

    l.core->SetPictureDrawing(true);
    b.Clear();
    l.Paint(b);
    EXPECT_EQ(b.At(CellX(0) + 20, CellY(0) + 16), kBackground);
}

TEST(LadderPaint, MonitorBitsTurnPoweredPathsRed) {
    PaintedLadder l;
    l.Place(0, 0, kOpAnd, 10);
    l.Place(2, 0, kCellHline);
    MemoryBitmap b(428, 300);
    const int wire = CellY(0) + 5;
    const int plate = CellX(0) + 20 - 3, lead = CellX(0) + 20 - 8, hline = CellX(2) + 20;
    l.Paint(b);
    EXPECT_EQ(b.At(plate, wire), kBlack);
    EXPECT_EQ(b.At(lead, wire), kBlack);

    LadderDisplayProps& props = l.core->DisplayProps();
    props.monitor.fill(0);
    props.monitor[2 + 0] = 2; // the contact's symbol
    props.monitor[2 + 2] = 2; // the connection's wire
    l.core->Display().monitoring = true;
    b.Clear();
    l.Paint(b);
    EXPECT_EQ(b.At(plate, wire), kRed);
    EXPECT_EQ(b.At(lead, wire), kBlack);
    EXPECT_EQ(b.At(hline, wire), kRed);

    props.monitor[0] = 5; // a record of another line
    b.Clear();
    l.Paint(b);
    EXPECT_EQ(b.At(plate, wire), kBlack);
    EXPECT_EQ(b.At(hline, wire), kBlack);
}

TEST(LadderPaint, TheNumberBoxTakesTheColourOfSelectionAndFault) {
    struct Case {
        bool selected, faulty;
        COLORREF colour;
    };
    const Case cases[] = {
        {true, true, 0xCCCCFF}, {true, false, 0xFFCCCC}, {false, true, 0x6666FF}, {false, false, 0xF0F0F0}};
    for (const Case& c : cases) {
        MemoryBitmap b(200, 64);
        MatrixFrame frame;
        frame.SetHeaderRect({0, 0, 32, 64});
        frame.SetBodyRect({32, 0, 200, 64});
        CLadderDcCanvas canvas(b.dc());
        frame.DrawLineNumber(canvas, 2, 7, c.selected, c.faulty, 0xF0F0F0);
        EXPECT_EQ(b.At(16, 50), c.colour) << c.selected << c.faulty;
        EXPECT_EQ(b.At(150, 50), c.colour) << c.selected << c.faulty;
    }

    // The preview paints the box over the band's rows (selected; faulty, as the empty store has no line 0).
    PaintedLadder l(428, 64);
    l.Place(0, 0, kOpAnd, 10);
    l.Place(0, 1, kOpAnd, 11);
    l.core->Display().previewMode = true;
    l.core->Display().previewCursorLine = 0;
    MemoryBitmap b(428, 64);
    l.Paint(b);
    EXPECT_EQ(l.core->GetUsedRowCount(), 2);
    EXPECT_EQ(b.At(16, 60), kBoxSelectedFaulty);
    EXPECT_EQ(b.At(16, 2), kBoxSelectedFaulty);
}

TEST(LadderPaint, TheRubberBandIsTwoPixelsWideInTheConnectionColour) {
    PaintedLadder l;
    MemoryBitmap b(428, 300);
    l.core->LineDraw().rubberStart = {100, 201};
    l.core->LineDraw().rubberEnd = {300, 201};
    l.core->SetLineDrawingPending(true);
    l.Paint(b);
    const COLORREF band = l.core->DisplayProps().EditColor(kColorConectLine);
    int inColour = 0;
    for (int y = 195; y < 208; ++y) inColour += b.At(200, y) == band;
    EXPECT_EQ(inColour, 2);
}

TEST(LadderPaint, TheFixtureLadderPaintsWithoutLosingItsLinks) {
    PaintedLadder l;
    ladder_kit::BuildFixtureLadder(l);
    MemoryBitmap b(428, 300);
    l.Paint(b);
    EXPECT_TRUE(MatrixLinksConsistent(l.Grid().Matrix()));
    // The timer box's frame and its label colour are on the bitmap.
    int label = 0;
    for (int y = CellY(0); y < CellY(2); ++y)
        for (int x = CellX(3); x < CellX(4); ++x)
            label += b.At(x, y) == l.core->DisplayProps().partsNameColor;
    EXPECT_GT(label, 0);
}

} // namespace
