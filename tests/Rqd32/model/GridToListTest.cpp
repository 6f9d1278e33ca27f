#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "Rqd32/model/LadderGrid.h"
#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/support/ladder-circuit/LadderCircuit.h"
#include "tests/support/ladder-circuit/LadderCorpus.h"
#include "tests/support/ladder-print/LadderText.h"

namespace {

using fx::List;
using Words = std::vector<uint32_t>;

Words WordsOf(const LadderLineRecord& r) { return Words(r.words, r.words + r.count); }

std::string Show(const Words& w) { return LineText(w.data(), static_cast<int32_t>(w.size())); }

bool SameGrid(const LadderMatrix& a, const LadderMatrix& b) {
    for (int i = 0; i < kGridCells; ++i) {
        const LadderCell &x = a.cells[i], &y = b.cells[i];
        if (x.op != y.op || x.left.column != y.left.column || x.left.row != y.left.row ||
            x.right.column != y.right.column || x.right.row != y.right.row)
            return false;
        for (int k = 0; k < 3; ++k)
            if (x.kind[k] != y.kind[k] || (x.kind[k] != kKindNone && x.value[k] != y.value[k])) return false;
    }
    return true;
}

struct Converted {
    int16_t result;
    Words words;
};

Converted Convert(const LadderMatrix& m) {
    auto record = std::make_unique<LadderLineRecord>();
    const int16_t r = GridToInstructionList(*record, m);
    return {r, WordsOf(*record)};
}

// Grids drawn by hand, cell by cell, as the editing grid holds them.
class Grid {
public:
    Grid() { ClearMatrix(m); }

    Grid& Part(int col, int row, uint8_t op, uint8_t kind = kKindRelay, int32_t value = 0) {
        LadderCell& c = m.At(col, row);
        c = MakeEmptyCell();
        c.op = OpWordOf(op);
        c.kind[0] = kind;
        c.value[0] = value;
        return *this;
    }
    Grid& Contact(int col, int row, int32_t relay) { return Part(col, row, kOpAnd, kKindRelay, relay); }
    Grid& Break(int col, int row, int32_t relay) { return Part(col, row, kOpAndNot, kKindRelay, relay); }
    Grid& Wire(int col, int row) { return Part(col, row, kCellHline, kKindNone, 0); }
    Grid& Rail(int col, int row) {
        m.At(col, row).left = LadderLink::To(col, row, 0);
        return *this;
    }
    // An ordinary connection from the output of one cell to the input of the next.
    Grid& Connect(int col, int row, int toCol, int toRow) {
        m.At(col, row).right = LadderLink::To(toCol, toRow, 0);
        m.At(toCol, toRow).left = LadderLink::To(col, row, 1);
        return *this;
    }
    // A cell that takes the input of another cell, and one whose output joins another cell's output.
    Grid& Branch(int col, int row, int fromCol, int fromRow) {
        m.At(col, row).left = LadderLink::To(fromCol, fromRow, 0);
        return *this;
    }
    Grid& Join(int col, int row, int toCol, int toRow) {
        m.At(col, row).right = LadderLink::To(toCol, toRow, 1);
        return *this;
    }
    // Connections from column `col` of a row to the output in column 9.
    Grid& ToOutput(int col, int row, int32_t relay) {
        int prev = col;
        for (int c = col + 1; c < kGridColumns - 1; ++c) {
            Part(c, row, kCellHlineDrawn, kKindNone, 0);
            Connect(prev, row, c, row);
            prev = c;
        }
        Part(kGridColumns - 1, row, kOpOut, kKindRelay, relay);
        Connect(prev, row, kGridColumns - 1, row);
        m.At(kGridColumns - 1, row).right = LadderLink::To(kGridColumns - 1, row, 0);
        return *this;
    }
    Grid& Box(int col, int row, uint8_t head, uint8_t lower, int32_t reg, int32_t preset) {
        Part(col, row, head, kKindRegister, reg);
        m.At(col, row).kind[1] = kKindConstant;
        m.At(col, row).value[1] = preset;
        Part(col, row + 1, lower, kKindRegister, reg);
        return *this;
    }

    LadderMatrix m;
};

// Contact 10 at (0,0), contact 11 after it, contact 12 below 11 taking 11's input and joining its output.
Grid BranchGrid() {
    Grid g;
    g.Contact(0, 0, 10).Rail(0, 0).Contact(1, 0, 11).Connect(0, 0, 1, 0);
    g.Contact(1, 1, 12).Branch(1, 1, 1, 0).Join(1, 1, 1, 0);
    g.ToOutput(1, 0, 20);
    return g;
}

TEST(GridToList, EdgeCasesOfSmallGrids) {
    Grid single;
    single.Contact(0, 0, 10).Rail(0, 0).ToOutput(0, 0, 20);
    Grid series = single;
    series.Contact(1, 0, 11).Connect(0, 0, 1, 0).Connect(1, 0, 2, 0);
    Grid parallel = single;
    parallel.Contact(0, 1, 11).Branch(0, 1, 0, 0).Join(0, 1, 0, 0);
    // The branch feeding an operator box, drawn two columns right and one row down.
    Grid boxed;
    boxed.Contact(0, 0, 10).Rail(0, 0).Contact(1, 0, 11).Connect(0, 0, 1, 0);
    boxed.Contact(1, 1, 12).Branch(1, 1, 1, 0).Join(1, 1, 1, 0);
    boxed.Part(2, 0, kOpPls, kKindRelay, 30).Connect(1, 0, 2, 0).Part(2, 1, kCellBoxLower, kKindNone, 0);
    Grid shifted;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            LadderCell c = boxed.m.At(col, row);
            for (int which = 0; which < 2; ++which) {
                LadderLink& l = c.Link(which);
                if (l.IsPresent()) l = LadderLink::To(l.Column() + 2, l.Row() + 1, l.Side());
            }
            shifted.m.At(col + 2, row + 1) = c;
        }
    // The rail cell's input named itself; moved, it names the empty cell on its left, which means the rail.
    shifted.m.At(2, 1).left = LadderLink::To(1, 1, 1);
    Grid group;
    group.Part(0, 0, kOpGstr, kKindRelay, 100).Rail(0, 0).Part(0, 1, kOpGout, kKindRelay, 200);
    Grid box;
    box.Contact(0, 0, 10).Rail(0, 0).Part(1, 0, kOpAdd, kKindRegister, 1);
    box.m.At(1, 0).kind[1] = kKindConstant, box.m.At(1, 0).value[1] = 2;
    box.m.At(1, 0).kind[2] = kKindRegister, box.m.At(1, 0).value[2] = 3;
    box.Connect(0, 0, 1, 0).Part(1, 1, kCellBoxLower, kKindNone, 0);
    Grid timer;
    timer.Contact(0, 0, 10).Rail(0, 0).Box(1, 0, kOpTmr, kCellTmrLower, 5, 100).Connect(0, 0, 1, 0);
    timer.ToOutput(1, 0, 20);
    Grid counter;
    counter.Contact(0, 0, 10).Rail(0, 0).Box(1, 0, kOpCnt, kCellCntReset, 6, 7).Connect(0, 0, 1, 0);
    counter.Contact(0, 1, 11).Branch(0, 1, 0, 0).Connect(0, 1, 1, 1).ToOutput(1, 0, 21);
    Grid twoTimers; // the same op word twice: a line the controller holds like any other
    twoTimers.Contact(0, 0, 10).Rail(0, 0).Box(1, 0, kOpTmr, kCellTmrLower, 5, 100).Connect(0, 0, 1, 0);
    twoTimers.Box(2, 0, kOpTmr, kCellTmrLower, 6, 100).Connect(1, 0, 2, 0).ToOutput(2, 0, 20);

    struct Case {
        const char* what;
        LadderMatrix grid;
        List expected;
    } cases[] = {
        {"one contact and the output", single.m, List().Str(10).Out(20)},
        {"two contacts in series", series.m, List().Str(10).And(11).Out(20)},
        {"a contact with a parallel contact", parallel.m, List().Str(10).Or(11).Out(20)},
        {"a branch over one contact", BranchGrid().m, List().Str(10).Str(11).Or(12).AndStr().Out(20)},
        {"a branch feeding a box", boxed.m, List().Str(10).Str(11).Or(12).AndStr().Add(kOpPls, {fx::R(30)})},
        {"moved to the corner first", shifted.m,
         List().Str(10).Str(11).Or(12).AndStr().Add(kOpPls, {fx::R(30)})},
        {"group box", group.m, List().Add(kOpGstr, {fx::R(100)}).Add(kOpGout, {fx::R(200)})},
        {"operator box", box.m, List().Str(10).Add(kOpAdd, {fx::M(1), fx::K(2), fx::M(3)})},
        {"timer", timer.m, List().Str(10).Tmr(5, 100).Out(20)},
        {"counter with its reset input", counter.m, List().Str(10).Str(11).Cnt(6, 7).Out(21)},
        {"two timers with the same operand kinds", twoTimers.m,
         List().Str(10).Tmr(5, 100).Tmr(6, 100).Out(20)},
    };
    for (const Case& c : cases) {
        const Converted got = Convert(c.grid);
        EXPECT_EQ(got.result, 0) << c.what << "\n" << GridText(c.grid);
        EXPECT_EQ(got.words, c.expected.words) << c.what << "\n" << Show(got.words);
    }
}

TEST(GridToList, RefusedGrids) {
    Grid wireBypass = BranchGrid(); // the lower path is a connection only
    wireBypass.Wire(1, 1);
    wireBypass.m.At(1, 1).left = LadderLink::To(1, 0, 0);
    wireBypass.m.At(1, 1).right = LadderLink::To(1, 0, 1);
    Grid onlyWires;
    onlyWires.Wire(0, 0).Rail(0, 0).ToOutput(0, 0, 20);
    Grid toEmpty = BranchGrid();
    toEmpty.m.At(1, 1).right = LadderLink::To(4, 3, 1);
    Grid halfSet = BranchGrid();
    halfSet.m.At(1, 1).right.row = kLinkNone;
    Grid leaves; // moving to the corner would take a link left of column 0
    leaves.Contact(1, 0, 10).Rail(1, 0).ToOutput(1, 0, 20);
    leaves.m.At(1, 0).left = LadderLink::To(0, 2, 1);
    leaves.m.At(2, 0).right = LadderLink::To(0, 0, 0);
    Grid twoOutputs = BranchGrid();
    twoOutputs.Part(9, 1, kOpOut, kKindRelay, 21).Connect(1, 1, 9, 1);
    Grid noOutput;
    noOutput.Contact(0, 0, 10).Rail(0, 0).Contact(1, 0, 11).Connect(0, 0, 1, 0);
    Grid openBranch = BranchGrid(); // contact 12 leads nowhere
    openBranch.m.At(1, 1).right = LadderLink::None();
    Grid loose = BranchGrid(); // a contact nothing is linked to
    loose.Contact(5, 4, 13);
    Grid bridge; // 10-11 over 12-13 with a contact across the middle: no series-parallel list
    bridge.Contact(0, 0, 10).Rail(0, 0).Contact(1, 0, 11).Connect(0, 0, 1, 0);
    bridge.Contact(0, 1, 12).Branch(0, 1, 0, 0).Contact(1, 1, 13).Connect(0, 1, 1, 1).Join(1, 1, 1, 0);
    bridge.Contact(0, 2, 14).Branch(0, 2, 0, 0);
    bridge.m.At(0, 2).left = LadderLink::To(0, 0, 1);  // fed from the output of 10...
    bridge.m.At(0, 2).right = LadderLink::To(0, 1, 1); // ...into the output of 12
    bridge.ToOutput(1, 0, 20);
    Grid wireBehindTimer; // a connection beside a contact that the timer's output feeds: the timer cannot be
                          // read twice, so no list keeps the contact
    wireBehindTimer.Contact(0, 0, 10).Rail(0, 0).Box(1, 0, kOpTmr, kCellTmrLower, 5, 100).Connect(0, 0, 1, 0);
    wireBehindTimer.Contact(2, 0, 13).Connect(1, 0, 2, 0).ToOutput(2, 0, 20);
    wireBehindTimer.Wire(2, 2).Branch(2, 2, 2, 0).Join(2, 2, 2, 0);
    Grid halfBox;
    halfBox.Contact(0, 0, 10).Rail(0, 0).Box(1, 0, kOpTmr, kCellTmrLower, 5, 100).Connect(0, 0, 1, 0);
    halfBox.ToOutput(1, 0, 20);
    halfBox.m.At(1, 1) = MakeEmptyCell();
    Grid feedsItself;
    feedsItself.Contact(0, 0, 10).Rail(0, 0).Box(1, 0, kOpTmr, kCellTmrLower, 5, 100).Connect(0, 0, 1, 0);
    feedsItself.Contact(1, 2, 11).Join(1, 2, 0, 0).ToOutput(1, 0, 20);
    feedsItself.m.At(1, 2).left = LadderLink::To(1, 0, 1);

    struct Case {
        const char* what;
        LadderMatrix grid;
        int16_t result;
    } cases[] = {
        {"a parallel path of connections only", wireBypass.m, kErrBlockWithoutRelay},
        {"an output fed only by connections", onlyWires.m, kErrBlockWithoutRelay},
        {"a link to an empty cell", toEmpty.m, kErrNotConnected},
        {"a link half set", halfSet.m, kErrNotConnected},
        {"a link that leaves the grid when moved", leaves.m, kErrGridFormat},
        {"two outputs", twoOutputs.m, kErrGridFormat},
        {"no output", noOutput.m, kErrCircuitImpossible},
        {"a branch that does not close", openBranch.m, kErrCircuitImpossible},
        {"a contact nothing connects", loose.m, kErrNotConnected},
        {"a bridge", bridge.m, kErrCircuitImpossible},
        {"a connection beside a contact behind a timer", wireBehindTimer.m, kErrBlockWithoutRelay},
        {"a box without its lower cell", halfBox.m, kErrGridFormat},
        {"a timer that feeds its own input", feedsItself.m, kErrCircuitImpossible},
        {"an empty grid", Grid().m, kErrGridFormat},
    };
    for (const Case& c : cases) {
        const Converted got = Convert(c.grid);
        EXPECT_EQ(got.result, c.result) << c.what << "\n" << GridText(c.grid) << Show(got.words);
        EXPECT_TRUE(got.words.empty()) << c.what;
    }
}

// A grid as a user draws it: parts where the editing put them, connections of the user's own. The list may
// draw differently, but as the same circuit.
TEST(GridToList, UserDrawnGridsConvertToTheSameCircuit) {
    Grid late; // a lower path whose contact stands after a connection, parts in the middle of the grid
    late.Contact(0, 0, 10).Rail(0, 0).Contact(1, 0, 11).Connect(0, 0, 1, 0).Wire(2, 0).Connect(1, 0, 2, 0);
    late.Wire(1, 1).Branch(1, 1, 1, 0).Contact(2, 1, 12).Connect(1, 1, 2, 1).Join(2, 1, 2, 0);
    late.ToOutput(2, 0, 20);
    Grid rails; // two rows fed by the rail each, joined before the output
    rails.Contact(0, 0, 10).Rail(0, 0).Contact(0, 2, 11).Branch(0, 2, 0, 0).Join(0, 2, 0, 0);
    rails.Break(1, 2, 12);
    rails.m.At(0, 2).right = LadderLink::To(1, 2, 0);
    rails.m.At(1, 2).left = LadderLink::To(0, 2, 1);
    rails.m.At(1, 2).right = LadderLink::To(0, 0, 1);
    rails.ToOutput(0, 0, 21);
    Grid sameStart; // the same contact twice at the start of two rows
    sameStart.Contact(0, 0, 10).Rail(0, 0).Contact(1, 0, 11).Connect(0, 0, 1, 0);
    sameStart.Contact(0, 1, 10).Branch(0, 1, 0, 0).Contact(1, 1, 12).Connect(0, 1, 1, 1).Join(1, 1, 1, 0);
    sameStart.ToOutput(1, 0, 22);
    Grid closedBlock; // two parallel contacts closing before a connection, beside a contact after one
    closedBlock.Wire(0, 0).Rail(0, 0).Contact(1, 0, 10).Connect(0, 0, 1, 0);
    closedBlock.Contact(0, 1, 11).Branch(0, 1, 0, 0).Wire(1, 1).Connect(0, 1, 1, 1).Join(1, 1, 1, 0);
    closedBlock.Break(0, 2, 12).Branch(0, 2, 0, 1).Join(0, 2, 0, 1).ToOutput(1, 0, 24);
    Grid timerBelow; // a timer under the output's row feeding it
    timerBelow.Contact(0, 0, 10).Rail(0, 0).Contact(0, 2, 11).Branch(0, 2, 0, 0);
    timerBelow.Box(1, 2, kOpTmr, kCellTmrLower, 5, 50).Connect(0, 2, 1, 2).Join(1, 2, 0, 0);
    timerBelow.ToOutput(0, 0, 23);

    for (const LadderMatrix& m : {late.m, rails.m, sameStart.m, closedBlock.m, timerBelow.m}) {
        const Converted got = Convert(m);
        ASSERT_EQ(got.result, 0) << GridText(m);
        LadderMatrix back;
        ASSERT_EQ(InstructionListToGrid(back, got.words.data(), static_cast<int32_t>(got.words.size())), 0);
        std::string why;
        EXPECT_TRUE(SameCircuit(m, back, &why)) << why << "\n" << GridText(m) << Show(got.words);
        EXPECT_TRUE(ListIsCircuit(got.words.data(), static_cast<int32_t>(got.words.size()), m, &why)) << why;
        // Stored and loaded again, the line goes round: its list draws the same grid.
        const Converted again = Convert(back);
        ASSERT_EQ(again.result, 0) << GridText(back);
        LadderMatrix back2;
        ASSERT_EQ(InstructionListToGrid(back2, again.words.data(), static_cast<int32_t>(again.words.size())),
                  0);
        EXPECT_TRUE(SameGrid(back, back2)) << GridText(back) << GridText(back2);
    }
    EXPECT_EQ(Convert(late.m).words, List().Str(10).Str(11).Or(12).AndStr().Out(20).words);
}

// Edits made with the grid's own operations convert into the line they show.
TEST(GridToList, EditsOfADrawnLine) {
    LadderMatrix drawn;
    const List line = List().Str(10).Str(11).Or(12).AndStr().Out(20);
    ASSERT_EQ(InstructionListToGrid(drawn, line.words.data(), line.Count()), 0);
    LadderGrid g;
    g.Load(drawn);
    ASSERT_EQ(g.PlacePart(1, 1, OpWordOf(kOpAndNot)), 0); // the parallel contact becomes a break contact
    Converted got = Convert(g.Matrix());
    ASSERT_EQ(got.result, 0) << GridText(g.Matrix());
    EXPECT_EQ(got.words, List().Str(10).Str(11).OrNot(12).AndStr().Out(20).words);

    ASSERT_EQ(g.DeleteRow(1), 0); // the parallel path goes
    got = Convert(g.Matrix());
    ASSERT_EQ(got.result, 0) << GridText(g.Matrix());
    EXPECT_EQ(got.words, List().Str(10).And(11).Out(20).words);

    ASSERT_EQ(g.InsertColumn(0), 0); // the rung starts with a connection from the rail
    got = Convert(g.Matrix());
    ASSERT_EQ(got.result, 0) << GridText(g.Matrix());
    EXPECT_EQ(got.words, List().Str(10).And(11).Out(20).words);

    ASSERT_EQ(g.DeletePart(1, 0), 0); // contact 10 becomes a connection: 11 alone feeds the output
    got = Convert(g.Matrix());
    ASSERT_EQ(got.result, 0) << GridText(g.Matrix());
    EXPECT_EQ(got.words, List().Str(11).Out(20).words);
}

// list -> grid -> list -> grid: the same grid, the same list on the second conversion, and the lists are the
// circuit the grid shows. Empty when the line passes, else what went wrong.
std::string RoundTrip(const Words& line, Words& converted) {
    LadderMatrix g1, g2;
    if (InstructionListToGrid(g1, line.data(), static_cast<int32_t>(line.size())) != 0) return "not drawable";
    const Converted l1 = Convert(g1);
    if (l1.result != 0) return "conversion failed with " + std::to_string(l1.result) + "\n" + GridText(g1);
    if (InstructionListToGrid(g2, l1.words.data(), static_cast<int32_t>(l1.words.size())) != 0)
        return "converted list not drawable\n" + Show(l1.words);
    if (!SameGrid(g1, g2))
        return "grid differs\n" + GridText(g1) + "--- from\n" + Show(l1.words) + GridText(g2);
    const Converted l2 = Convert(g2);
    if (l2.result != 0 || l2.words != l1.words)
        return "second conversion differs\n" + Show(l1.words) + "---\n" + Show(l2.words);
    std::string why;
    if (!ListIsCircuit(line.data(), static_cast<int32_t>(line.size()), g1, &why, 4))
        return "the drawing is not the list's circuit: " + why;
    if (!ListIsCircuit(l1.words.data(), static_cast<int32_t>(l1.words.size()), g1, &why, 4))
        return "the converted list is not the grid's circuit: " + why;
    converted = l1.words;
    return "";
}

// The main property: every hand-made line and every drawable generated line goes round, and an image of the
// converted lines compiles.
TEST(GridToList, RoundTripOverTheCorpus) {
    CorpusBuilder builder(7);
    std::vector<CorpusLine> corpus = builder.HandMadeLines();
    const std::size_t handMade = corpus.size();
    for (CorpusLine& l : builder.RandomLines(1200)) corpus.push_back(std::move(l));
    int drawn = 0;
    std::vector<Words> chunk;
    auto compile = [&chunk]() {
        // Half of the lines in the system section, half in the user section.
        const std::vector<Words> system(chunk.begin(),
                                        chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2));
        const std::vector<Words> user(chunk.begin() + static_cast<std::ptrdiff_t>(chunk.size() / 2),
                                      chunk.end());
        const std::vector<uint8_t> image = ImageOfLines(system, user);
        auto store = std::make_unique<LadderLineStore>();
        ASSERT_EQ(LoadImageIntoStore(*store, image.data(), image.size()), 0);
        std::vector<uint8_t> out(ladder_image::kImageBytes, 0);
        CompileFailure failure;
        EXPECT_EQ(CompileLadder(*store, out.data(), out.size(), failure), 0)
            << failure.code << " section " << failure.section << " line " << failure.line << " "
            << failure.instruction;
        chunk.clear();
    };
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const CorpusLine& l = corpus[i];
        LadderMatrix g;
        const bool drawable =
            InstructionListToGrid(g, l.words.data(), static_cast<int32_t>(l.words.size())) == 0;
        if (i < handMade) {
            ASSERT_TRUE(drawable) << l.name;
        }
        if (!drawable) continue;
        ++drawn;
        Words converted;
        const std::string failure = RoundTrip(l.words, converted);
        EXPECT_EQ(failure, "") << l.name << "\n" << Show(l.words);
        if (!failure.empty()) continue;
        chunk.push_back(converted);
        if (chunk.size() == 100) compile();
    }
    if (!chunk.empty()) compile();
    EXPECT_GT(drawn, 1000);
}

// The compile check of one line in the user section, on an image just long enough for its words.
int CheckLine(const Words& line) {
    using namespace ladder_image;
    Words words{kPartOpWord, 1};
    words.insert(words.end(), line.begin(), line.end());
    words.insert(words.end(), {kEndOpWord, 0});
    std::vector<uint8_t> image(kWordsOffset + 4 * words.size(), 0);
    image[kWordCountOffset] = static_cast<uint8_t>(words.size());
    image[kWordCountOffset + 1] = static_cast<uint8_t>(words.size() >> 8);
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            image[kWordsOffset + 4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
    LadderCheckState state{};
    return CheckLadderCode(image.data(), image.size(), state);
}

// What must hold for the drawing `g` of a stored line: it converts, the list passes the check, is the grid's
// circuit and draws back as the same circuit. Empty when it does, else what went wrong.
std::string ConvertsBack(const LadderMatrix& g, Words* converted = nullptr) {
    const Converted l = Convert(g);
    if (l.result != 0) return "refused with " + std::to_string(l.result) + "\n" + GridText(g);
    const int32_t n = static_cast<int32_t>(l.words.size());
    if (const int code = CheckLine(l.words); code != 0)
        return "the check refuses with " + std::to_string(code) + "\n" + Show(l.words);
    std::string why;
    if (!ListIsCircuit(l.words.data(), n, g, &why, 4))
        return "not the grid's circuit: " + why + "\n" + GridText(g) + Show(l.words);
    LadderMatrix back;
    if (InstructionListToGrid(back, l.words.data(), n) != 0) return "does not draw\n" + Show(l.words);
    if (!SameCircuit(g, back, &why, 4)) return "draws as another circuit: " + why + "\n" + GridText(back);
    if (converted) *converted = l.words;
    return "";
}

// Stored lines whose drawings were refused: a TMR or CNT op word twice, and starts that a box's input shares
// with the paths beside the box (the drawing then holds connections beside the box, and the box's output
// joins the other paths partway). Each converts back, most into a list that keeps the drawing.
TEST(GridToList, DrawnLinesWithBoxesConvertBack) {
    struct Case {
        const char* what;
        List line;
        bool sameDrawing;
    } cases[] = {
        {"two timers one after another", List().Str(10).Tmr(0, 5).Tmr(1, 5).Out(20), true},
        {"two counters with the same kinds", List().Str(10).Str(11).Cnt(0, 5).Str(12).Cnt(1, 6).Out(20),
         true},
        {"a timer in parallel after a timer of the same kinds",
         List().Str(10).Tmr(0, 5).Str(11).Tmr(1, 5).OrStr().Out(20), true},
        // The same start shared twice: the two rows of connections are one path, which the list keeps once.
        {"the same path twice beside a timer", List().Str(12).And(13).Tmr(1, 5).Or(12).Or(12).Out(20), false},
        {"the same contact twice beside a timer", List().Str(10).Tmr(1, 5).Or(10).Or(10).Out(20), false},
        {"connections beside a timer and a contact",
         List().Str(10).Str(10).Tmr(2, 5).Str(10).And(11).OrStr().OrStr().Or(12).Out(20), true},
        {"connections beside a timer and a break contact",
         List().Str(10).Tmr(1, 5).Or(10).Str(10).AndNot(11).OrStr().Out(20), true},
        {"a timer output joining partway",
         List().Str(10).Tmr(1, 5).Str(10).And(11).OrStr().And(13).Or(10).Out(20), true},
        {"a timer fed by a timer beside a shared start",
         List().Str(11).And(12).Str(11).Tmr(1, 5).Tmr(2, 5).OrStr().Or(11).Out(20), true},
        {"a counter whose reset input shares the start",
         List().Str(11).Str(11).And(12).Cnt(1, 5).Str(11).And(13).And(14).OrStr().Or(11).Out(20), true},
        {"a shared start inside a timer's input",
         List().Str(10).Str(10).Tmr(1, 5).Str(10).And(11).OrStr().OrStr().Tmr(2, 5).Out(20), true},
    };
    for (const Case& c : cases) {
        LadderMatrix g;
        ASSERT_EQ(InstructionListToGrid(g, c.line.words.data(), c.line.Count()), 0) << c.what;
        ASSERT_TRUE(IsGridEditable(c.line.words.data(), c.line.Count())) << c.what;
        Words converted;
        EXPECT_EQ(ConvertsBack(g, &converted), "") << c.what;
        LadderMatrix back;
        InstructionListToGrid(back, converted.data(), static_cast<int32_t>(converted.size()));
        EXPECT_EQ(SameGrid(g, back), c.sameDrawing) << c.what << "\n" << GridText(back) << Show(converted);
    }
}

// A generated line as a user might have written it: its contacts read from `relays` relays (0: as they are)
// and every TMR and CNT preset a constant, so that paths share starts and op words repeat; with `network`
// only the words in front of the output, with `extend` one contact added after that contact, and the
// registers of TMR and CNT moved by `timers`.
struct Variation {
    int relays;
    bool network = false;
    int extend = -1;
    int32_t timers = 0;
};

Words Vary(const Words& words, const Variation& v) {
    Words out;
    int contacts = 0;
    for (std::size_t i = 0; i < words.size();) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words).subspan(i), d) != 0) break;
        i += static_cast<std::size_t>(d.length);
        if (v.network && i == words.size()) break;
        const bool contact = d.desc->op <= kOpOrNot;
        if (contact && v.relays > 0) d.value[0] = 10010 + d.value[0] % v.relays;
        if (d.desc->op == kOpTmr || d.desc->op == kOpCnt) {
            d.value[0] += v.timers;
            d.kind[1] = kKindConstant;
            d.value[1] %= 1000;
        }
        uint32_t w[4];
        const int n = EncodeInstruction(d, w);
        out.insert(out.end(), w, w + (n > 0 ? n : 0));
        if (contact && contacts++ == v.extend) {
            const Words a = fx::Ins(kOpAnd, {fx::R(10017)});
            out.insert(out.end(), a.begin(), a.end());
        }
    }
    return out;
}

// The property behind the table above: every generated line whose drawing can be edited converts back, as
// it stands, with its contacts on two and three relays, and with its network in parallel with a copy of
// itself that differs deep inside.
TEST(GridToList, EveryEditableDrawingConvertsBack) {
    CorpusBuilder builder(9);
    std::vector<CorpusLine> corpus = builder.HandMadeLines();
    for (CorpusLine& l : builder.RandomLines(1000)) corpus.push_back(std::move(l));
    const Words orOut = List().OrStr().Out(20).words;
    int editable = 0;
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const CorpusLine& l = corpus[i];
        std::vector<std::pair<std::string, Words>> lines;
        for (const int relays : {0, 2, 3})
            lines.push_back({" on " + std::to_string(relays) + " relays", Vary(l.words, {relays})});
        if (OpCodeOf(l.words[0]) != kOpGstr) {
            Words both = Vary(l.words, {2, true});
            const Words copy = Vary(l.words, {2, true, static_cast<int>(i % 7), 300});
            both.insert(both.end(), copy.begin(), copy.end());
            both.insert(both.end(), orOut.begin(), orOut.end());
            lines.push_back({" OR itself extended", both});
        }
        for (const auto& [how, line] : lines) {
            const int32_t n = static_cast<int32_t>(line.size());
            LadderMatrix g;
            if (InstructionListToGrid(g, line.data(), n) != 0 || !IsGridEditable(line.data(), n)) continue;
            ++editable;
            EXPECT_EQ(ConvertsBack(g), "") << l.name << how << "\n" << Show(line);
        }
    }
    EXPECT_GT(editable, 3000);
}

} // namespace
