// Error reports, the alert, and the core's state and image header.
#include <gtest/gtest.h>

#include "Rqd32/model/LadderAlert.h"
#include "Rqd32/model/LadderErrorText.h"
#include "tests/Rqd32/model/CoreFixture.h"

namespace {

using fx::CoreTest;

// The cases fit two offsets that meet at 100: smaller codes add 4000, so 7 gives 4007, and codes
// from 100 up add 2900, so 155 gives 3055 and 1117 gives 4017. Codes 99 and 100 guard the
// boundary.
TEST(LadderErrorText, MessageIdRule) {
    const struct {
        int error, id;
    } cases[] = {{1, 4001}, {7, 4007}, {99, 4099}, {100, 3000}, {131, 3031}, {155, 3055}, {1117, 4017}};
    for (const auto& c : cases) EXPECT_EQ(LadderErrorMessageId(c.error), c.id) << c.error;
}

TEST(LadderErrorText, StringTable) {
    EXPECT_EQ(std::u16string(LadderStringTableText(3000)), u"正常終了");
    EXPECT_EQ(std::u16string(LadderStringTableText(3023)), u" ");
    EXPECT_EQ(std::u16string(LadderStringTableText(3066)), u"ﾘﾚｰ名称に' , '(ｶﾝﾏ)は使用できません。(%s)");
    EXPECT_EQ(std::u16string(LadderStringTableText(3058)),
              u"ﾌｧｲﾙは上書き禁止です。\nﾌｧｲﾙ属性を変更するか、別のﾌｧｲﾙを指定してください。");
    // The table has no gaps from 3000 to 3066, and the ids just outside give nullptr. Id 3023 is a
    // single space, so a blank text still differs from a missing one.
    for (int id = 3000; id <= 3066; ++id) EXPECT_NE(LadderStringTableText(id), nullptr) << id;
    EXPECT_EQ(LadderStringTableText(3067), nullptr);
    EXPECT_EQ(LadderStringTableText(2999), nullptr);
    // The core's messages: language ids 3500-3510 are the table entries 500-510; 3501 has none.
    EXPECT_EQ(std::u16string(CoreMessageJapaneseText(3503)), u"指定されたﾗｲﾝは存在しません。");
    EXPECT_EQ(std::u16string(CoreMessageJapaneseText(3510)), u"ﾗｲﾝのﾊﾞｯﾌｧ取り込みに失敗しました。");
    EXPECT_EQ(CoreMessageJapaneseText(3501), nullptr);
    EXPECT_EQ(CoreMessageJapaneseText(3511), nullptr);
}

// A section or line of -1 leaves that part out, while 0 is a real value and gets printed. With
// both left out only a newline follows the text; otherwise a blank line separates the text from
// the position.
TEST(LadderErrorText, PositionFormats) {
    const LadderTextSource texts = [](int id) -> std::u16string {
        return id == 1112 ? u"SYS" : id == 1113 ? u"USR" : u"";
    };
    EXPECT_EQ(FormatErrorPosition(u"T", -1, -1, texts), u"T\n");
    EXPECT_EQ(FormatErrorPosition(u"T", 0, -1, texts), u"T\n\nSection : SYS");
    EXPECT_EQ(FormatErrorPosition(u"T", 1, 0, texts), u"T\n\nSection : USR\nLineNo : 0\n");
    EXPECT_EQ(FormatErrorPosition(u"T", -1, 12, texts), u"T\n\nLineNo : 12\n");
    // Both coordinates are padded to two digits and parted by a tab.
    EXPECT_EQ(FormatCellPosition(3, 7), u"X:03\tY:07");
    // Text 3065 comes from the string table whatever the language says.
    EXPECT_EQ(ResourceMessageText(3065, 1, 2, texts),
              u"描画できない不正なｺｰﾄﾞです。\n\nSection : USR\nLineNo : 2\n");
}

TEST_F(CoreTest, ReportLadderErrorTextsAndPositions) {
    Load(Lines(2), Lines(6));
    // A position is stored first so that the -1 values checked below can only come from the
    // report, which overwrites both fields when its flags are 0.
    core->SetErrorPosition(1, 1);
    EXPECT_EQ(core->ReportLadderError(155, 0), -155);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(
        host.alerts[0].text,
        u"ﾗｲﾝ情報に変更がありますが更新されていません。\nﾗｲﾝ変更または、ﾗｲﾝ挿入をおこなってください。\n");
    EXPECT_EQ(host.alerts[0].style, 0);
    EXPECT_EQ(core->GetErrLadderType(), -1);
    EXPECT_EQ(core->GetErrLineNo(), -1);

    ASSERT_EQ(core->SelectLine(4, false), 0);
    host.texts[4017] = u"TOO LONG";
    EXPECT_EQ(core->ReportLadderError(1117, 3), -1117);
    EXPECT_EQ(host.LastAlert(), u"TOO LONG\n\nSection : USER\nLineNo : 4\n");
    EXPECT_EQ(core->GetErrLadderType(), 1);
    EXPECT_EQ(core->GetErrLineNo(), 4);

    // An id without text shows text 3001; flag 1 alone adds only the section.
    host.texts.erase(4017);
    core->ReportLadderError(1117, 1);
    EXPECT_EQ(host.LastAlert(), u"異常終了\n\nSection : USER");
    // The line of the previous report must not linger: 4 becomes -1 because this report named no
    // line.
    EXPECT_EQ(core->GetErrLineNo(), -1);

    // This call takes the code already negated and hands it back unchanged, whereas
    // ReportLadderError takes it positive and negates it. Section, line, X and Y come from the
    // arguments, and 131 selects text 3031.
    EXPECT_EQ(core->ReportCellError(-131, 1, 4, 9, 1), -131);
    EXPECT_EQ(host.LastAlert(), u"ﾌｫｰﾏｯﾄｴﾗｰ\n\nSection : USER\nLineNo : 4\nX:09\tY:01");
    EXPECT_EQ(core->GetErrLineNo(), 4);

    // A reset stores 0 in both fields, the values a new core starts with, and not the -1 that a
    // report writes for a part it leaves out.
    core->ResetErrorInfo();
    EXPECT_EQ(core->GetErrLadderType(), 0);
    EXPECT_EQ(core->GetErrLineNo(), 0);
}

TEST_F(CoreTest, AlertFocusNestingAndClosing) {
    EXPECT_EQ(core->ShowAlert(u"one", 0x31), 1);
    EXPECT_EQ(host.focusCalls, 1);

    // A second alert asked for while one is open is answered with Cancel at once and never shown.
    int nested = 0;
    // The callback runs while the outer alert is still open, which is the only way to reach the
    // nested case. The host ends up with two records, \"one\" and \"first\", since \"two\" is
    // refused before it gets there.
    host.duringAlert = [&] { nested = core->ShowAlert(u"two", 0); };
    EXPECT_EQ(core->ShowAlert(u"first", 0), 1);
    EXPECT_EQ(nested, kAlertButtonCancel);
    ASSERT_EQ(host.alerts.size(), 2u);
    EXPECT_EQ(host.alerts[1].text, u"first");
    EXPECT_FALSE(IsAlertOpen());

    // Closed from outside: Cancel, and the focus stays where it is.
    const int focus = host.focusCalls;
    host.duringAlert = [&] { core->CloseAllDialogs(); };
    EXPECT_EQ(core->ShowAlert(u"closed", 0x34), kAlertButtonCancel);
    EXPECT_EQ(host.focusCalls, focus);
    EXPECT_EQ(host.dialogCloses, 1);
    CloseAlert(); // nothing open: no effect
    // Neither the close from outside nor the one with nothing open may leave a Cancel behind for
    // the next alert: this one gets its normal answer and moves the focus again.
    EXPECT_EQ(core->ShowAlert(u"again", 0), 1);
    EXPECT_EQ(host.focusCalls, focus + 1);

    // Without a screen no question counts as agreed.
    CLadderCore alone;
    EXPECT_EQ(alone.ShowAlert(u"nobody", 0x31), kAlertButtonCancel);
}

TEST_F(CoreTest, StartState) {
    CLadderCore fresh;
    const LadderEditState& e = fresh.EditState();
    EXPECT_EQ(e.selectedPart, -1);
    EXPECT_EQ(e.insertSubState, 8);
    EXPECT_EQ(e.editMode, -1);
    EXPECT_EQ(e.cellWidth, 40);
    EXPECT_EQ(e.cellHeight, 32);
    EXPECT_EQ(e.errorSection, 0);
    EXPECT_EQ(e.errorLine, 0);
    EXPECT_TRUE(fresh.IsResetMode());
    EXPECT_FALSE(fresh.IsLoaded());
    EXPECT_EQ(fresh.ChangeFlags(), 0);
    // A new undo list already holds one entry, which is its top and its bottom at once, so both
    // queries below are true.
    EXPECT_EQ(fresh.UndoList().Count(), 1u);
    EXPECT_TRUE(fresh.IsUndoTop());
    EXPECT_TRUE(fresh.IsUndoBottom());
    EXPECT_EQ(fresh.GetClipBufCount(), 0);
    EXPECT_EQ(fresh.GetLadName(), u"");
    EXPECT_EQ(fresh.SetLadName(u"X"), -1); // no image
    EXPECT_EQ(fresh.GetUserMsg(0, 0), u"");
    EXPECT_FALSE(fresh.SetPictureDrawing(true));
    EXPECT_TRUE(fresh.SetPictureDrawing(false));
}

TEST_F(CoreTest, ChangeFlagsAndModes) {
    core->SetLineAltFlag();
    core->SetSystemAltFlag();
    core->SetCompileAltFlag();
    core->SetRelayNameAltFlag();
    EXPECT_EQ(core->ChangeFlags(), 0x2D);
    core->SetLineStored();
    // Storing the line swaps bit 0x01 for 0x02 and leaves the other three flags, 0x2C together,
    // alone. The four resets that follow must therefore clear 0x02 as well to reach 0.
    EXPECT_EQ(core->ChangeFlags(), 0x2E);
    core->ResetLadderAltFlag();
    core->ResetSystemAltFlag();
    core->ResetCompileAltFlag();
    core->ResetRelayNameAltFlag();
    EXPECT_EQ(core->ChangeFlags(), 0);

    const struct {
        int16_t mode;
        bool (CLadderCore::*query)() const;
    } modes[] = {{1, &CLadderCore::IsInsHorMode},         {2, &CLadderCore::IsInsVerMode},
                 {3, &CLadderCore::IsDelHorMode},         {4, &CLadderCore::IsDelVerMode},
                 {9, &CLadderCore::IsDelPartsMode},       {6, &CLadderCore::IsInputCharMode},
                 {7, &CLadderCore::IsInputRelayNameMode}, {-1, &CLadderCore::IsResetMode}};
    for (const auto& m : modes) {
        core->EditState().editMode = m.mode;
        // Each of the eight modes is put to all eight queries, so a query that also answers for a
        // neighbouring mode fails here, not only one that misses its own.
        for (const auto& other : modes)
            EXPECT_EQ((core.get()->*other.query)(), other.mode == m.mode) << m.mode;
    }

    // Part selection counts only in insert-part mode; GRP is the group start, not its end.
    core->EditState().selectedPart = 0x0C;
    core->EditState().editMode = kModeDeletePart;
    EXPECT_FALSE(core->IsPartsGRP());
    core->EditState().editMode = kModeInsertPart;
    EXPECT_TRUE(core->IsPartsGRP());
    core->EditState().selectedPart = 0x0D;
    EXPECT_FALSE(core->IsPartsGRP());
    core->EditState().selectedPart = 0x23;
    EXPECT_TRUE(core->IsPartsBMOV());
    EXPECT_FALSE(core->IsPartsCMP());
    // Only the sub-state changes; the selected part is still 0x23 in the copy taken afterwards.
    core->SetModeInsParts(0);
    LadderEditState copy;
    core->GetEditState(copy);
    EXPECT_EQ(copy.insertSubState, 0);
    EXPECT_EQ(copy.selectedPart, 0x23);
}

TEST_F(CoreTest, LadderNameInTheSystemCodePage) {
    Load(Lines(1), Lines(2));
    const std::u16string ascii32 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ASSERT_EQ(core->SetLadName(ascii32), 0);
    EXPECT_TRUE(core->IsSystemAltFlag());
    // The name field is 32 bytes at offset 4, and a name of 32 one-byte characters fills it with
    // no terminator. Readers must stop at the field's end, as the flags start at byte 36.
    EXPECT_EQ(std::memcmp(image.data() + 4, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 32), 0);
    EXPECT_EQ(image[36], 0); // the flags behind the name stay
    EXPECT_EQ(core->GetLadName(), ascii32);

    // A name of 33 characters is refused whole and the old one stays. The limit counts characters,
    // not bytes: the last case below has 32 characters needing 33 bytes, and it is accepted and
    // shortened.
    EXPECT_EQ(core->SetLadName(ascii32 + u"6"), -1);
    EXPECT_EQ(core->GetLadName(), ascii32);

    // Two-byte characters, half-width katakana in one byte, and a character without a form as a 0 byte.
    ASSERT_EQ(core->SetLadName(u"ﾗﾀﾞｰラダー"), 0);
    // Four half-width characters take one byte each and three full-width ones two each, 10 bytes
    // in all.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data() + 4), 10),
              std::string("\xD7\xC0\xDE\xB0\x83\x89\x83\x5F\x81\x5B"));
    EXPECT_EQ(image[4 + 10], 0);
    EXPECT_EQ(core->GetLadName(), u"ﾗﾀﾞｰラダー");
    // The call succeeds, yet reading stops at the 0 byte that stands for the euro sign, so CD is
    // lost to the reader.
    ASSERT_EQ(core->SetLadName(u"AB€CD"), 0);
    EXPECT_EQ(core->GetLadName(), u"AB");

    // 31 one-byte characters and a two-byte one: the two-byte character does not fit and is dropped whole.
    ASSERT_EQ(core->SetLadName(std::u16string(31, u'Z') + u"ラ"), 0);
    EXPECT_EQ(core->GetLadName(), std::u16string(31, u'Z'));
    EXPECT_EQ(image[4 + 31], 0);
}

TEST_F(CoreTest, FlagsAndSystemRegisters) {
    Load(Lines(1), Lines(2));
    EXPECT_FALSE(core->IsReadOnly());
    core->SetReadOnly();
    core->SetReadOnly();
    EXPECT_TRUE(core->IsReadOnly());
    EXPECT_FALSE(core->IsDestroy());
    // New bits are merged into the stored flags and the result is returned: 0x0001 from read-only
    // with 0x8000 gives 0x8001.
    EXPECT_EQ(core->SetImageFlags(0x8000), 0x8001);
    EXPECT_TRUE(core->IsDestroy());
    EXPECT_EQ(core->SetImageFlags(0), 0x8001); // no operation clears a flag

    // Registers are numbered from 1 and stored as 16-bit words, low byte first, with register n at
    // 48 + 2 * (n - 1). Register 80 is thus at 206.
    fx::PutU16(image, 48, 0x1234);
    fx::PutU16(image, 48 + 2 * 79, 0xFFFF);
    EXPECT_EQ(core->GetSystemRegister(1), 0x1234);
    // Values come back unsigned, so 0xFFFF reads as 65535 and cannot be mistaken for a negative
    // error code.
    EXPECT_EQ(core->GetSystemRegister(80), 0xFFFF);
    for (int32_t n : {0, 81, -5}) {
        host.ClearRecords();
        EXPECT_EQ(core->GetSystemRegister(n), -133) << n;
        EXPECT_EQ(host.LastAlert(), u"ﾃﾞｰﾀ範囲ｵｰﾊﾞｰ\n");
        EXPECT_EQ(core->SetSystemRegister(n, 1), -133);
    }
    // The refused writes above must not mark the system data as changed; only the successful one
    // below does.
    EXPECT_FALSE(core->IsSystemAltFlag());
    ASSERT_EQ(core->SetSystemRegister(2, 0xBEEF), 0);
    EXPECT_EQ(image[50], 0xEF);
    EXPECT_EQ(image[51], 0xBE);
    EXPECT_EQ(image[48], 0x34); // its neighbour stays
    EXPECT_TRUE(core->IsSystemAltFlag());
}

TEST_F(CoreTest, UserAlarmAndMessageSlots) {
    // A slot is 32 bytes, room for 15 two-byte characters and a terminator, so this text fills it
    // exactly.
    EXPECT_EQ(core->SetUserMsg(3, 1, u"123456789012345"), 0);
    EXPECT_TRUE(core->IsSystemAltFlag());
    EXPECT_EQ(core->GetUserMsg(3, 1), u"123456789012345");
    EXPECT_EQ(core->GetUserMsg(4, 1), u"");
    EXPECT_EQ(core->GetAlrmMsg(3, 1), u"");

    // Longer texts keep 15 characters and the terminator; the next slot is untouched.
    ASSERT_EQ(core->SetUserMsg(5, 0, u"next"), 0);
    ASSERT_EQ(core->SetUserMsg(4, 0, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 0);
    EXPECT_EQ(core->GetUserMsg(4, 0), u"ABCDEFGHIJKLMNO");
    EXPECT_EQ(core->GetUserMsg(5, 0), u"next");

    ASSERT_EQ(core->SetAlrmMsg(31, 1, u"ｱﾗｰﾑ"), 0);
    EXPECT_EQ(core->GetAlrmMsg(31, 1), u"ｱﾗｰﾑ");
    // The slot's place in the block: kind 0, language 1, number 31.
    const std::size_t at = 1036 + 12 + 31 * 32;
    // Each kind and language has a part of 1036 bytes, a 12-byte head and 32 slots of 32 bytes.
    // Slot 31 starts at 2040 and ends at 2072, where the message part begins. Characters are
    // stored low byte first.
    EXPECT_EQ(core->MessageBlock()[at] | core->MessageBlock()[at + 1] << 8, 0xFF71);
    // Slot 2 of the message part starts at 2072 + 12 + 2 * 32.
    ASSERT_EQ(core->SetUserMsg(2, 0, u"m"), 0);
    EXPECT_EQ(core->MessageBlock()[2072 + 12 + 64], 'm');

    // Numbers and languages outside the block are refused and read as empty.
    for (auto [number, language] : {std::pair{32, 0}, std::pair{-1, 0}, std::pair{0, 2}, std::pair{0, -1}}) {
        // Each pair lies one step outside the valid numbers 0 to 31 or languages 0 and 1. Only the
        // setters report the refusal; a getter's empty text looks the same as an unused slot.
        EXPECT_EQ(core->SetUserMsg(number, language, u"x"), -1);
        EXPECT_EQ(core->SetAlrmMsg(number, language, u"x"), -1);
        EXPECT_EQ(core->GetUserMsg(number, language), u"");
    }
}

} // namespace
