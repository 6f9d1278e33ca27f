// The value edit, the numeric keypad and the bit pattern dialogs as windows under Wine. Keys are posted
// and run through the program's own pump; the keypad's injected keys are recorded and delivered to the
// focused window the same way.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/CInputBit16Dlg.h"
#include "VpxMain/input/CInputBitDlg.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/input/KeyInjector.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/CDC.h"
#include "tests/VpxMain/input/InputWindowTestSupport.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace input_test;
using Owner = TextAnswerOwner;

class ValueEntry : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Create());
        ::SetForegroundWindow(owner.m_hWnd);
        // Injected keys go to whichever window has the focus at that moment and wait in the queue
        // until the next pump. Both press and release are posted, because Enter and Escape act on
        // a release that follows their own press.
        SetKeyInjectionRecorder([this](UINT key) {
            injected.push_back(key);
            HWND focus = ::GetFocus();
            PostKey(focus, WM_KEYDOWN, key);
            PostKey(focus, WM_KEYUP, key);
        });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is removed before the fixture goes away. The
        // owner window is destroyed last, after the keypad and the edit that depend on it.
        SetKeyInjectionRecorder({});
        // Tests that open the entry without a keypad never create this window.
        if (keypad.m_hWnd) keypad.DestroyWindow();
        edit.Close();
        owner.DestroyWindow();
    }
    // An entry over a field with the keypad, as a general-area window opens one.
    void OpenEntry(int16_t dataType, uint32_t scale, double minimum, int limit, const wchar_t* value,
                   bool withKeypad = true) {
        // Tests call this repeatedly on the same edit, also while its dialog is merely hidden, so
        // each setting is given anew and the value follows once the rules are in place.
        edit.Open(INPUT_KIND_EDIT, &owner);
        ASSERT_TRUE(edit.m_hWnd);
        edit.SetDataType(dataType);
        edit.SetScale(scale);
        edit.SetMinValue(minimum);
        edit.SetRadix(RADIX_NONE);
        edit.LimitText(limit);
        edit.PlaceForLimit(CRect(100, 60, 140, 76), nullptr);
        edit.SetValueText(value);
        if (withKeypad) {
            // The keypad gets the same type, scale, limit and minimum as the edit, so the keys it
            // disables agree with those the edit's filter refuses.
            keypad.SetInputMode(dataType, 0, limit, scale, minimum);
            ASSERT_TRUE(keypad.CreateKeypad());
            keypad.PlaceWindow(0);
            keypad.ShowWindow(SW_SHOW);
        }
        // Focus is set after the keypad is shown, because the recorder delivers the keypad's keys
        // to the focused window.
        edit.FocusControl();
        PumpPreTranslated();
    }
    // BM_CLICK is sent, so the button's handler has run when the call returns; the keys it
    // injected are only posted and need the pump to reach the edit.
    void Click(int row) {
        ::SendMessageW(keypad.Button(row).m_hWnd, BM_CLICK, 0, 0);
        PumpPreTranslated();
    }
    HWND EditWindow() { return edit.Edit().m_hWnd; }

    // The keypad is built from the addresses of the owner and the edit, so both are declared
    // before it and outlive it.
    Owner owner;
    CInputEdit edit;
    CNumericKeypad keypad{&owner, &edit, &owner};
    std::vector<UINT> injected;
};

TEST_F(ValueEntry, KeypadDigitsAndEnterAnswerTheTypedNumber) {
    OpenEntry(6, 1, 0, 5, L" 42");
    EXPECT_EQ(TextOf(EditWindow()), L"42");
    // Minimum 0 rules out a minus and scale 1 a decimal point, so both buttons are disabled.
    EXPECT_FALSE(::IsWindowEnabled(keypad.Button(KeypadRow::kMinus).m_hWnd));
    EXPECT_FALSE(::IsWindowEnabled(keypad.Button(KeypadRow::kPoint).m_hWnd));
    RECT pad{};
    ::GetWindowRect(keypad.m_hWnd, &pad);
    EXPECT_EQ(pad.top, 311);
    EXPECT_EQ(pad.right - pad.left, 640);
    EXPECT_EQ(pad.bottom - pad.top, 170);

    // The digit rows follow each other, so kOne + 1 is the 2 and kOne + 2 the 3.
    for (int row : {KeypadRow::kOne, KeypadRow::kOne + 1, KeypadRow::kOne + 2, KeypadRow::kEnter}) Click(row);
    EXPECT_EQ(injected, (std::vector<UINT>{'1', '2', '3', VK_RETURN}));
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"123"); // the selected "42" was typed over
    EXPECT_EQ(owner.answers[0].code, 0);
}

// An empty confirmation still carries code 0; only the code tells it from a cancel, which answers
// 1.
TEST_F(ValueEntry, EnterOnAnEmptyEditWithAKeypadAnswersAnEmptyText) {
    OpenEntry(6, 1, 0, 5, L"");
    Click(KeypadRow::kEnter);
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"");
    EXPECT_EQ(owner.answers[0].code, 0);
}

// As a byte, -1 is FF and 11111111, so the value survives every switch. The binary form shows
// eight digits although the limit is 4.
TEST_F(ValueEntry, RadixButtonsConvertAByteAndEnterAnswersDecimal) {
    OpenEntry(2, 1, -128, 4, L"-1");
    Click(KeypadRow::kHex);
    EXPECT_EQ(TextOf(EditWindow()), L"FF");
    Click(KeypadRow::kBin);
    EXPECT_EQ(TextOf(EditWindow()), L"11111111");
    Click(KeypadRow::kDec);
    EXPECT_EQ(TextOf(EditWindow()), L"-1");
    // Enter is pressed while the edit shows "FF"; the owner must still receive the decimal "-1".
    Click(KeypadRow::kHex);
    Click(KeypadRow::kEnter);
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"-1");
}

TEST_F(ValueEntry, EscapeEmptiesThenCancelsAndOnlyAfterItsPress) {
    OpenEntry(6, 1, 0, 5, L"123", false);
    PostKey(EditWindow(), WM_KEYUP, VK_ESCAPE); // pressed before the entry had the focus
    PostKey(EditWindow(), WM_KEYUP, VK_RETURN); // the release of the Enter that confirmed the last entry
    PumpPreTranslated();
    EXPECT_EQ(TextOf(EditWindow()), L"123");
    EXPECT_TRUE(owner.answers.empty());

    // The first full Escape only empties an edit that holds text; the second finds it empty and
    // answers with code 1.
    Press(EditWindow(), VK_ESCAPE);
    EXPECT_EQ(TextOf(EditWindow()), L"");
    EXPECT_TRUE(owner.answers.empty());
    Press(EditWindow(), VK_ESCAPE);
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].code, 1);
}

TEST_F(ValueEntry, AnEnterPressedOnAnEarlierEntryNeverConfirmsTheNext) {
    // The controller ends the entry between Enter's press and its release; the next entry opens.
    OpenEntry(6, 1, 0, 5, L"11", false);
    // The press alone answers nothing; it arms the entry, and the release would confirm it.
    // Closing in between must discard that state.
    PostKey(EditWindow(), WM_KEYDOWN, VK_RETURN);
    PumpPreTranslated();
    edit.Close();
    OpenEntry(6, 1, 0, 5, L"22", false);
    // EditWindow() is asked again after reopening, because the earlier edit window is gone.
    PostKey(EditWindow(), WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty()) << "the earlier press confirmed the new entry";

    // The same with the dialog only hidden, not destroyed, between the entries.
    PostKey(EditWindow(), WM_KEYDOWN, VK_RETURN);
    PumpPreTranslated();
    // Hiding keeps the window and its state alive, so opening the entry again must itself forget
    // the armed Enter.
    edit.ShowWindow(SW_HIDE);
    OpenEntry(6, 1, 0, 5, L"33", false);
    PostKey(EditWindow(), WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty()) << "the earlier press confirmed the new entry";

    // A press on this entry answers it.
    Press(EditWindow(), VK_RETURN);
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"33");
}

TEST_F(ValueEntry, CancelInputAnswersAtOnceWhileTheKeypadsCancelFirstEmpties) {
    OpenEntry(6, 1, 0, 5, L"77");
    Click(KeypadRow::kCancel);
    EXPECT_EQ(TextOf(EditWindow()), L"");
    EXPECT_TRUE(owner.answers.empty());
    Press(EditWindow(), '5');
    EXPECT_EQ(TextOf(EditWindow()), L"5");
    // The edit holds "5" here, so Escape's two-step rule would only empty it; CancelInput has to
    // answer straight away.
    keypad.CancelInput();
    PumpPreTranslated();
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].code, 1);
}

TEST_F(ValueEntry, TypedKeysPassTheEntrysFilter) {
    OpenEntry(6, 100, 0, 8, L"");
    // 0xBE is the main keyboard's point key. At scale 100 the 5 would be a third decimal and is
    // dropped, as is the letter A.
    for (WPARAM key :
         {WPARAM('1'), WPARAM('2'), WPARAM(0xBE), WPARAM('3'), WPARAM('4'), WPARAM('5'), WPARAM('A')})
        Press(EditWindow(), key);
    EXPECT_EQ(TextOf(EditWindow()), L"12.34");
    Press(EditWindow(), VK_DOWN); // the keypad's Back space
    EXPECT_EQ(TextOf(EditWindow()), L"12.3");
}

TEST_F(ValueEntry, EditIsKeptInsideItsOwner) {
    edit.Open(INPUT_KIND_EDIT, &owner);
    edit.LimitText(10);
    // The field lies in the lower right corner and reaches down to 486, past the 480 limit, so the
    // edit has to be moved to fit.
    edit.PlaceForLimit(CRect(600, 470, 630, 486), nullptr);
    RECT rect{};
    ::GetWindowRect(edit.m_hWnd, &rect);
    EXPECT_LE(rect.right, 640);
    EXPECT_LE(rect.bottom, 480);
    EXPECT_GE(rect.left, 0);
    EXPECT_TRUE(::IsWindowVisible(edit.m_hWnd));
}

// Each test keeps its dialog on the stack and destroys its window itself, before TearDown destroys
// the owner.
class BitEntry : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create()); }
    void TearDown() override { owner.DestroyWindow(); }
    Owner owner;
};

TEST_F(BitEntry, EightBitsFollowTheTextAndAClickThenEnterAnswersThem) {
    CInputBitDlg dialog(&owner);
    ASSERT_TRUE(dialog.CreateUnder(&owner));
    CClientDC dc(&owner);
    dialog.LayoutBits(&dc, nullptr);
    // The underscore is skipped and not counted: nine characters set eight boxes, the first digit
    // going to box 0.
    EXPECT_EQ(dialog.SetBitText(L"1010_0101"), 8);
    std::wstring captions;
    for (int i = 0; i < 8; ++i) captions += TextOf(dialog.Box(i));
    EXPECT_EQ(captions, L"10100101");
    RECT b3{}, b4{};
    ::GetWindowRect(dialog.Box(3), &b3);
    ::GetWindowRect(dialog.Box(4), &b4);
    EXPECT_GT(b4.left, b3.right); // a gap between the nibbles

    ::SendMessageW(dialog.Box(0), BM_CLICK, 0, 0);
    PumpPreTranslated();
    // A click flips a box, so the pattern 10100101 becomes the 00100101 answered below.
    EXPECT_EQ(TextOf(dialog.Box(0)), L"0");
    PostKey(dialog.Box(0), WM_KEYUP, VK_RETURN); // a release without its press answers nothing
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty());
    PostKey(dialog.Box(0), WM_KEYDOWN, VK_RETURN);
    PostKey(dialog.Box(0), WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"00100101");
    EXPECT_EQ(owner.answers[0].code, 0);
    dialog.DestroyWindow();
}

TEST_F(BitEntry, SixteenBitsLieInTwoRowsAndAnswerTheFirstRowFirst) {
    CInputBit16Dlg dialog(&owner);
    ASSERT_TRUE(dialog.CreateUnder(&owner));
    CClientDC dc(&owner);
    dialog.LayoutBits(&dc, nullptr);
    // Only boxes 0 to 7 are set. Boxes 8 to 15 keep their initial 0, which gives the eight
    // trailing zeros of the answer.
    EXPECT_EQ(dialog.SetBitText(L"11110000"), 8); // a short text leaves the other boxes as they are
    RECT first{}, second{}, box1{};
    ::GetWindowRect(dialog.Box(0), &first);
    ::GetWindowRect(dialog.Box(1), &box1);
    ::GetWindowRect(dialog.Box(8), &second);
    // The rows may touch but not overlap: second.top can equal first.bottom.
    EXPECT_GT(second.top, first.bottom - 1);
    EXPECT_EQ(second.left - first.left, 2 * (box1.left - first.left)); // four cells further right
    PostKey(dialog.Box(0), WM_KEYDOWN, VK_RETURN);
    PostKey(dialog.Box(0), WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0].text, L"1111000000000000");
    // Answering does not close the dialog, so it still takes keys. Escape cancels at once here,
    // without first clearing the bits as the value edit clears its text.
    PostKey(dialog.Box(0), WM_KEYDOWN, VK_ESCAPE);
    PostKey(dialog.Box(0), WM_KEYUP, VK_ESCAPE);
    PumpPreTranslated();
    ASSERT_EQ(owner.answers.size(), 2u);
    EXPECT_EQ(owner.answers[1].code, 1);
    dialog.DestroyWindow();
}

} // namespace
