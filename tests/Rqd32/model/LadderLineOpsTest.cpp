// Line operations of the core: sections, navigation and the jump history, storing the grid with its rules,
// insert, alter and delete, new lines at the store's limit, mnemonic text and the drawability checks.
#include <gtest/gtest.h>

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/LadderErrors.h"
#include "tests/Rqd32/model/CoreFixture.h"

namespace {

using fx::CoreTest;
using fx::List;
using fx::Words;

class LineOps : public CoreTest {
protected:
    // Replaces the user section by raw lines, which an image could not carry (a PART or END inside a line).
    void SetUserLines(const std::vector<Words>& lines) {
        LadderLineStore& s = core->Store();
        LadderSection& u = s.sections[1];
        s.totalWords -= u.head.wordCount;
        s.totalLines -= u.head.lineCount;
        u.head = {};
        for (const Words& l : lines) {
            std::copy(l.begin(), l.end(), u.words + u.head.wordCount);
            u.head.wordCount += static_cast<int32_t>(l.size());
            u.head.lineCount += 1;
        }
        s.totalWords += u.head.wordCount;
        s.totalLines += u.head.lineCount;
        s.currentSection = 1;
        ASSERT_EQ(ProbeLine(s, 0, kProbeGoTo), 0);
        CommitProbe(s);
    }
    std::u16string Text(int id) { return host.LanguageText(id); }
};

TEST_F(LineOps, StepsStopAtTheEndsAndReloadTheGrid) {
    Load(Lines(1), Lines(3));
    core->Grid().SetOperand(0, 0, 0, kKindRelay, 77);
    core->PushUndo();
    ASSERT_EQ(core->BackLine(), 0); // on line 0: stays, reloads
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    EXPECT_EQ(core->Grid().Cell(0, 0).value[0], fx::CoreTest::InRelay(0));
    EXPECT_EQ(core->UndoList().Count(), 1u);

    ASSERT_EQ(core->NextLine(), 0);
    ASSERT_EQ(core->NextLine(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 2);
    ASSERT_EQ(core->NextLine(), 0); // on the last line: stays
    EXPECT_EQ(core->GetCurrentLineNo(), 2);
    EXPECT_EQ(core->Grid().Cell(0, 0).value[0], fx::CoreTest::InRelay(2));
    EXPECT_EQ(core->NextLineCore(), 1);
    EXPECT_TRUE(host.alerts.empty());

    ASSERT_EQ(core->TopLine(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    ASSERT_EQ(core->LastLine(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 2);
    EXPECT_EQ(core->GetOutRelayNo(), 70030);
}

TEST_F(LineOps, SelectingLines) {
    Load(List(), Lines(3));
    EXPECT_EQ(core->SelectLine(5, false), -1);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, u"指定されたﾗｲﾝは存在しません。");

    // A negative line asks for the number; cancelling keeps the line and reloads the grid from the store.
    ASSERT_EQ(core->SelectLine(1, false), 0);
    core->Grid().Clear();
    EXPECT_EQ(core->SelectLine(-1, true), 0);
    EXPECT_EQ(host.numberModes, std::vector<int>{1});
    EXPECT_EQ(host.numberPrompts, std::vector<std::u16string>{u"LINE?"});
    EXPECT_EQ(core->GetCurrentLineNo(), 1);
    EXPECT_FALSE(core->Grid().IsEmpty(0, 0));
    host.numbers.push_back(ScriptedLadderHost::Number{2, 1});
    EXPECT_EQ(core->SelectLine(-1, true), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 2);

    // Line 0 of an empty section: refused without a message.
    host.ClearRecords();
    core->Store().currentSection = 0;
    EXPECT_EQ(core->SelectLineCore(0), -1);
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(LineOps, PaintingOtherLinesKeepsTheEditedLineItsUndoAndWhereItIsStored) {
    Load(List(), Lines(3));
    core->Grid().SetOperand(0, 0, 0, kKindRelay, InRelay(5));
    core->PushUndo();
    const std::size_t undoRecords = core->UndoList().Count();
    core->SaveGridState();
    EXPECT_EQ(core->LoadLineForPainting(2), 0);
    EXPECT_EQ(core->Grid().Cell(0, 0).value[0], InRelay(2));
    EXPECT_EQ(core->LoadLineForPainting(7), -1);
    EXPECT_TRUE(host.alerts.empty()) << "painting never shows a message";
    core->RestoreGridState();
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    EXPECT_EQ(core->Grid().Cell(0, 0).value[0], InRelay(5));
    EXPECT_EQ(core->UndoList().Count(), undoRecords);
    ASSERT_EQ(core->AltLine(), 0);
    EXPECT_EQ(LineKeys(1), (std::vector<int32_t>{InRelay(5), InRelay(1), InRelay(2)}));
}

TEST_F(LineOps, SectionsAndTheAccessLevel) {
    Load(Lines(2), Lines(3));
    ASSERT_EQ(core->SelectLine(2, false), 0);
    host.accessLevel = -1;
    EXPECT_EQ(core->SetSystemLadder(), -1);
    EXPECT_EQ(host.LastAlert(), u"ｼｽﾃﾑﾗﾀﾞｰへのｱｸｾｽ権がありません。\n");
    EXPECT_TRUE(core->IsUserLadType());
    host.accessLevel = 0;
    ASSERT_EQ(core->SetSystemLadder(), 0);
    EXPECT_TRUE(core->IsSystemLadType());
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    ASSERT_EQ(core->SetUserLadder(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 2); // each section keeps its current line
}

TEST_F(LineOps, JumpHistory) {
    Load(Lines(2), Lines(6));
    ASSERT_EQ(core->FindFirstLine(3), 0);
    ASSERT_EQ(core->FindFirstLine(5), 0);
    ASSERT_EQ(core->SetSystemLadder(), 0);
    ASSERT_EQ(core->FindFirstLine(1), 0);
    const auto& e = core->JumpLog().Entries();
    ASSERT_EQ(e.size(), 5u); // user 0, 3, 5, system 0 (the line left), 1
    EXPECT_EQ(e[3].section, 0);
    EXPECT_EQ(e[3].line, 0);
    EXPECT_TRUE(core->IsBackLogJumpExists());
    EXPECT_FALSE(core->IsNextLogJumpExists());

    ASSERT_EQ(core->GoBackLogJump(), 0);
    ASSERT_EQ(core->GoBackLogJump(), 0);
    EXPECT_TRUE(core->IsUserLadType());
    EXPECT_EQ(core->GetCurrentLineNo(), 5);
    ASSERT_EQ(core->GoTopLogJump(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    EXPECT_EQ(core->GoBackLogJump(), -1);
    ASSERT_EQ(core->GoLastLogJump(), 0);
    EXPECT_TRUE(core->IsSystemLadType());
    EXPECT_EQ(core->GetCurrentLineNo(), 1);

    // A jump from inside the history replaces the entries after it.
    ASSERT_EQ(core->GoTopLogJump(), 0);
    ASSERT_EQ(core->FindFirstLine(4), 0);
    ASSERT_EQ(core->JumpLog().Entries().size(), 2u);
    EXPECT_EQ(core->JumpLog().Entries()[1].line, 4);
    EXPECT_FALSE(core->IsNextLogJumpExists());

    // Deleting line 2 moves the entry of line 4 up; inserting before it moves it back down.
    ASSERT_EQ(core->SelectLine(2, false), 0);
    ASSERT_EQ(core->DelLine(), 0);
    EXPECT_EQ(core->JumpLog().Entries()[1].line, 3);
    EXPECT_EQ(core->JumpLog().Entries()[1].first, 12);
    ASSERT_EQ(core->InsertNewLine(1), 0);
    EXPECT_EQ(core->JumpLog().Entries()[1].line, 4);
    EXPECT_EQ(core->JumpLog().Entries()[0].line, 0);
}

TEST_F(LineOps, StoreRulesReportTheCell) {
    Load(List(), Lines(3));
    ASSERT_EQ(core->SelectLine(1, false), 0);
    const Words before = Section(1);
    const LadderMatrix good = core->Grid().Matrix();
    const struct {
        const char* name;
        std::function<void(LadderGrid&)> edit;
        int16_t error;
        const char16_t* cell;
    } cases[] = {
        {"part right of the output", [](LadderGrid& g) { g.SetPart(9, 1, OpWordOf(kOpAnd)); }, 131,
         u"X:09\tY:01"},
        {"group start after a contact",
         [](LadderGrid& g) {
             g.SetPart(0, 2, OpWordOf(kOpGstr));
             g.SetOperand(0, 2, 0, kKindRelay, 70100);
         },
         131, u"X:00\tY:02"},
        {"contact without output link", [](LadderGrid& g) { g.ClearLink(0, 0, kLinkRight); }, 118,
         u"X:00\tY:00"},
        {"output without input link", [](LadderGrid& g) { g.ClearLink(9, 0, kLinkLeft); }, 118,
         u"X:09\tY:00"},
        {"contact without operand", [](LadderGrid& g) { g.SetOperand(0, 0, 0, kKindNone, 0); }, 1,
         u"X:00\tY:00"},
        {"output with a relay that does not exist",
         [](LadderGrid& g) { g.SetOperand(9, 0, 0, kKindRelay, 70018); }, 151, u"X:09\tY:00"},
    };
    for (const auto& c : cases) {
        core->Grid().Load(good);
        c.edit(core->Grid());
        host.ClearRecords();
        EXPECT_EQ(core->AltLine(), -1) << c.name;
        ASSERT_EQ(host.alerts.size(), 1u) << c.name;
        const std::u16string expected =
            host.LanguageText(LadderErrorMessageId(c.error)) + u"\n\nSection : USER\nLineNo : 1\n" + c.cell;
        EXPECT_EQ(host.alerts[0].text, expected) << c.name;
        EXPECT_EQ(core->GetErrLadderType(), 1);
        EXPECT_EQ(core->GetErrLineNo(), 1);
        EXPECT_EQ(Section(1), before) << c.name;
    }
    // An empty grid is reported with the section and line only.
    core->Grid().Clear();
    host.ClearRecords();
    EXPECT_EQ(core->InsLine(), -1);
    EXPECT_EQ(host.LastAlert(), u"ﾌｫｰﾏｯﾄｴﾗｰ\n\nSection : USER\nLineNo : 1\n");
    EXPECT_EQ(Section(1), before);
}

TEST_F(LineOps, TimerBelowTheOutputAsksFirst) {
    Load(List(), Lines(2));
    LadderGrid& g = core->Grid();
    g.SetPart(0, 1, OpWordOf(kOpAnd));
    g.SetOperand(0, 1, 0, kKindRelay, 11);
    g.SetLink(0, 1, kLinkLeft, 0, 0, 0);
    g.SetLink(0, 1, kLinkRight, 1, 1, 0);
    g.SetPart(1, 1, OpWordOf(kOpTmr));
    g.SetOperand(1, 1, 0, kKindRegister, 5);
    g.SetOperand(1, 1, 1, kKindConstant, 100);
    g.SetLink(1, 1, kLinkLeft, 0, 1, 1);
    g.SetLink(1, 1, kLinkRight, 9, 0, 1);
    g.SetPart(1, 2, OpWordOf(kCellTmrLower));
    core->PushUndo();
    core->SetLineAltFlag();
    const Words before = Section(1);

    host.answers = {kAlertButtonCancel, kAlertButtonCancel};
    EXPECT_EQ(core->StoreGridAsLine(kTransferOverwrite), 1);
    EXPECT_EQ(core->AltLine(), -1);
    ASSERT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(host.alerts[0].text, CoreMessageJapaneseText(3505));
    EXPECT_EQ(host.alerts[0].style, 0x31);
    EXPECT_EQ(Section(1), before);
    EXPECT_EQ(core->ChangeFlags(), kChangeLine | kChangeLoadedBinary);
    EXPECT_EQ(core->UndoList().Count(), 2u);
    EXPECT_FALSE(core->IsUndoTop());

    // OK goes on to the conversion.
    host.ClearRecords();
    core->StoreGridAsLine(kTransferOverwrite);
    EXPECT_EQ(host.alerts[0].text, CoreMessageJapaneseText(3505));
}

TEST_F(LineOps, InsertAlterAndDelete) {
    Load(List(), Lines(3));
    ASSERT_EQ(core->SelectLine(1, false), 0);
    const Words line1 = CurrentLine();

    // The unchanged grid stored as a new line: a copy after the current one, which becomes current.
    core->PushUndo();
    ASSERT_EQ(core->InsLine(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 2);
    EXPECT_EQ(CurrentLine(), line1);
    EXPECT_EQ(core->GetTotalLineNum(), 4);
    EXPECT_EQ(core->ChangeFlags(), kChangeLadder | kChangeLoadedBinary);
    EXPECT_EQ(core->UndoList().Count(), 1u);
    EXPECT_EQ(host.redraws, std::vector<int>{0});

    // Alter keeps the undo history and stores the grid as shown.
    core->Grid().SetOperand(0, 0, 0, kKindRelay, 40010);
    core->PushUndo();
    core->SetLineAltFlag();
    ASSERT_EQ(core->AltLine(), 0);
    EXPECT_EQ(CurrentLine(), List().Str(40010).Out(70020).words);
    EXPECT_EQ(core->UndoList().Count(), 2u);
    EXPECT_FALSE(core->IsLineAltFlag());
    EXPECT_EQ(core->GetTotalLineNum(), 4);

    // Delete: the next line becomes current; the last line's delete makes the new last line current.
    ASSERT_EQ(core->DelLine(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 2);
    EXPECT_EQ(core->GetOutRelayNo(), 70030);
    ASSERT_EQ(core->DelLine(), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 1);
    EXPECT_EQ(core->GetOutRelayNo(), 70020);
    EXPECT_EQ(Section(1), List().Append(Lines(1)).Append(fx::SimpleLine(11, 70020)).words);
    ASSERT_EQ(core->DelLine(), 0);
    ASSERT_EQ(core->DelLine(), 0); // the only line stays
    EXPECT_EQ(core->GetTotalLineNum(), 1);
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(LineOps, GridsThatDoNotHoldTheWholeLineAreNotStored) {
    Load(List(), List().Str(10).Add(kOpMltmr, {fx::M(1), fx::K(2), fx::M(3)}).Out(70010).Append(Lines(1)));
    const Words before = Section(1);
    EXPECT_EQ(core->AltLine(), -1);
    EXPECT_EQ(core->InsLine(), -1);
    EXPECT_EQ(host.LastAlert(),
              u"ﾗﾀﾞｰﾌﾟﾛｸﾞﾗﾑが表示可能な状態になっていません\n\nSection : USER\nLineNo : 0\n");
    EXPECT_EQ(Section(1), before);
    // The mnemonic text still replaces it.
    ASSERT_EQ(core->SetCurrentMnemonicString(0, u"STR #00012\nOUT #70010"), 0);
    ASSERT_EQ(core->AltLine(), 0);
}

TEST_F(LineOps, NewLinesAndTheStoreLimit) {
    Load(List(), Lines(2));
    ASSERT_EQ(core->InsertNewLine(1), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    EXPECT_EQ(LineKeys(1), (std::vector<int32_t>{10, 20010, 11}));
    EXPECT_TRUE(core->IsLadderAltFlag());
    ASSERT_EQ(core->SelectLine(1, false), 0);
    EXPECT_EQ(CurrentLine(), (Words{0x00002000, 0x00200000, 0x08002000, 0x00300000}));

    // Past the end: after the current line.
    ASSERT_EQ(core->InsertNewLine(50), 0);
    EXPECT_EQ(LineKeys(1), (std::vector<int32_t>{10, 20010, 20010, 11}));

    // An empty section gets the line as its line 0.
    core->Store().currentSection = 0;
    ASSERT_EQ(core->InsertNewLine(0), 0);
    EXPECT_EQ(core->GetTotalLineNum(), 1);
    EXPECT_EQ(core->Store().totalLines, 5);

    // The store's limit: 39,994 words in both sections.
    core->Store().totalWords = 39991;
    host.ClearRecords();
    EXPECT_EQ(core->InsertNewLine(0), -1);
    EXPECT_EQ(host.LastAlert(), u"異常終了\n\nSection : SYSTEM\nLineNo : 0\n"); // 4017 has no Japanese text
    core->Store().totalWords = 39990;
    EXPECT_EQ(core->InsertNewLine(0), 0);
}

TEST_F(LineOps, NewLineAtTheRealLimit) {
    // 39,990 words in the user section: one more line of 4 words fits, the next does not.
    List user = Lines(9000);
    user.Append(List().Str(10).And(11).Out(70010));
    while (user.Count() < 39990) user.Append(fx::SimpleLine(10, 70010));
    ASSERT_EQ(user.Count(), 39990);
    Load(List(), user);
    host.texts[4017] = u"FULL";
    ASSERT_EQ(core->InsertNewLine(3), 0);
    EXPECT_EQ(core->GetTotalStepNumEx(), 39994);
    EXPECT_EQ(core->InsertNewLine(3), -1);
    EXPECT_EQ(host.LastAlert(), u"FULL\n\nSection : USER\nLineNo : 0\n");
    EXPECT_EQ(core->GetTotalStepNumEx(), 39994);
    // An insert by the grid is refused the same way.
    EXPECT_EQ(core->InsLine(), -1);
    EXPECT_EQ(core->GetTotalStepNumEx(), 39994);
}

TEST_F(LineOps, MnemonicText) {
    Load(List(), Lines(2).Append(List().Str(12).Tmr(5, 100).Out(70030)));
    ASSERT_EQ(core->SelectLine(2, false), 0);
    EXPECT_EQ(core->GetCurrentMnemonicString(), u"STR   #00012\r\nTMR   M005,100\r\nOUT   #70030\r\n");
    EXPECT_EQ(core->GetCurrentMnemonicStringLen(), 44);

    // Line ends, blank lines and indentation parse as the bare instructions.
    ASSERT_EQ(
        core->SetCurrentMnemonicString(2, u"\r\n   STR #00013\r\n\r\n\tOR  #00014  \r\n OUT #70040\r\n\r\n"),
        0);
    EXPECT_EQ(CurrentLine(), List().Str(13).Or(14).Out(70040).words);
    EXPECT_EQ(core->Grid().Cell(0, 1).value[0], 14);
    EXPECT_TRUE(core->IsLadderAltFlag());

    // Text that does not parse: -1 and no message. Text that cannot be drawn: 3065 in a message box.
    host.ClearRecords();
    EXPECT_EQ(core->SetCurrentMnemonicString(2, u"STR #00013\nFOO 1\nOUT #70040"), -1);
    EXPECT_EQ(core->SetCurrentMnemonicString(2, u"STR #00013\nOUT #70040\u00C4"), -1);
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(core->SetCurrentMnemonicString(2, u"STR #00013\nSTR #00014\nOUT #70040"), -1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, u"描画できない不正なｺｰﾄﾞです。\n\nSection : USER\nLineNo : 2\n");
    EXPECT_EQ(CurrentLine(), List().Str(13).Or(14).Out(70040).words);

    // The text replaces the line it names, also when another line is current.
    ASSERT_EQ(core->SelectLine(0, false), 0);
    ASSERT_EQ(core->SetCurrentMnemonicString(1, u"STR #00015\nOUT #70050"), 0);
    EXPECT_EQ(core->GetCurrentLineNo(), 1);
    EXPECT_EQ(LineKeys(1), (std::vector<int32_t>{10, 15, 13}));
    EXPECT_EQ(core->SetCurrentMnemonicString(7, u"STR #00015\nOUT #70050"), -1);

    core->Store().currentSection = 0;
    EXPECT_EQ(core->GetCurrentMnemonicString(), u"");
    EXPECT_EQ(core->GetCurrentMnemonicStringLen(), -1);
}

TEST_F(LineOps, DrawabilityOfAllLines) {
    Load(List(), Lines(1));
    const Words timerInSeries = List().Str(10).Str(11).Tmr(5, 1).AndStr().Out(70010).words;
    const Words endInside = List().Str(10).Add(kOpEnd).Out(70020).words;
    SetUserLines({Lines(1).words, timerInSeries, endInside, Lines(1, 3).words});
    core->RefreshPreview();

    EXPECT_EQ(core->CheckAllDrawData(-1), -1);
    ASSERT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(host.alerts[0].text, u"ﾗﾀﾞｰ図変換異常\n\nSection : USER\nLineNo : 1\n");
    EXPECT_EQ(host.alerts[1].text, u"描画できない不正なｺｰﾄﾞです。\n\nSection : USER\nLineNo : 2\n");
    EXPECT_TRUE(core->IsUserLadType());
    EXPECT_EQ(core->GetCurrentLineNo(), 3);

    // One section: the drawing text goes to a plain message box.
    host.ClearRecords();
    EXPECT_EQ(core->CheckAllDrawData(1), -1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxCaptions[0], u"RQD.DLL");
    ASSERT_EQ(host.alerts.size(), 1u); // the conversion error still goes to the alert
    EXPECT_EQ(host.alerts[0].text, u"ﾗﾀﾞｰ図変換異常\n\nSection : USER\nLineNo : 1\n");
    EXPECT_EQ(core->CheckAllDrawData(0), 0); // the empty system section passes

    EXPECT_TRUE(core->IsSystemLadType());

    // One line, from the preview copy; the current line of the store stays.
    ASSERT_EQ(core->SetUserLadder(), 0);
    ASSERT_EQ(core->SelectLine(0, false), 0);
    std::u16string text;
    EXPECT_EQ(core->Check1LineDrawData(1, 0, &text, 100), 0);
    EXPECT_EQ(core->Check1LineDrawData(1, 2, &text, 100), -1);
    EXPECT_EQ(text, u"描画できない不正なｺｰﾄﾞです。\n\nSection : USER\nLineNo : 2\n");
    EXPECT_EQ(core->Check1LineDrawData(1, 1, &text, 7), -1);
    EXPECT_EQ(text, u"ﾗﾀﾞｰ図変換");
    EXPECT_EQ(core->Check1LineDrawData(1, 9, &text, 100), -1); // no such line
    EXPECT_EQ(text, u"見つかりません\n\nSection : USER\nLineNo : 9\n");
    EXPECT_EQ(core->GetCurrentLineNo(), 0);
    EXPECT_EQ(core->Check1LineDrawData(0, 0, nullptr), -1); // the system section is empty
    EXPECT_TRUE(core->IsSystemLadType());
    EXPECT_EQ(host.boxes.size(), 1u); // the one-line check shows nothing
    EXPECT_EQ(host.alerts.size(), 1u);
}

} // namespace
