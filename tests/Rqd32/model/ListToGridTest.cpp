#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Rqd32/model/GridToInstructionList.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/PartsTable.h"
#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/support/ladder-circuit/LadderCircuit.h"
#include "tests/support/ladder-circuit/LadderCorpus.h"
#include "tests/support/ladder-print/LadderText.h"

namespace {

using fx::List;

struct Drawn {
    int16_t result;
    LadderMatrix m;
    ListToGridInfo info;
};

Drawn Draw(const List& l) {
    Drawn d{};
    d.result = InstructionListToGrid(d.m, l.words.data(), l.Count(), &d.info);
    return d;
}

uint8_t Code(const LadderMatrix& m, int col, int row) {
    return m.At(col, row).IsEmpty() ? 0xFF : OpCodeOf(m.At(col, row).op);
}

TEST(ListToGrid, ContactAndOutput) {
    const Drawn d = Draw(List().Str(10).Out(20));
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(GridText(d.m),
              "|-| |---------------------------------------------------------------------( )--@\n"
              "#00010                                                                  #00020\n"
              "\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
    const LadderCell& rail = d.m.At(0, 0);
    EXPECT_EQ(OpCodeOf(rail.op), kOpAnd);
    EXPECT_EQ(rail.left.column, 0); // the rail cell keeps its self link without the flag
    EXPECT_EQ(rail.left.row, 0);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(Code(d.m, c, 0), kCellHlineDrawn) << c;
    EXPECT_EQ(Code(d.m, 9, 0), kOpOut);
    EXPECT_TRUE(d.m.At(9, 0).right.Names(9, 0));
    // Empty cells are fully cleared.
    const LadderCell empty = MakeEmptyCell();
    EXPECT_EQ(std::memcmp(&d.m.At(3, 4), &empty, sizeof empty), 0);
    EXPECT_EQ(CheckDrawable(4, List().Str(10).Out(20).words.data()), 0);
}

TEST(ListToGrid, ParallelContactBranchesAndJoins) {
    const Drawn d = Draw(List().Str(10).Or(11).Out(20));
    ASSERT_EQ(d.result, 0);
    const LadderCell& lower = d.m.At(0, 1);
    EXPECT_EQ(OpCodeOf(lower.op), kOpAnd);
    EXPECT_EQ(lower.value[0], 11);
    EXPECT_EQ(lower.left.column, 0x00); // branch to (0, 0), flag clear
    EXPECT_EQ(lower.left.row, 0);
    EXPECT_EQ(lower.right.column, 0x80); // join into the right point of (0, 0)
    EXPECT_EQ(lower.right.row, 0);
    EXPECT_TRUE(MatrixLinksConsistent(d.m));
}

TEST(ListToGrid, BlocksCombine) {
    // (10 AND (11 OR 12)) OR (NOT 13 AND 14)
    const Drawn d = Draw(List().Str(10).Str(11).Or(12).AndStr().StrNot(13).And(14).OrStr().Out(20));
    ASSERT_EQ(d.result, 0) << GridText(d.m);
    EXPECT_EQ(GridText(d.m),
              "|-| |-----| |-------------------------------------------------------------( )--@\n"
              "#00010  #00011                                                          #00020\n"
              "        ^-| |--^\n"
              "        #00012\n"
              "^-|/|-----| |--^\n"
              "#00013  #00014\n"
              "\n\n\n\n\n\n\n\n\n\n");
    EXPECT_TRUE(MatrixLinksConsistent(d.m));
}

TEST(ListToGrid, TimerCounterAndBoxes) {
    Drawn t = Draw(List().Str(10).Tmr(10, 100).Out(20));
    ASSERT_EQ(t.result, 0);
    EXPECT_EQ(Code(t.m, 1, 0), kOpTmr);
    EXPECT_EQ(Code(t.m, 1, 1), kCellTmrLower);
    EXPECT_EQ(t.m.At(1, 0).value[1], 100);

    // STR, STR, CNT: the two blocks are the counting and the reset input.
    Drawn c = Draw(List().Str(10).Str(11).Cnt(10, 10).Out(21));
    ASSERT_EQ(c.result, 0) << GridText(c.m);
    EXPECT_EQ(GridText(c.m),
              "|-| |----[CNT ]-----------------------------------------------------------( )--@\n"
              "#00010  M010                                                            #00021\n"
              "^-| |----[rst ]\n"
              "#00011  M010\n"
              "\n\n\n\n\n\n\n\n\n\n\n\n");
    EXPECT_TRUE(c.m.At(1, 1).left.Names(0, 1));
    EXPECT_TRUE(c.m.At(0, 1).right.Names(1, 1));
    EXPECT_TRUE(MatrixLinksConsistent(c.m));

    Drawn a = Draw(List().Str(10).Add(kOpAdd, {fx::M(1), fx::K(2), fx::M(3)}));
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(Code(a.m, 1, 0), kOpAdd);
    EXPECT_EQ(Code(a.m, 1, 1), kCellBoxLower);
    EXPECT_EQ(a.m.At(1, 0).value[2], 3);
    EXPECT_TRUE(a.m.At(1, 0).right.IsAbsent());

    Drawn p = Draw(List().Str(10).Add(kOpPls, {fx::R(30)}));
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.m.At(1, 0).kind[1], kKindNone);

    Drawn g = Draw(List().Add(kOpGstr, {fx::R(100)}).Add(kOpGout, {fx::R(200)}));
    ASSERT_EQ(g.result, 0);
    EXPECT_EQ(Code(g.m, 0, 0), kOpGstr);
    EXPECT_TRUE(g.m.At(0, 0).left.Names(0, 0));
    EXPECT_EQ(Code(g.m, 0, 1), kOpGout);
    EXPECT_TRUE(g.m.At(0, 1).left.IsAbsent());
}

TEST(ListToGrid, CommonLeftPartIsDrawnOnce) {
    // (10 AND 11) OR (10 AND 12): 10 stands once, 11 and 12 in parallel after it.
    const Drawn d = Draw(List().Str(10).And(11).Str(10).And(12).OrStr().Out(20));
    ASSERT_EQ(d.result, 0);
    EXPECT_TRUE(d.m.At(0, 1).IsEmpty());
    EXPECT_EQ(d.m.At(1, 1).value[0], 12);
    EXPECT_TRUE(d.m.At(1, 1).left.Names(1, 0));
    EXPECT_EQ(d.m.At(1, 1).left.Side(), 0);
    EXPECT_TRUE(MatrixLinksConsistent(d.m));
    // The same path twice is drawn once.
    const Drawn same = Draw(List().Str(10).Or(10).Out(20));
    ASSERT_EQ(same.result, 0);
    EXPECT_TRUE(same.m.At(0, 1).IsEmpty());
}

// A drawn line must be the circuit its list computes, with every link complete, or the grid that is edited
// and stored holds another line. Empty when it is, else what is wrong.
std::string DrawingFault(const uint32_t* words, int32_t count, const LadderMatrix& m) {
    if (!MatrixLinksConsistent(m)) return "a link is half set or names an empty cell";
    std::string why;
    if (!ListIsCircuit(words, count, m, &why, 4)) return "not the list's circuit: " + why;
    return "";
}

// Lines that read a contact more than once. A start that two parallel paths share is drawn once only where
// the rest of each path follows that start alone, and never so that a path of connections only is left.
TEST(ListToGrid, RepeatedContactsDrawTheListsCircuit) {
    // (11 OR 10) OR (11 OR (10 AND 12)): the shared column holds 10 in a row that runs on into 12 in one
    // block and joins at once in the other, so both blocks are drawn whole.
    const List runOn = List().Str(11).Or(10).Str(11).Str(10).And(12).OrStr().OrStr().Out(20);
    const Drawn d = Draw(runOn);
    ASSERT_EQ(d.result, 0);
    EXPECT_EQ(GridText(d.m),
              "|-| |----======-----------------------------------------------------------( )--@\n"
              "#00011                                                                  #00020\n"
              "^-| |--^\n"
              "#00010\n"
              "^-| |----======^\n"
              "#00011\n"
              "^-| |-----| |--^\n"
              "#00010  #00012\n"
              "\n\n\n\n\n\n\n\n");

    // The same cells in the shared columns, linked as (10 OR 11) AND (12 OR 13) in one block and as
    // (10 AND 12) OR (11 AND 13) in the other.
    List otherLinks = List().Str(10).Or(11).Str(12).Or(13).AndStr().And(14);
    otherLinks.Str(10).And(12).Str(11).And(13).OrStr().And(15).OrStr().Out(20);

    // Each drawing also converts back into a list: no path of connections only stands beside another.
    struct Case {
        const char* what;
        List list;
    } cases[] = {
        {"shared column whose lower row runs on", runOn},
        {"same cells linked otherwise", otherLinks},
        {"a path that is the other's start", List().Str(10).And(11).Str(10).OrStr().Out(20)},
        {"a path that starts like the other", List().Str(10).Str(10).And(11).OrStr().Out(20)},
        {"a contact that is the path's start", List().Str(10).And(11).Or(10).Out(20)},
        {"shared start", List().Str(10).And(11).Str(10).And(12).OrStr().Out(20)},
        {"shared start of a counter's inputs", List().Str(10).And(11).Str(10).And(12).Cnt(2, 3).Out(28)},
        // The reset input takes the timer's input, not the timer's lower cell.
        {"reset input that is the timer's start", List().Str(10).Tmr(0, 5).Str(10).Cnt(1, 5).Out(20)},
        {"the same path twice", List().Str(10).Or(10).Out(20)},
    };
    for (const Case& c : cases) {
        const Drawn got = Draw(c.list);
        ASSERT_EQ(got.result, 0) << c.what;
        EXPECT_EQ(DrawingFault(c.list.words.data(), c.list.Count(), got.m), "") << c.what << "\n"
                                                                                << GridText(got.m);
        auto back = std::make_unique<LadderLineRecord>();
        EXPECT_EQ(GridToInstructionList(*back, got.m), 0) << c.what << "\n" << GridText(got.m);
    }
}

// A line with each contact's relay folded onto one of `relays` relays: paths then share starts and cells
// repeat, as in lines written by hand.
struct Fold {
    int relays;
    bool network = false; // without the output
    int32_t timers = 0;   // added to the register of each TMR and CNT
    int extend = -1;      // AND #10019 after this contact
};

std::vector<uint32_t> FoldContacts(const std::vector<uint32_t>& words, const Fold& f) {
    std::vector<uint32_t> out;
    int contacts = 0;
    for (std::size_t i = 0; i < words.size();) {
        DecodedInstruction d;
        if (DecodeInstruction(std::span<const uint32_t>(words).subspan(i), d) != 0) break;
        i += static_cast<std::size_t>(d.length);
        if (f.network && i == words.size()) break;
        const bool contact = d.desc->op <= kOpOrNot;
        if (contact) d.value[0] = 10010 + d.value[0] % f.relays;
        if (d.desc->op == kOpTmr || d.desc->op == kOpCnt) d.value[0] += f.timers;
        uint32_t w[4];
        const int n = EncodeInstruction(d, w);
        out.insert(out.end(), w, w + (n > 0 ? n : 0));
        if (contact && contacts++ == f.extend) {
            const std::vector<uint32_t> a = fx::Ins(kOpAnd, {fx::R(10019)});
            out.insert(out.end(), a.begin(), a.end());
        }
    }
    return out;
}

// The main property: every line of the generated corpus that draws, as it stands and with its contacts
// folded onto two and three relays, draws as its list's circuit with every link complete; and so does each
// line's network joined in parallel with a copy of itself (timers of its own) that one added contact makes
// differ deep inside.
TEST(ListToGrid, EveryDrawingIsTheListsCircuit) {
    CorpusBuilder builder(5);
    std::vector<CorpusLine> corpus = builder.HandMadeLines();
    for (CorpusLine& l : builder.RandomLines(600)) corpus.push_back(std::move(l));
    int drawn = 0;
    auto check = [&drawn](const std::string& what, const std::vector<uint32_t>& words) {
        const int32_t count = static_cast<int32_t>(words.size());
        LadderMatrix m;
        if (InstructionListToGrid(m, words.data(), count) != 0) return;
        ++drawn;
        EXPECT_EQ(DrawingFault(words.data(), count, m), "") << what << "\n"
                                                            << LineText(words.data(), count) << GridText(m);
    };
    const std::vector<uint32_t> orOut = List().OrStr().Out(20).words;
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        const CorpusLine& l = corpus[i];
        check(l.name, l.words);
        check(l.name + " on 2 relays", FoldContacts(l.words, {2}));
        check(l.name + " on 3 relays", FoldContacts(l.words, {3}));
        if (OpCodeOf(l.words[0]) == kOpGstr) continue;
        std::vector<uint32_t> both = FoldContacts(l.words, {2, true});
        const std::vector<uint32_t> copy = FoldContacts(l.words, {2, true, 300, static_cast<int>(i % 7)});
        both.insert(both.end(), copy.begin(), copy.end());
        both.insert(both.end(), orOut.begin(), orOut.end());
        check(l.name + " OR itself extended", both);
    }
    EXPECT_GT(drawn, 1500);
}

TEST(ListToGrid, Failures) {
    List tenWide;
    tenWide.Str(10);
    for (int i = 0; i < 9; ++i) tenWide.And(11 + i);
    tenWide.Out(20);
    List nineTall;
    nineTall.Str(10);
    for (int i = 0; i < 8; ++i) nineTall.Or(11 + i);
    nineTall.Out(20);
    List deep;
    for (int i = 0; i < 51; ++i) deep.Str(10);
    List nineWideTimer;
    nineWideTimer.Str(10);
    for (int i = 0; i < 8; ++i) nineWideTimer.And(11 + i);
    nineWideTimer.Tmr(1, 5).Out(20);

    // The order rules alone pass lines that do not fit the grid.
    struct Case {
        const char* what;
        List list;
        int16_t result;
        bool orderOk;
    } cases[] = {
        {"ten contacts in series", tenWide, kErrListTooWide, true},
        {"nine parallel contacts", nineTall, kErrListTooWide, true},
        {"timer block joined in series", List().Str(10).Str(11).Tmr(1, 5).AndStr().Out(20), kErrTimerInSeries,
         false},
        {"no output", List().Str(10), -1, false},
        {"AND without a block", List().And(10).Out(20), -1, false},
        {"OR-STR with one block", List().Str(10).OrStr().Out(20), -1, false},
        {"CNT with one block", List().Str(10).Cnt(1, 5).Out(20), -1, false},
        {"output with two blocks open", List().Str(10).Str(11).Out(20), -1, false},
        {"STR after GSTR", List().Add(kOpGstr, {fx::R(100)}).Str(10).Out(20), -1, false},
        {"GOUT alone", List().Add(kOpGout, {fx::R(100)}), -1, false},
        {"51 blocks", deep, -1, false},
        {"cut box", List().Str(10).Raw(OpWordOf(kOpAdd)).Raw(1), -1, false},
        // The timer would stand in the output column and be overwritten by the output.
        {"timer in the last column", nineWideTimer, kErrListTooWide, true},
    };
    for (const Case& c : cases) {
        const Drawn d = Draw(c.list);
        EXPECT_EQ(d.result, c.result) << c.what;
        EXPECT_EQ(CheckDrawable(c.list.Count(), c.list.words.data()) == 0, c.orderOk) << c.what;
        EXPECT_FALSE(IsGridEditable(c.list.words.data(), c.list.Count())) << c.what;
    }
}

TEST(ListToGrid, InstructionsTheGridCannotHoldMakeTheLineNotEditable) {
    const List mltmr = List().Str(10).Add(kOpMltmr, {fx::M(5), fx::K(3)}).Out(20);
    const Drawn d = Draw(mltmr);
    EXPECT_EQ(d.result, 0); // drawn for the preview, without the timer
    EXPECT_EQ(d.info.undrawnInstructions, 1);
    EXPECT_EQ(CheckDrawable(mltmr.Count(), mltmr.words.data()), 0);
    EXPECT_FALSE(IsGridEditable(mltmr.words.data(), mltmr.Count()));
    EXPECT_TRUE(IsGridEditable(List().Str(10).Out(20).words.data(), 4));

    // Unknown op codes and words after the output are shown as undrawn too.
    const List unknown = List().Str(10).Raw(0x0E000000).Out(20);
    EXPECT_EQ(Draw(unknown).result, 0);
    EXPECT_FALSE(IsGridEditable(unknown.words.data(), unknown.Count()));
    const List twoLines = List().Str(10).Out(20).Str(11).Out(21);
    EXPECT_EQ(Draw(twoLines).info.undrawnInstructions, 2);
    EXPECT_NE(CheckDrawable(twoLines.Count(), twoLines.words.data()), 0);
}

TEST(ListToGrid, DrawabilityFollowsTheOrderRules) {
    List deep17, deep18;
    for (int i = 0; i < 17; ++i) deep17.Str(10);
    for (int i = 0; i < 16; ++i) deep17.AndStr();
    deep17.Out(20);
    for (int i = 0; i < 18; ++i) deep18.Str(10);
    for (int i = 0; i < 17; ++i) deep18.AndStr();
    deep18.Out(20);
    struct Case {
        const char* what;
        List list;
        bool drawable;
    } cases[] = {
        {"17 nested STR", deep17, true},
        {"18 nested STR", deep18, false},
        {"OR-STR after a timer block", List().Str(10).Str(11).Tmr(1, 5).OrStr().Out(20), true},
        {"AND-STR after a timer block", List().Str(10).Str(11).Tmr(1, 5).AndStr().Out(20), false},
        {"counter then AND-STR of it", List().Str(9).Str(10).Str(11).Cnt(1, 5).AndStr().Out(20), false},
        {"GSTR GOUT", List().Add(kOpGstr, {fx::R(100)}).Add(kOpGout, {fx::R(200)}), true},
        {"GSTR then STR", List().Add(kOpGstr, {fx::R(100)}).Str(10), false},
        {"AND first", List().And(10).Out(20), false},
        {"output at depth 2", List().Str(10).Str(11).Out(20), false},
        {"operator box", List().StrNot(10).Add(kOpMov, {fx::K(1), fx::M(2)}), true},
        {"unknown op code", List().Str(10).Raw(0x0E000000).Raw(0).Out(20), false},
        {"empty", List(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDrawable(c.list.Count(), c.list.words.data()) == 0, c.drawable) << c.what;
}

// Every part kind of the parts table in lines built from the instruction encoding: each line draws, and the
// grid-only codes appear where the drawing puts them.
TEST(ListToGrid, FixtureCorpusCoversEveryPartKind) {
    std::vector<List> corpus;
    corpus.push_back(List().Str(10).Out(20));
    corpus.push_back(List().StrNot(10).AndNot(11).And(12).Out(21));
    corpus.push_back(List().Str(10).Or(11).OrNot(12).Out(22));
    corpus.push_back(List().Str(10).Str(11).OrStr().Str(12).AndStr().Out(23));
    corpus.push_back(List().Str(10).Tmr(10, 100).Out(24));
    corpus.push_back(List().Str(10).Str(11).Cnt(11, 10).Out(25));
    corpus.push_back(List().Add(kOpGstr, {fx::R(100)}).Add(kOpGout, {fx::R(200)}));
    corpus.push_back(List().Str(10).Add(kOpAdd, {fx::M(1), fx::K(2), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpSub, {fx::M(1), fx::M(2), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpMul, {fx::K(7), fx::M(2), fx::M(4)}));
    corpus.push_back(List().Str(10).Add(kOpDiv, {fx::M(1), fx::K(2), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpMod, {fx::M(1), fx::K(2), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpBin, {fx::W(20), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpBcd, {fx::M(3), fx::R(30030)}));
    corpus.push_back(List().Str(10).Add(kOpMov, {fx::K(5), fx::W(30030)}));
    corpus.push_back(List().Str(10).Add(kOpWand, {fx::M(1), fx::K(255), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpWor, {fx::M(1), fx::K(255), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpWxor, {fx::M(1), fx::K(255), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpWnot, {fx::M(1), fx::M(3)}));
    corpus.push_back(List().Str(10).Add(kOpBmov, {fx::M(10), fx::K(8), fx::M(20)}));
    corpus.push_back(List().Str(10).Add(kOpCmp, {fx::M(1), fx::K(5)}));
    corpus.push_back(List().Str(10).Add(kOpShl, {fx::M(1), fx::K(4), fx::M(2)}));
    corpus.push_back(List().Str(10).Add(kOpShr, {fx::M(1), fx::K(4), fx::M(2)}));
    corpus.push_back(List().Str(10).Add(kOpRol, {fx::M(1), fx::K(4), fx::M(2)}));
    corpus.push_back(List().Str(10).Add(kOpRor, {fx::M(1), fx::K(4), fx::M(2)}));
    corpus.push_back(List().Str(10).Add(kOpPls, {fx::R(30)}));
    corpus.push_back(List().Str(10).Add(kOpPlf, {fx::R(31)}));
    // Mixed lines: nested blocks, a timer in a parallel block, a counter with a shared start, wide and tall.
    corpus.push_back(List().Str(10).Str(11).And(12).Or(13).AndStr().Str(14).OrStr().And(15).Out(26));
    corpus.push_back(List().Str(10).Str(11).Tmr(1, 5).OrStr().Out(27));
    corpus.push_back(List().Str(10).And(11).Str(10).And(12).Cnt(2, 3).Out(28));
    corpus.push_back(List().Str(10).Or(11).Str(12).Or(13).Cnt(3, 4).Tmr(4, 5).Out(29));
    List wide, tall;
    wide.Str(10);
    for (int i = 0; i < 8; ++i) wide.And(11 + i);
    wide.Out(30);
    tall.Str(10);
    for (int i = 0; i < 7; ++i) tall.Or(11 + i);
    tall.Out(31);
    corpus.push_back(wide);
    corpus.push_back(tall);

    std::set<uint8_t> codes;
    for (const List& l : corpus) {
        const Drawn d = Draw(l);
        ASSERT_EQ(d.result, 0) << LineText(l.words.data(), l.Count());
        EXPECT_EQ(CheckDrawable(l.Count(), l.words.data()), 0) << LineText(l.words.data(), l.Count());
        EXPECT_TRUE(IsGridEditable(l.words.data(), l.Count()));
        EXPECT_TRUE(MatrixLinksConsistent(d.m)) << LineText(l.words.data(), l.Count()) << GridText(d.m);
        for (const LadderCell& c : d.m.cells)
            if (!c.IsEmpty()) codes.insert(OpCodeOf(c.op));
        // The output stands in row 0 of the last column, or a box head right after the network.
        const LadderCell& out = d.m.At(kGridColumns - 1, 0);
        EXPECT_TRUE(!out.IsEmpty() || Code(d.m, 0, 0) == kOpGstr ||
                    (GetPartGroup(d.m.At(1, 0).op) & kGroupOutput))
            << GridText(d.m);
    }
    // Contacts are held as AND / AND-NOT in the grid; every other code of the parts table that can stand in a
    // grid appears.
    for (const PartsTableRow& row : PartsTable()) {
        const uint8_t code = OpCodeOf(row.opWord);
        if (row.role == kRoleNone || code == kOpStr || code == kOpStrNot || code == kOpOr ||
            code == kOpOrNot || code == kOpAndStr || code == kOpOrStr || code == kCellHline)
            continue;
        EXPECT_TRUE(codes.count(code)) << std::hex << static_cast<int>(code);
    }
    EXPECT_TRUE(codes.count(kCellHline)); // widening of the narrower parallel block
}

} // namespace
