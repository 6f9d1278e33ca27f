// The cell geometry, the grid layout, hit test and view size, and what the painter draws, on a recording
// surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Rqd32/model/GridToInstructionList.h"
#include "tests/Rqd32/model/GridFixture.h"
#include "tests/Rqd32/model/LadderFixtures.h"

namespace {

using fx::GridTest;

// Records lines (with the pen they were drawn with) and fills; texts are 6 x 10 per character.
class RecordingCanvas : public ILadderCanvas {
public:
    struct Segment {
        LadderPoint a, b;
        uint32_t colour;
        int width;
    };
    void SetPen(uint32_t colour, int width) override {
        m_colour = colour;
        m_width = width;
    }
    void MoveTo(int32_t x, int32_t y) override { m_at = {x, y}; }
    void LineTo(int32_t x, int32_t y) override {
        segments.push_back({m_at, {x, y}, m_colour, m_width});
        m_at = {x, y};
    }
    void Polyline(const LadderPoint* p, int count) override {
        for (int i = 1; i < count; ++i) segments.push_back({p[i - 1], p[i], m_colour, m_width});
    }
    void Ellipse(int32_t, int32_t, int32_t, int32_t) override { ++ellipses; }
    void FillRect(const LadderRect& r, uint32_t colour) override { fills.push_back({r, colour}); }
    void SetTextColor(uint32_t) override {}
    void PutText(int32_t x, int32_t y, std::u16string_view text) override {
        texts.emplace_back(text);
        if (!text.empty()) placed.push_back({std::u16string(text), y});
    }
    LadderTextSize TextExtent(std::u16string_view text) override {
        return {static_cast<int32_t>(6 * text.size()), 10};
    }
    LadderPoint DeviceToLogical(LadderPoint p) override { return p; }

    // Segments of a colour that touch a point.
    int At(LadderPoint p, uint32_t colour) const {
        int n = 0;
        for (const Segment& s : segments) {
            const bool onX = std::min(s.a.x, s.b.x) <= p.x && p.x <= std::max(s.a.x, s.b.x);
            const bool onY = std::min(s.a.y, s.b.y) <= p.y && p.y <= std::max(s.a.y, s.b.y);
            n += onX && onY && s.colour == colour;
        }
        return n;
    }

    std::vector<Segment> segments;
    std::vector<std::pair<LadderRect, uint32_t>> fills;
    std::vector<std::u16string> texts;
    std::vector<std::pair<std::u16string, int32_t>> placed; // visible texts with their tops
    int ellipses = 0;

private:
    LadderPoint m_at = {0, 0};
    uint32_t m_colour = 0;
    int m_width = 1;
};

TEST_F(GridTest, CellGeometryFollowsTheCellSizeAndTheNameDisplay) {
    struct Case {
        bool names;
        int32_t yo, h;
    };
    for (const Case c : {Case{true, 5, 4}, Case{false, 16, 12}}) {
        core->DisplayProps().dispRelayName = c.names;
        core->RecalcLayout(false, 0);
        const CLadderObj& cell = core->CellObj(2, 1); // 40 x 32 at (108, 52)
        EXPECT_EQ(cell.Rect().left, 108);
        EXPECT_EQ(cell.Rect().top, 52);
        EXPECT_EQ(cell.Unit(), 2);
        EXPECT_EQ(cell.WireOffset(), c.yo);
        EXPECT_EQ(cell.HalfHeight(), c.h);
        EXPECT_EQ(cell.Gap(), 3);
        EXPECT_EQ(cell.BoxHalfWidth(), 12);
        EXPECT_EQ(cell.GetLeftPoint().x, 108 + 20 - 14);
        EXPECT_EQ(cell.GetRightPoint().y, 52 + c.yo);
        EXPECT_EQ(cell.HitRightHalf(127, 60), 0);
        EXPECT_EQ(cell.HitRightHalf(128, 60), 1);
    }
    Place(2, 1, kOpTmr);
    Place(5, 1, kOpAdd);
    EXPECT_EQ(core->CellObj(2, 1).GetPartRect().bottom, 52 + 64);
    EXPECT_EQ(core->CellObj(2, 2).GetPartRect().top, 52);
    EXPECT_EQ(core->CellObj(5, 2).GetPartRect().top, 84); // function boxes keep their cell
}

TEST_F(GridTest, HitTestAndViewSizeWithAndWithoutTheFrame) {
    struct Case {
        const char* name;
        bool frame;
        int32_t clientWidth;
        LadderPoint at;
        LadderCellPos cell;
        int32_t viewWidth, viewHeight;
    };
    const Case cases[] = {
        {"frame", true, 428, {28, 20}, {0, 0}, 28 + 400 + 14, 20 + 256 + 10},
        {"frame, last cell", true, 428, {427, 275}, {9, 7}, 442, 286},
        {"frame, in the margin", true, 428, {27, 100}, {}, 442, 286},
        {"frame, below the grid", true, 428, {100, 276}, {}, 442, 286},
        {"no frame", false, 428, {0, 0}, {0, 0}, 400, 256},
        {"no frame, past the grid", false, 428, {400, 10}, {}, 400, 256},
        {"narrow client", true, 20, {30, 30}, {}, 28 + 0 + 14, 286},
        {"client narrower than the margin", true, 10, {30, 30}, {}, 28 - 10 + 14, 286},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.client = {0, 0, c.clientWidth, 300};
        core->DisplayProps().dispTopSideFrame = c.frame;
        core->RecalcLayout(false, 0);
        EXPECT_EQ(core->HitTestCell(c.at.x, c.at.y), c.cell);
        int32_t w = 0, h = 0;
        core->GetViewSize(w, h);
        EXPECT_EQ(w, c.viewWidth);
        EXPECT_EQ(h, c.viewHeight);
    }
}

TEST_F(GridTest, ThePainterDrawsFrameCellsLinksAndTheBand) {
    Place(0, 0, kOpAnd);
    Place(3, 0, kOpAnd);
    Place(9, 0, kOpOut);
    Drag(Centre(0, 0), Centre(3, 0));
    RecordingCanvas dc;
    core->Draw(dc, 0);
    const uint32_t frame = core->DisplayProps().EditColor(kColorMatrixFrame);
    EXPECT_GT(dc.At({48, 20}, frame), 0);  // the line above row 0
    EXPECT_GT(dc.At({48, 276}, frame), 0); // below row 7, though the rows are empty
    // Row 0 normalised: the empty cells up to the OUT carry the wire and links.
    EXPECT_EQ(Code(5, 0), kCellHlineDrawn);
    EXPECT_TRUE(Grid().Cell(5, 0).right.Names(6, 0));
    EXPECT_TRUE(MatrixLinksConsistent(Grid().Matrix()));
    EXPECT_GT(dc.At({28 + 40 * 5 + 20, 25}, 0x000000), 0);
    EXPECT_EQ(dc.ellipses, 1);
    EXPECT_TRUE(dc.fills.empty());
    EXPECT_EQ(std::count(dc.texts.begin(), dc.texts.end(), u"07"), 2); // the row's and the column's label
    EXPECT_EQ(std::count(dc.texts.begin(), dc.texts.end(), u"09"), 1); // columns only

    // A rubber band is drawn last, 2 wide.
    core->LineDraw().rubberStart = {50, 50};
    core->LineDraw().rubberEnd = {150, 50};
    core->SetLineDrawingPending(true);
    RecordingCanvas band;
    core->Draw(band, 0);
    ASSERT_FALSE(band.segments.empty());
    EXPECT_EQ(band.segments.back().width, 2);
    EXPECT_EQ(band.segments.back().colour, core->DisplayProps().EditColor(kColorConectLine));
}

// Painting closes row 0 up to its first OUT: the gaps become connections, and every cell there with an
// output side is linked to its right neighbour, a part placed before the gap included, so that the links
// hold the rung that is drawn.
TEST_F(GridTest, PaintingClosesTheFirstRowUpToTheOutput) {
    struct Case {
        const char* name;
        uint8_t part; // at (3, 0), before a gap up to the OUT in column 9
        bool linked;  // its right side joins the connection after it
    } cases[] = {
        {"contact", kOpAnd, true},
        {"break contact", kOpAndNot, true},
        {"timer head", kOpTmr, true},
        {"group head, no output side", kOpGstr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid().Clear();
        Place(3, 0, c.part);
        Place(9, 0, kOpOut);
        RecordingCanvas dc;
        core->Draw(dc, 0);
        for (int col = 0; col < 9; ++col)
            if (col != 3) EXPECT_EQ(Code(col, 0), kCellHlineDrawn) << col;
        EXPECT_TRUE(Grid().Cell(3, 0).left.Names(2, 0));
        EXPECT_EQ(Grid().Cell(3, 0).right.Names(4, 0), c.linked);
        EXPECT_EQ(Grid().Cell(4, 0).left.Names(3, 0), c.linked);
        EXPECT_TRUE(Grid().Cell(8, 0).right.Names(9, 0));
        EXPECT_TRUE(MatrixLinksConsistent(Grid().Matrix()));
    }

    // The closed rung is a line that can be stored: the contact drives the output.
    Grid().Clear();
    Place(3, 0, kOpAnd);
    Grid().SetOperand(3, 0, 0, kKindRelay, 10);
    Place(9, 0, kOpOut);
    Grid().SetOperand(9, 0, 0, kKindRelay, 20);
    RecordingCanvas dc;
    core->Draw(dc, 0);
    LadderLineRecord list{};
    ASSERT_EQ(GridToInstructionList(list, Grid().Matrix()), 0);
    EXPECT_EQ(std::vector<uint32_t>(list.words, list.words + list.count), fx::SimpleLine(10, 20).words);
}

// With names shown, a function box keeps a name line under every operand that has a number, named or
// not, so that its texts sit at the same heights whatever is named.
TEST_F(GridTest, FunctionBoxBandKeepsANameLinePerOperand) {
    using Texts = std::vector<std::pair<std::u16string, int32_t>>;
    struct Case {
        const char* name;
        uint8_t op;
        std::vector<std::pair<uint8_t, int32_t>> operands; // kind, value
        bool showNames;
        Texts expected; // tops relative to the cell's top
    } cases[] = {
        {"three operands, none named",
         kOpAdd,
         {{kKindRegister, 1}, {kKindConstant, 100}, {kKindRegister, 2}},
         true,
         {{u"M001", 3}, {u"100", 19}, {u"ADD", 35}, {u"M002", 43}}},
        {"a negative constant has no name line",
         kOpAdd,
         {{kKindRegister, 1}, {kKindConstant, -5}, {kKindRegister, 2}},
         true,
         {{u"M001", 3}, {u"-5", 23}, {u"ADD", 33}, {u"M002", 43}}},
        {"names hidden",
         kOpAdd,
         {{kKindRegister, 1}, {kKindConstant, 100}, {kKindRegister, 2}},
         false,
         {{u"M001", 3}, {u"100", 18}, {u"ADD", 33}, {u"M002", 48}}},
        {"two operands, the second named",
         kOpBin,
         {{kKindRegister, 1}, {kKindRegister, 3}},
         true,
         {{u"M001", 5}, {u"BIN", 29}, {u"M003", 41}, {u"SPEED", 53}}},
        {"pulse", kOpPls, {{kKindRelay, 10}}, true, {{u"PLS", 5}, {u"#00010", 25}}},
    };
    core->SetRelayShortName(3, u"SPEED", kKindRegister);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid().Clear();
        Place(2, 1, c.op);
        for (std::size_t i = 0; i < c.operands.size(); ++i)
            Grid().SetOperand(2, 1, static_cast<int>(i), c.operands[i].first, c.operands[i].second);
        core->Display().showNames = c.showNames;
        RecordingCanvas dc;
        const CLadderObj& cell = core->CellObj(2, 1);
        cell.Draw(dc, 0, false, false, false);
        Texts got = dc.placed;
        for (auto& [text, y] : got) y -= cell.Rect().top;
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(GridTest, MonitorRowsPastTheRecordAreUnpowered) {
    Place(0, 0, kOpAnd);
    Place(0, 6, kOpAnd);
    LadderDisplayProps& props = core->DisplayProps();
    props.monitor.fill(0xFF);
    props.monitor[0] = props.monitor[1] = 0;
    core->Display().monitoring = true;
    core->Display().monitorRowOffset = 12; // row 6 of this band is preview row 18: past the 15 rows
    RecordingCanvas dc;
    core->Draw(dc, 0);
    EXPECT_GT(dc.At({45, 25}, kLadderPoweredPen), 0); // row 0 is preview row 12: powered
    EXPECT_EQ(dc.At({45, 20 + 6 * 32 + 5}, kLadderPoweredPen), 0);
    EXPECT_GT(dc.At({45, 20 + 6 * 32 + 5}, 0x000000), 0);
}

} // namespace
