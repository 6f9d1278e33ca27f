// Undo and redo of grid edits, the grid put aside and brought back, the jump history on its own, and the
// copy block: copy, cut and paste of lines.
#include <gtest/gtest.h>

#include <array>

#include "Rqd32/model/CJumpLineLog.h"
#include "Rqd32/model/LadderErrors.h"
#include "tests/Rqd32/model/CoreFixture.h"

namespace {

using fx::CoreTest;
using fx::List;
using fx::Words;

class Undo : public CoreTest {
protected:
    // An edit of the grid as the grid input makes it: change, record, mark.
    void Edit(int32_t relay) {
        core->Grid().SetOperand(0, 0, 0, kKindRelay, relay);
        core->PushUndo();
        core->SetLineAltFlag();
    }
    int32_t Shown() const { return core->Grid().Cell(0, 0).value[0]; }
};

TEST_F(Undo, HistoryOfEdits) {
    Load(List(), Lines(2));
    const Words stored = Section(1);
    // Right after a load: nothing to undo, no flag.
    EXPECT_EQ(core->UndoLineInfo(), 0);
    EXPECT_FALSE(core->IsLineAltFlag());
    EXPECT_TRUE(host.redraws.empty());

    Edit(11);
    Edit(12);
    Edit(13);
    EXPECT_EQ(core->UndoLineInfo(), 0);
    EXPECT_EQ(Shown(), 12);
    EXPECT_EQ(core->UndoLineInfo(), 0);
    EXPECT_EQ(Shown(), 11);
    Edit(14);
    // The start, the first and the last edit; nothing to redo.
    ASSERT_EQ(core->UndoList().Count(), 3u);
    EXPECT_EQ(core->UndoList().At(0).At(0, 0).value[0], 10);
    EXPECT_EQ(core->UndoList().At(1).At(0, 0).value[0], 11);
    EXPECT_EQ(core->UndoList().At(2).At(0, 0).value[0], 14);
    EXPECT_TRUE(core->IsUndoBottom());
    EXPECT_EQ(core->RedoLineInfo(), 0);
    EXPECT_EQ(Shown(), 14);
    EXPECT_EQ(core->UndoLineInfo(), 0); // an undo still steps back after a redo that did nothing
    EXPECT_EQ(Shown(), 11);
    EXPECT_EQ(core->RedoLineInfo(), 0);
    EXPECT_EQ(Shown(), 14);

    // Back to the first record: the grid equals the store, and the line still counts as edited.
    core->UndoLineInfo();
    core->UndoLineInfo();
    EXPECT_TRUE(core->IsUndoTop());
    EXPECT_EQ(Shown(), 10);
    core->ResetLineAltFlag();
    core->RedoLineInfo();
    core->UndoLineInfo();
    EXPECT_TRUE(core->IsLineAltFlag());
    EXPECT_EQ(Section(1), stored); // undo never touches the store
    EXPECT_FALSE(host.redraws.empty());

    // Alter after an undo stores the grid as shown.
    core->RedoLineInfo();
    ASSERT_EQ(core->AltLine(), 0);
    EXPECT_EQ(CurrentLine(), fx::SimpleLine(11, 70010).words);
    EXPECT_EQ(core->UndoList().Count(), 3u); // alter keeps the history
}

TEST_F(Undo, GridPutAsideAndBack) {
    Load(List(), Lines(3));
    ASSERT_EQ(core->SelectLine(1, false), 0);
    Edit(40010);
    core->SaveGridState();
    ASSERT_EQ(core->SelectLine(2, true), 0);
    EXPECT_EQ(Shown(), fx::CoreTest::InRelay(2));
    core->RestoreGridState();
    EXPECT_EQ(core->GetCurrentLineNo(), 1);
    EXPECT_EQ(Shown(), 40010); // not reloaded from the store
}

TEST(JumpLog, AddBackNextAndTheLimit) {
    CJumpLineLog log;
    EXPECT_EQ(log.Back(), nullptr);
    EXPECT_EQ(log.Top(), nullptr);
    for (int i = 0; i < 101; ++i) log.Add({1, i, 0, 0});
    ASSERT_EQ(log.Entries().size(), 100u);
    EXPECT_EQ(log.Entries().front().line, 1); // the oldest went
    EXPECT_EQ(log.Current(), 99);
    log.Add({1, 100, 0, 0}); // the current entry already names it
    EXPECT_EQ(log.Entries().size(), 100u);
    log.Add({0, 100, 0, 0}); // the same number in the other section is another line
    EXPECT_EQ(log.Entries().back().section, 0);
    EXPECT_EQ(log.Entries().front().line, 2);

    ASSERT_NE(log.Top(), nullptr);
    EXPECT_FALSE(log.IsBackExists());
    EXPECT_EQ(log.Next()->line, 3);
    EXPECT_TRUE(log.IsBackExists());
    // Moving on inside the list onto the same line keeps the rest; another line cuts it.
    log.Add({1, 4, 0, 0});
    EXPECT_EQ(log.Entries().size(), 100u);
    EXPECT_EQ(log.Current(), 2);
    log.Add({1, 50, 0, 0});
    EXPECT_EQ(log.Entries().size(), 4u);
    EXPECT_FALSE(log.IsNextExists());
    EXPECT_EQ(log.Last()->line, 50);
}

TEST(JumpLog, Renumbering) {
    CJumpLineLog log;
    for (int line : {1, 5, 3, 8}) log.Add({1, line, 0, 0});
    log.Add({0, 5, 0, 0});
    const auto lookup = [](int, int32_t line, int32_t& first, int32_t& last) {
        first = line * 4;
        last = line * 4 + 3;
        return true;
    };
    log.LinesInserted(1, 3, 2, lookup);
    std::vector<int32_t> lines;
    for (const auto& e : log.Entries()) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 7, 5, 10, 5}));
    EXPECT_EQ(log.Entries()[1].first, 28);

    // The deleted line's entry goes; the current position moves back when it stood on it.
    log.Back();
    log.Back(); // on the entry of line 5
    log.LineDeleted(1, 5, lookup);
    lines.clear();
    for (const auto& e : log.Entries()) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 6, 9, 5}));
    EXPECT_EQ(log.Current(), 1);
}

class CopyBlock : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Load(List(), Lines(6));
    }
    int16_t Copy(std::vector<int32_t> lines) { return core->CopyLinesToClipboard(lines); }
    int16_t Cut(std::vector<int32_t> lines) {
        core->RefreshPreview(); // the preview painting before the user picks the lines
        return core->CutLines(lines);
    }
    std::vector<int32_t> Keys() { return LineKeys(1); }
};

TEST_F(CopyBlock, CopyAndInsertKeepTheOrder) {
    ASSERT_EQ(core->SelectLine(4, false), 0);
    ASSERT_EQ(Copy({2, 5}), 0);
    EXPECT_EQ(core->GetClipBufCount(), 2);
    EXPECT_EQ(core->GetCurrentLineNo(), 4); // copying leaves the current line
    EXPECT_EQ(Section(1), Lines(6).words);

    ASSERT_EQ(core->PasteLines(0, kTransferInsert), 0);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{12, 15, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(core->GetCurrentLineNo(), 4); // the line number is selected again
    EXPECT_TRUE(core->IsLadderAltFlag());

    // Past the end the held lines follow the last line, still in order.
    ASSERT_EQ(core->PasteLines(20, kTransferInsert), 0);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{12, 15, 10, 11, 12, 13, 14, 15, 12, 15}));

    // A second copy replaces the block.
    ASSERT_EQ(Copy({1}), 0);
    EXPECT_EQ(core->GetClipBufCount(), 1);
    ASSERT_EQ(core->PasteLines(3, kTransferOverwrite), 0);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{12, 15, 10, 15, 12, 13, 14, 15, 12, 15}));
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(CopyBlock, PasteRefusals) {
    EXPECT_EQ(core->PasteLines(0, kTransferInsert), -1); // no block: no message
    EXPECT_EQ(core->PasteLines(0, kTransferOverwrite), -1);
    EXPECT_TRUE(host.alerts.empty());
    ASSERT_EQ(Copy({0, 1}), 0);
    EXPECT_EQ(core->PasteLines(0, kTransferOverwrite), -1); // two lines held: no message either
    EXPECT_EQ(core->PasteLines(0, 2), -1);
    EXPECT_TRUE(host.alerts.empty());
    // Through the copy block itself the refusal is reported.
    CLadderClipboard clip;
    std::vector<int> messages;
    const std::array<int32_t, 2> lines = {0, 1};
    ASSERT_EQ(clip.CopyLines(core->Store(), lines, [&](int id) { messages.push_back(id); }), 0);
    EXPECT_EQ(clip.PasteOverwrite(core->Store(), 0, [&](int id) { messages.push_back(id); }), -1);
    EXPECT_EQ(messages, std::vector<int>{3508});
    EXPECT_EQ(Section(1), Lines(6).words);

    // Overwriting a line that does not exist.
    ASSERT_EQ(Copy({0}), 0);
    EXPECT_EQ(core->PasteLines(9, kTransferOverwrite), -1);
    EXPECT_EQ(host.LastAlert(), u"ﾗｲﾝの貼り付けができません。");
    EXPECT_EQ(host.alerts.back().style, 0x30);
    EXPECT_FALSE(core->IsLadderAltFlag());
}

TEST_F(CopyBlock, InsertPasteStopsAtTheStoreLimit) {
    ASSERT_EQ(Copy({0, 1, 2}), 0);
    core->Store().totalWords = 39994 - 8; // room for two lines of four words
    EXPECT_EQ(core->PasteLines(1, kTransferInsert), -1);
    EXPECT_EQ(host.LastAlert(), u"ﾗｲﾝの挿入貼り付けができません。");
    EXPECT_EQ(Keys(), (std::vector<int32_t>{10, 10, 11, 11, 12, 13, 14, 15}));
    EXPECT_TRUE(core->IsLadderAltFlag()); // what went in stays in, and counts as a change
}

TEST_F(CopyBlock, CutDeletesAndKeeps) {
    ASSERT_EQ(core->SelectLine(5, false), 0);
    ASSERT_EQ(Cut({3, 5}), 0);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{10, 11, 12, 14}));
    EXPECT_EQ(core->GetCurrentLineNo(), 3); // the old last line was cut: the new last line
    EXPECT_EQ(core->GetClipBufCount(), 2);
    EXPECT_EQ(core->ChangeFlags(), kChangeLadder | kChangeLoadedBinary);
    ASSERT_EQ(core->PasteLines(0, kTransferInsert), 0);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{13, 15, 10, 11, 12, 14}));

    // Every line of the section: refused after both messages, but the block holds them.
    ASSERT_EQ(Copy({0}), 0);
    host.ClearRecords();
    EXPECT_EQ(Cut({0, 1, 2, 3, 4, 5}), -1);
    ASSERT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(host.alerts[0].text, u"全ﾗｲﾝの削除はできません。");
    EXPECT_EQ(host.alerts[0].style, 0x30);
    EXPECT_EQ(host.alerts[1].text, host.LanguageText(3061) + u"\n\nSection : USER\nLineNo : 3\n");
    EXPECT_EQ(Keys(), (std::vector<int32_t>{13, 15, 10, 11, 12, 14}));
    EXPECT_EQ(core->GetClipBufCount(), 6);

    // Lists that are not ascending would delete lines that were never copied.
    EXPECT_EQ(Cut({2, 1}), -1);
    EXPECT_EQ(Cut({1, 1}), -1);
    EXPECT_EQ(core->GetTotalLineNum(), 6);
}

TEST_F(CopyBlock, LinesThatCannotBeKeptAreNeitherCopiedNorCut) {
    // A line of 1,100 words is more than a line record holds.
    List longLine = List().Str(10);
    while (longLine.Count() < 1098) longLine.And(11);
    longLine.Out(70010);
    Load(List(), Lines(2).Append(longLine).Append(Lines(1, 3)));
    ASSERT_EQ(Copy({0}), 0);
    ASSERT_EQ(Copy({1, 2}), -1);
    EXPECT_EQ(host.LastAlert(), u"ﾗｲﾝのﾊﾞｯﾌｧ取り込みに失敗しました。");
    EXPECT_EQ(core->GetClipBufCount(), 1); // the held block stays
    EXPECT_EQ(Copy({7}), -1);              // no such line: nothing copied in its place
    const Words before = Section(1);
    EXPECT_EQ(Cut({0, 1, 2}), -1);
    EXPECT_EQ(Section(1), before);

    // A line of 300 words is copied whole.
    List line300 = List().Str(12);
    while (line300.Count() < 298) line300.And(13);
    line300.Out(70020);
    Load(List(), Lines(1).Append(line300));
    ASSERT_EQ(Copy({1}), 0);
    ASSERT_EQ(core->PasteLines(0, kTransferInsert), 0);
    ASSERT_EQ(core->SelectLine(0, false), 0);
    EXPECT_EQ(CurrentLine(), line300.words);
}

} // namespace
