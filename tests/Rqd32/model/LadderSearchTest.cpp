// Searches of the core: values, the output of a relay, the relay search of the reference dialogs, the
// relay-use table and the dialog launchers.
#include <gtest/gtest.h>

#include "Rqd32/model/PartsTable.h"
#include "tests/Rqd32/model/CoreFixture.h"

namespace {

using fx::CoreTest;
using fx::K;
using fx::List;
using fx::M;
using fx::R;
using fx::W;

class Search : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        const List system = List().Str(10).Out(70100).Str(11).Out(70110);
        List user;
        user.Str(20).Out(70010);                      // 0
        user.Str(10).Add(kOpAdd, {M(0), K(5), M(2)}); // 1
        user.Str(10).Or(10).Out(70020);               // 2: relay 10 twice
        user.Str(13).Add(kOpPls, {R(70040)});         // 3: 70040 only as a PLS output
        user.Str(14).Add(kOpMov, {W(20), M(0)});      // 4: word relay 20
        user.Str(10).Add(kOpMov, {K(5), M(3)});       // 5
        user.Str(21).Out(70050);                      // 6
        Load(system, user);
    }
    int32_t Line() const { return core->GetCurrentLineNo(); }
    static uint32_t Bit(uint8_t op) {
        return PartsTable()[static_cast<std::size_t>(FindPartsRow(OpWordOf(op)))].partBit;
    }
};

TEST_F(Search, ValueSearchStepsByLine) {
    ASSERT_EQ(core->FindFirstValue(kKindRelay, 10, 0), 0);
    EXPECT_EQ(Line(), 1);
    EXPECT_EQ(core->Store().searchValue, 10);
    ASSERT_EQ(core->FindNextValue(), 0);
    EXPECT_EQ(Line(), 2); // a value twice in a line: the next line, not the second use
    ASSERT_EQ(core->FindNextValue(), 0);
    EXPECT_EQ(Line(), 5);
    EXPECT_EQ(core->Grid().Cell(0, 0).value[0], 10); // the found line is in the grid
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_EQ(core->FindNextValue(), -1);
    EXPECT_EQ(host.LastAlert(), u"次の検索項目はありません。");
    EXPECT_EQ(Line(), 5);
    ASSERT_EQ(core->FindBackValue(), 0);
    EXPECT_EQ(Line(), 2);
    ASSERT_EQ(core->FindBackValue(), 0);
    EXPECT_EQ(Line(), 1);
    EXPECT_EQ(core->FindBackValue(), -1);
    EXPECT_EQ(Line(), 1);

    // The search goes on in its own section.
    ASSERT_EQ(core->SetSystemLadder(), 0);
    ASSERT_EQ(core->FindNextValue(), 0);
    EXPECT_TRUE(core->IsUserLadType());
    EXPECT_EQ(Line(), 2);
    // Each found line is a jump.
    EXPECT_GE(core->JumpLog().Entries().size(), 5u);
}

TEST_F(Search, RegisterZeroAndConstants) {
    ASSERT_EQ(core->FindFirstValue(kKindRegister, 0, 0), 0);
    EXPECT_EQ(Line(), 1);
    ASSERT_EQ(core->FindNextValue(), 0);
    EXPECT_EQ(Line(), 4);
    ASSERT_EQ(core->FindBackValue(), 0);
    EXPECT_EQ(Line(), 1);
    ASSERT_EQ(core->FindFirstValue(kKindConstant, 5, 0), 0);
    EXPECT_EQ(Line(), 1);
    ASSERT_EQ(core->FindNextValue(), 0);
    EXPECT_EQ(Line(), 5);
    // A word relay is found by kind 3 and by kind 7, not as a relay.
    ASSERT_EQ(core->FindFirstValue(kKindWordRelay, 20, 0), 0);
    EXPECT_EQ(Line(), 4);
    ASSERT_EQ(core->FindFirstValue(7, 20, 0), 0);
    EXPECT_EQ(Line(), 0);
}

TEST_F(Search, ValueSearchFailures) {
    EXPECT_EQ(core->FindNextValue(), -1); // no search yet
    EXPECT_EQ(host.LastAlert(), u"次の検索項目はありません。");
    ASSERT_EQ(core->SelectLine(3, false), 0);
    EXPECT_EQ(core->FindFirstValue(kKindRelay, 12345, 0), -1);
    EXPECT_EQ(host.LastAlert(), u"指定された設定値は使用されていません。");
    EXPECT_EQ(core->Store().searchValue, -1);
    EXPECT_EQ(Line(), 3);

    // A negative value asks for kind and value.
    EXPECT_EQ(core->FindFirstValue(255, -1, 0), -1);
    EXPECT_EQ(core->FindFirstValue(255, -1, 4), -1);
    EXPECT_EQ(host.numberModes, (std::vector<int>{14, 4}));
    host.numbers.push_back(ScriptedLadderHost::Number{14, kKindRelay});
    ASSERT_EQ(core->FindFirstValue(255, -1, 0), 0);
    EXPECT_EQ(Line(), 4);
}

TEST_F(Search, OutputRelay) {
    ASSERT_EQ(core->SelectLine(2, false), 0);
    // A relay driven only by a PLS has no OUT line; the PLS line still counts for the later numbers.
    EXPECT_EQ(core->FindOutRelay(70040), -1);
    EXPECT_EQ(host.LastAlert(), u"指定されたﾘﾚｰNo.はOUT端子に使用されていません。");
    EXPECT_EQ(Line(), 2);
    EXPECT_EQ(core->FindOutRelay(70050), 6);
    EXPECT_EQ(Line(), 6);
    EXPECT_EQ(core->FindOutRelay(0), -1);

    // In the other section: the switch follows the access level.
    host.accessLevel = -1;
    host.ClearRecords();
    EXPECT_EQ(core->FindOutRelay(70110), -2);
    EXPECT_EQ(host.LastAlert(), u"ｼｽﾃﾑﾗﾀﾞｰへのｱｸｾｽ権がありません。\n");
    EXPECT_TRUE(core->IsUserLadType());
    EXPECT_EQ(Line(), 6);
    host.accessLevel = 1;
    EXPECT_EQ(core->FindOutRelay(70110), 1);
    EXPECT_TRUE(core->IsSystemLadType());
    ASSERT_EQ(core->SetUserLadder(), 0);

    EXPECT_EQ(core->FindOutRelay(-1), -1);
    EXPECT_EQ(host.numberModes, std::vector<int>{4});
    EXPECT_EQ(host.numberPrompts, std::vector<std::u16string>{u"RELAY?"});
    host.numbers.push_back(ScriptedLadderHost::Number{70010, kKindRelay});
    EXPECT_EQ(core->FindOutRelay(-1), 0);
}

TEST_F(Search, RelaySearchOfTheDialogsRunsToTheEnd) {
    ASSERT_EQ(core->SelectLine(6, false), 0);
    const LadderSectionHead head = core->Store().sections[1].head;
    const uint32_t contacts = Bit(kOpStr) | Bit(kOpOr);

    // By instruction: every accepted use, the same line again for a second use.
    EXPECT_EQ(core->GetFindFirstRelayLineNo(7, 10, contacts, 1), 1);
    EXPECT_EQ(core->GetFoundWord(), kOpStr);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), 2);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), 2);
    EXPECT_EQ(core->GetFoundWord(), kOpOr);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), 5); // although the current line is the last one
    EXPECT_EQ(core->GetFindNextRelayLineNo(), -1);

    // By line.
    EXPECT_EQ(core->GetFindFirstRelayLineNo(7, 10, contacts, 0), 1);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), 2);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), 5);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), -1);

    // The filter: the parts whose bits share one with the mask.
    EXPECT_EQ(core->GetFindFirstRelayLineNo(kKindRegister, 0, Bit(kOpMov), 1), 4);
    EXPECT_EQ(core->GetFoundWord(), kOpMov);
    EXPECT_EQ(core->GetFindFirstRelayLineNo(kKindRegister, 0, Bit(kOpAdd), 1), 1);
    EXPECT_EQ(core->GetFindNextRelayLineNo(), -1);
    EXPECT_EQ(core->GetFindFirstRelayLineNo(7, 10, Bit(kOpAdd), 0), -1);
    EXPECT_EQ(core->GetFindFirstRelayLineNo(7, 20, Bit(kOpMov), 1), 4);
    EXPECT_EQ(core->GetFindFirstRelayLineNo(7, 20, contacts, 1), 0);
    EXPECT_EQ(core->GetFindFirstRelayLineNo(kKindRelay, 20, Bit(kOpMov), 1), -1);

    // The current line and the probe stay.
    const LadderSectionHead after = core->Store().sections[1].head;
    EXPECT_EQ(after.currentLine, head.currentLine);
    EXPECT_EQ(after.currentFirst, head.currentFirst);
    EXPECT_EQ(after.probeFirst, head.probeFirst);
    EXPECT_EQ(after.probeLine, head.probeLine);
}

TEST_F(Search, UseTable) {
    ASSERT_EQ(core->UpdateRelayNoUseingTable(7, true), 0);
    uint16_t bits = 0;
    EXPECT_TRUE(core->IsRelayNoUsed(10, &bits));
    EXPECT_EQ(bits, 3);
    EXPECT_TRUE(core->IsRelayNoUsed(11, &bits));
    EXPECT_EQ(bits, 2);
    EXPECT_TRUE(core->IsRelayNoUsed(20, &bits)); // as a word relay only
    EXPECT_EQ(bits, 1);
    EXPECT_TRUE(core->IsRelayNoUsed(21));
    EXPECT_FALSE(core->IsRelayNoUsed(12));
    EXPECT_FALSE(core->IsRegisterNoUsed(0)); // relays only
    EXPECT_TRUE(core->IsUserLadType());      // the walk over both sections leaves the store as it was

    ASSERT_EQ(core->UpdateRelayNoUseingTable(0, false), 0);
    EXPECT_TRUE(core->IsRegisterNoUsed(0, &bits));
    EXPECT_EQ(bits, 1);
    EXPECT_TRUE(core->IsRegisterNoUsed(3));
    EXPECT_FALSE(core->IsRelayNoUsed(10));
    ASSERT_EQ(core->UpdateRelayNoUseingTable(1, false), 0);
    EXPECT_EQ(core->RelayUse().count(u"5"), 1u);

    // After deleting the last line its relays are gone from the table.
    ASSERT_EQ(core->SelectLine(6, false), 0);
    ASSERT_EQ(core->DelLine(), 0);
    ASSERT_EQ(core->UpdateRelayNoUseingTable(7, false), 0);
    EXPECT_FALSE(core->IsRelayNoUsed(21));
    EXPECT_FALSE(core->IsRelayNoUsed(70050));
    EXPECT_TRUE(core->IsRelayNoUsed(70010));
}

TEST(OperandText, Forms) {
    EXPECT_EQ(FormatOperandText(kKindRegister, 5), u"M005");
    EXPECT_EQ(FormatOperandText(kKindConstant, 65535), u"65535");
    EXPECT_EQ(FormatOperandText(kKindRelay, 10), u"#00010");
    EXPECT_EQ(FormatOperandText(kKindWordRelay, 70010), u"W#70010");
    EXPECT_EQ(FormatOperandText(9, 1), u"?????");
}

TEST_F(Search, DialogLaunchers) {
    EXPECT_EQ(core->DisplayRelayUseLineList(-1), 0); // not confirmed: no dialog
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(host.numberModes, std::vector<int>{14});
    host.numbers.push_back(ScriptedLadderHost::Number{30, kKindRegister});
    core->DisplayRelayUseLineList(-1);
    core->DisplayRelayUseLineList(15);
    core->DisplayRelayList();
    core->DisplayRegisterList();
    core->DisplayRegisterNameList(-1);
    core->ShowNameList(0, 5); // no such list
    core->ShowMessageInfo();
    ASSERT_EQ(host.dialogs.size(), 6u);
    EXPECT_EQ(host.dialogs[0].dialog, LadderDialog::RelayLineList);
    EXPECT_EQ(host.dialogs[0].kind, 0);
    EXPECT_EQ(host.dialogs[0].number, 30);
    EXPECT_EQ(host.dialogs[1].kind, 7);
    EXPECT_EQ(host.dialogs[1].number, 15);
    EXPECT_EQ(host.dialogs[2].dialog, LadderDialog::ReferenceList);
    EXPECT_EQ(host.dialogs[2].kind, 2);
    EXPECT_EQ(host.dialogs[3].kind, 0);
    EXPECT_EQ(host.dialogs[4].dialog, LadderDialog::NameList);
    EXPECT_EQ(host.dialogs[4].show, -1);
    EXPECT_EQ(host.dialogs[5].dialog, LadderDialog::MessageInfo);

    const LadderCell cell = core->Grid().Cell(0, 0);
    core->ShowRelayNameInput(cell);
    EXPECT_EQ(host.dialogs.back().cell, &cell);
    core->SetDlgRelayName(u"NAME");
    EXPECT_EQ(host.dialogNames, std::vector<std::u16string>{u"NAME"});
    core->CloseAllDialogs();
    EXPECT_EQ(host.dialogCloses, 1);
}

} // namespace
