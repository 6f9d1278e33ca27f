// The confirmation dialog's keys and clicks, the alert's modes and REMOTE check, and the assist dialog,
// as windows under Wine. Keys are posted and run through the program's own pump, so that the
// pre-translate walk sees them as it sees the operator's.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/input/CInputConfirm.h"
#include "VpxMain/link/PendantKeys.h"
#include "tests/VpxMain/link/StillModeSwitch.h"
#include "tests/VpxMain/link/TestProgramLink.h"
#include "VpxMain/messagearea/CAlertDlg.h"
#include "VpxMain/messagearea/CAssistDlg.h"
#include "VpxMain/messagearea/CUserDialog.h"
#include "VpxMain/messagearea/portable/UserDialogRules.h"
#include "VpxMain/res/InputResource.h"
#include "VpxMain/res/MessageResource.h"
#include "classlib/CWinApp.h"
#include "shared/PostedItems.h"
#include "tests/support/MessagePump.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the thread's messages through the program's pump for a while.

// A key as the keyboard delivers it: lParam bit 30 set for an auto-repeated press and for a release.
void PostKey(HWND to, UINT message, WPARAM key, bool repeated = false) {
    LPARAM flags = 1;
    if (message == WM_KEYUP) flags |= (1 << 30) | (1u << 31);
    if (repeated) flags |= 1 << 30;
    ::PostMessageW(to, message, key, flags);
}

// The window that receives the dialog's answers.
class Owner : public CWnd {
public:
    std::vector<uint16_t> answers; // end codes
    std::vector<std::pair<UINT, LPARAM>> others;
    using CWnd::Create;
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) {
            if (auto result = PostedItems<InputResult>::Take(wParam)) answers.push_back(result->endCode);
            return 0;
        }
        if (message >= WM_APP || message == WM_KEYDOWN || message == WM_KEYUP)
            others.emplace_back(message, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

class ConfirmKeys : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Create());
        dialog.SetOwner(owner.m_hWnd);
        ASSERT_TRUE(dialog.Create(IDD_INPUT_CONFIRM, &owner));
        dialog.SetItemString(1, L"Overwrite?");
        dialog.SetItemString(10, L"YES");
        dialog.SetItemString(11, L"NO");
        dialog.RecalcLayout(SW_SHOW);
        yes = ::GetDlgItem(dialog.m_hWnd, IDC_CONFIRM_BUTTON1);
        no = ::GetDlgItem(dialog.m_hWnd, IDC_CONFIRM_BUTTON2);
        ::SetFocus(yes);
        PumpPreTranslated();
    }
    void TearDown() override {
        dialog.DestroyWindow();
        owner.DestroyWindow();
    }
    Owner owner;
    CInputConfirm dialog;
    HWND yes = nullptr;
    HWND no = nullptr;
};

TEST_F(ConfirmKeys, HeldEnterAnswersOnceOnItsRelease) {
    PostKey(yes, WM_KEYDOWN, VK_RETURN);
    for (int i = 0; i < 5; ++i) PostKey(yes, WM_KEYDOWN, VK_RETURN, true);
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty()) << "a press answers nothing";
    PostKey(yes, WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    EXPECT_EQ(owner.answers, std::vector<uint16_t>{0});
    // Esc on the other button: code 1; Enter released on NO: code 2.
    ::SetFocus(no);
    PumpPreTranslated();
    ASSERT_EQ(::GetFocus(), no);
    PostKey(no, WM_KEYDOWN, VK_RETURN);
    PostKey(no, WM_KEYUP, VK_RETURN);
    PumpPreTranslated(); // the owner reads the dialog's one answer block
    PostKey(no, WM_KEYDOWN, VK_ESCAPE);
    PostKey(no, WM_KEYUP, VK_ESCAPE);
    PumpPreTranslated();
    EXPECT_EQ(owner.answers, (std::vector<uint16_t>{0, 2, 1}));
    EXPECT_TRUE(dialog.IsWindow()) << "the owner ends the input, not the keys";
}

TEST_F(ConfirmKeys, AReleaseWithoutItsPressAndASecondClickAnswerNothing) {
    PostKey(yes, WM_KEYUP, VK_RETURN); // pressed before the dialog was there
    PostKey(yes, WM_KEYUP, VK_ESCAPE);
    PostKey(yes, WM_KEYUP, VK_SPACE);
    PumpPreTranslated();
    EXPECT_TRUE(owner.answers.empty());
    ::SendMessageW(yes, BM_CLICK, 0, 0);
    ::SendMessageW(no, BM_CLICK, 0, 0);
    PumpPreTranslated();
    EXPECT_EQ(owner.answers, std::vector<uint16_t>{0}) << "one answer per press";
    HWND focused = ::GetFocus();
    // The owner's keys are passed on, and arrows go nowhere.
    PostKey(yes, WM_KEYDOWN, 0x9C);
    PostKey(yes, WM_KEYDOWN, VK_DOWN);
    PumpPreTranslated();
    ASSERT_EQ(owner.others.size(), 1u);
    EXPECT_EQ(owner.others[0].first, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(::GetFocus(), focused);
}

// Runs an alert modally; `drive` works it from inside its loop and the fallback button ends it if the
// drive did not.
INT_PTR RunAlert(CAlertDlg& alert, const std::function<void(HWND)>& drive, INT_PTR fallback = 999) {
    AfxAnswerNextModal(AfxModalKey(IDD_INPUT_CONFIRM), fallback, drive);
    return alert.DoModal();
}

struct KeyState {
    CTestProgramLink link;
    KeyState() { ResetKeyState(); }
    ~KeyState() {
        SetPendantKeyEntry(0x802F, 0);
        SetPendantKeyEntry(0x802D, 0);
        link.Link().ClearModeSwitchMask();
        EndKeyState();
    }
};

TEST(Alert, ModeFourShowsTheLineNumberOrStars) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    StillModeSwitch modeSwitch;
    for (auto [value, expected] : {std::pair{0, L"Line: **"}, std::pair{15, L"Line: 15"}}) {
        CAlertDlg alert(&owner, modeSwitch);
        alert.SetType(4);
        alert.SetMessageId(IDS_ALERT_OK);
        alert.SetValue(value);
        std::wstring line;
        bool firstHidden = false;
        INT_PTR result = RunAlert(alert, [&](HWND dlg) {
            line = static_cast<CInputStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_CONFIRM_LINE2)))
                       ->GetText()
                       .GetString();
            firstHidden = !::IsWindowVisible(::GetDlgItem(dlg, IDC_CONFIRM_BUTTON1));
            PostKey(::GetDlgItem(dlg, IDC_CONFIRM_BUTTON2), WM_KEYDOWN, VK_RETURN);
            PostKey(::GetDlgItem(dlg, IDC_CONFIRM_BUTTON2), WM_KEYUP, VK_RETURN);
            PumpPreTranslated();
        });
        EXPECT_EQ(line, expected);
        EXPECT_TRUE(firstHidden);
        EXPECT_EQ(result, IDCANCEL) << "Enter on the OK button of mode 4 (the second button)";
    }
    owner.DestroyWindow();
}

TEST(Alert, RemoteCheckOffersOnlyCloseUntilTheSwitchIsAtRemote) {
    KeyState keys;
    SetPendantKeyEntry(0x802D, 0x8000); // teach
    Owner owner;
    ASSERT_TRUE(owner.Create());
    CAlertDlg alert(&owner, keys.link.Link());
    alert.SetType(0x13);
    alert.SetMessageId(IDS_DISCONNECT_QUESTION);
    std::wstring lineAtTeach, closeCaption, yesCaption;
    bool yesShownAtTeach = true, yesShownAtRemote = false;
    DWORD shownAfter = 0;
    INT_PTR result = RunAlert(alert, [&](HWND dlg) {
        HWND yes = ::GetDlgItem(dlg, IDC_CONFIRM_BUTTON1);
        auto line2 =
            static_cast<CInputStatic*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, IDC_CONFIRM_LINE2)));
        lineAtTeach = line2->GetText().GetString();
        yesShownAtTeach = ::IsWindowVisible(yes);
        closeCaption = TextOf(::GetDlgItem(dlg, IDC_CONFIRM_BUTTON2));
        SetPendantKeyEntry(0x802D, 0);
        SetPendantKeyEntry(0x802F, 0x8000); // REMOTE
        DWORD start = GetTickCount();
        PumpPreTranslatedUntil([&] { return ::IsWindowVisible(yes) != FALSE; });
        shownAfter = GetTickCount() - start;
        yesShownAtRemote = ::IsWindowVisible(yes);
        yesCaption = TextOf(yes);
        ::SendMessageW(yes, BM_CLICK, 0, 0);
        PumpPreTranslated();
    });
    EXPECT_EQ(lineAtTeach, L"Please change to REMOTE mode to disconnect.");
    EXPECT_FALSE(yesShownAtTeach);
    EXPECT_EQ(closeCaption, L"Close");
    EXPECT_TRUE(yesShownAtRemote) << "after " << shownAfter << " ms";
    std::printf("the mode's 70 ms check showed YES %lu ms after the switch\n", shownAfter);
    EXPECT_EQ(yesCaption, L"YES");
    EXPECT_EQ(result, IDOK);
    owner.DestroyWindow();
}

TEST(Alert, EscapeCancelsAndAControllerErrorEndsWithOneHundred) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    struct Case {
        const char* name;
        std::function<void(HWND)> drive;
        INT_PTR expected;
    } cases[] = {
        {"Esc released",
         [](HWND dlg) {
             PostKey(dlg, WM_KEYDOWN, VK_ESCAPE);
             PostKey(dlg, WM_KEYUP, VK_ESCAPE);
             PumpPreTranslated();
         },
         IDCANCEL},
        {"controller error",
         [](HWND dlg) {
             ::PostMessageW(dlg, WM_PP_ERROR_DIALOG, 2, 0);
             PumpPreTranslated();
         },
         100},
        {"new controller request",
         [](HWND dlg) {
             ::PostMessageW(dlg, WM_PP_CLOSE_DIALOG, 2, 0);
             PumpPreTranslated();
         },
         101},
        {"OK of mode 1",
         [](HWND dlg) { ::SendMessageW(::GetDlgItem(dlg, IDC_CONFIRM_BUTTON1), BM_CLICK, 0, 0); }, IDOK},
    };
    for (Case& c : cases) {
        StillModeSwitch modeSwitch;
        CAlertDlg alert(&owner, modeSwitch);
        alert.SetType(1);
        EXPECT_EQ(RunAlert(alert, c.drive), c.expected) << c.name;
        EXPECT_EQ(modeSwitch.holds, 0) << c.name << ": only the alert that asks for REMOTE holds the switch";
    }
    owner.DestroyWindow();
}

TEST(Alert, ModeZeroReportsItsButtonsToTheOwnerAndStaysOpen) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    StillModeSwitch modeSwitch;
    CAlertDlg alert(&owner, modeSwitch);
    alert.SetOwner(owner.m_hWnd);
    alert.SetRequestValue(7);
    ASSERT_TRUE(alert.Create(IDD_INPUT_CONFIRM, &owner));
    alert.SetItemString(10, L"OK");
    alert.SetItemString(11, L"Cancel");
    alert.RecalcLayout(SW_SHOW);
    ::SendMessageW(::GetDlgItem(alert.m_hWnd, IDC_CONFIRM_BUTTON1), BM_CLICK, 0, 0);
    PostKey(alert.m_hWnd, WM_KEYUP, VK_ESCAPE);
    PumpPreTranslated();
    std::vector<LPARAM> buttons;
    for (auto [message, lParam] : owner.others)
        if (message == WM_PP_ALERT_CLOSED) buttons.push_back(lParam);
    EXPECT_EQ(buttons, (std::vector<LPARAM>{2109, 2110}));
    EXPECT_TRUE(alert.IsWindow());
    alert.DestroyWindow();
    owner.DestroyWindow();
}

TEST(Assist, ArrowsMoveBetweenItsTwoButtonsAndDisconnectIsTheResult) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    CAssistDlg assist(&owner);
    std::wstring text;
    std::vector<int> focus;
    AfxAnswerNextModal(AfxModalKey(IDD_ASSIST), 999, [&](HWND dlg) {
        text = TextOf(::GetDlgItem(dlg, IDC_ASSIST_TEXT));
        HWND cancel = ::GetDlgItem(dlg, IDC_ASSIST_CANCEL);
        ::SetFocus(cancel);
        // Up on Cancel stays; Right moves to Disconnect; Left there stays; Up goes back.
        for (WPARAM key : {VK_UP, VK_RIGHT, VK_LEFT, VK_UP}) {
            PostKey(::GetFocus(), WM_KEYDOWN, key);
            PumpPreTranslated();
            focus.push_back(::GetDlgCtrlID(::GetFocus()));
        }
        PostKey(::GetFocus(), WM_KEYDOWN, VK_DOWN);
        PumpPreTranslated();
        ::SendMessageW(::GetFocus(), BM_CLICK, 0, 0);
        PumpPreTranslated();
    });
    EXPECT_EQ(assist.DoModal(), IDOK);
    EXPECT_EQ(assist.GetResult(), 1);
    EXPECT_EQ(text, L"Please choose the operation.");
    EXPECT_EQ(focus, (std::vector<int>{IDC_ASSIST_CANCEL, IDC_ASSIST_DISCONNECT, IDC_ASSIST_DISCONNECT,
                                       IDC_ASSIST_CANCEL}));

    CAssistDlg cancelled(&owner);
    AfxAnswerNextModal(AfxModalKey(IDD_ASSIST), 999, [](HWND dlg) {
        PostKey(dlg, WM_KEYUP, VK_ESCAPE);
        PumpPreTranslated();
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetResult(), 0);
    owner.DestroyWindow();
}

TEST(UserDialog, EmptyTextsStayHiddenAndClicksWaitForTheEnterRelease) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    CWinApp* app = AfxGetApp();
    CWnd* formerMain = app ? app->m_pMainWnd : nullptr;
    if (app) app->m_pMainWnd = &owner;
    // Texts 1 and 3 (text 2 empty), buttons 1 and 2.
    std::vector<uint8_t> block(kUserDialogRequestBytes, 0);
    block[0] = 3;
    block[4] = 2;
    auto put = [&](size_t at, const char* text) { std::copy(text, text + std::strlen(text), &block[at]); };
    block[22] = 0;     // row of text 1
    block[12 + 4] = 2; // column of text 3
    block[22 + 4] = 1; // row of text 3
    put(32, "FIRST");
    put(32 + 72, "THIRD LINE");
    block[216 + 2] = 10; // column of button 2
    block[226] = 3;      // rows of the buttons
    block[226 + 2] = 3;
    put(236, "YES");
    put(236 + 36, "NO");
    CUserDialog dialog(&owner);
    ASSERT_TRUE(dialog.CreateChild());
    HFONT font = static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT));
    dialog.SetFonts(font, L"MS Gothic");
    RECT before{};
    dialog.DrawItems(block.data(), block.size(), font);
    ::GetWindowRect(dialog.m_hWnd, &before);
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_USER_TEXT1)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_USER_TEXT1 + 1))) << "the empty text";
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(dialog.m_hWnd, IDC_USER_TEXT1 + 2)));
    // The same request without its third text: the empty text adds nothing to the size.
    std::vector<uint8_t> shorter = block;
    std::fill(&shorter[32 + 36], &shorter[32 + 36 + 36], 0);
    dialog.DestroyChild();
    ASSERT_TRUE(dialog.CreateChild());
    dialog.SetFonts(font, L"MS Gothic");
    dialog.DrawItems(shorter.data(), shorter.size(), font);
    RECT after{};
    ::GetWindowRect(dialog.m_hWnd, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);

    HWND yes = ::GetDlgItem(dialog.m_hWnd, IDC_USER_BUTTON1);
    HWND no = ::GetDlgItem(dialog.m_hWnd, IDC_USER_BUTTON1 + 1);
    // A click focuses its button first, as the mouse does.
    auto click = [](HWND button) {
        ::SetFocus(button);
        ::SendMessageW(button, BM_CLICK, 0, 0);
        PumpPreTranslated();
    };
    click(no);
    click(yes);
    ASSERT_EQ(owner.answers.size(), 1u) << "the second click answers nothing";
    EXPECT_EQ(dialog.GetResult().value, 2);
    // The release of Enter answers for the focused button and lets the buttons answer again.
    PostKey(yes, WM_KEYUP, VK_RETURN);
    PumpPreTranslated();
    EXPECT_EQ(owner.answers.size(), 2u);
    EXPECT_EQ(dialog.GetResult().value, 1);
    click(no);
    EXPECT_EQ(owner.answers.size(), 3u);
    EXPECT_EQ(dialog.GetResult().value, 2);
    dialog.DestroyChild();
    if (app) app->m_pMainWnd = formerMain;
    owner.DestroyWindow();
}

} // namespace
