// The software keyboard as the hosting windows open it: made by the registered maker, shown modeless with
// the setup's text, answering the owner with WM_PP_INPUT_RESULT, gone after Close; or run modally until the
// owner closes it.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/CHostedKeyboard.h"
#include "VpxMain/input/CKBDLG.h"
#include "VpxMain/res/InputResource.h"
#include "shared/Foreground.h"
#include "shared/PostedItems.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

void Press(HWND to, WPARAM key) {
    ::PostMessageW(to, WM_KEYDOWN, key, 1);
    ::PostMessageW(to, WM_KEYUP, key, 1 | (1 << 30) | (1u << 31));
    PumpPreTranslated();
}

class Owner : public CWnd {
public:
    std::vector<std::pair<std::wstring, uint16_t>> answers;
    std::function<void()> onAnswer, onApp;
    using CWnd::Create;
    bool Create() {
        return CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_INPUT_RESULT) {
            auto result = PostedItems<InputResult>::Take(wParam);
            answers.emplace_back(result->text, result->endCode);
            if (onAnswer) onAnswer();
            return 0;
        }
        if (message == WM_APP && onApp) {
            onApp();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

TEST(HostedKeyboard, RegisteredKeyboardOpensAnswersTheOwnerAndCloses) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    ::SetForegroundWindow(owner.m_hWnd);
    CHostedKeyboard::Register();
    std::unique_ptr<IHostedKeyboard> made = MakeHostedKeyboard();
    SetHostedKeyboardMaker(nullptr);
    ASSERT_NE(made, nullptr);
    auto* keyboard = dynamic_cast<CHostedKeyboard*>(made.get());
    ASSERT_NE(keyboard, nullptr);

    HostedKeyboardSetup setup;
    setup.text = u"AB";
    setup.maxLength = 8;
    setup.notifyWindow = owner.m_hWnd;
    ASSERT_TRUE(keyboard->Open(&owner, setup));
    PumpPreTranslated();
    ASSERT_TRUE(keyboard->IsOpen());
    const HWND dialog = keyboard->Dialog()->m_hWnd;
    EXPECT_FALSE(keyboard->Dialog()->IsModal());
    EXPECT_EQ(keyboard->Dialog()->GetMaxLength(), 8);
    const HWND result = ::GetDlgItem(dialog, IDC_KBD_RESULT);
    EXPECT_EQ(TextOf(result), L"AB");

    Press(result, VK_RETURN);
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0], std::make_pair(std::wstring(L"AB"), uint16_t{0}));
    Press(result, VK_ESCAPE);
    Press(result, VK_ESCAPE);
    ASSERT_EQ(owner.answers.size(), 2u);
    EXPECT_EQ(owner.answers[1], std::make_pair(std::wstring(), uint16_t{1}));

    keyboard->Close();
    EXPECT_FALSE(keyboard->IsOpen());
    EXPECT_FALSE(::IsWindow(dialog));
    // Opening again after a close works, and a missing owner window is refused.
    ASSERT_TRUE(keyboard->Open(&owner, setup));
    EXPECT_TRUE(keyboard->IsOpen());
    made.reset();
    EXPECT_FALSE(::IsWindow(dialog));
    CHostedKeyboard orphan;
    CWnd none;
    EXPECT_FALSE(orphan.Open(&none, setup));
    owner.DestroyWindow();
    PumpPreTranslated();
}

TEST(HostedKeyboard, AModalRunAnswersTheOwnerAndEndsWhenTheOwnerClosesIt) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    ::SetForegroundWindow(owner.m_hWnd);
    CHostedKeyboard keyboard;
    HostedKeyboardSetup setup;
    setup.text = u"AB";
    setup.notifyWindow = owner.m_hWnd;
    // Inside the run: the dialog is modal and shows the text; Enter answers, and the owner closes it on the
    // answer as the hosting windows do.
    bool modal = false;
    std::wstring shown;
    owner.onApp = [&] {
        modal = keyboard.IsOpen() && keyboard.Dialog()->IsModal();
        if (!modal) return;
        const HWND result = ::GetDlgItem(keyboard.Dialog()->m_hWnd, IDC_KBD_RESULT);
        shown = TextOf(result);
        ::PostMessageW(result, WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageW(result, WM_KEYUP, VK_RETURN, 1 | (1 << 30) | (1u << 31));
    };
    owner.onAnswer = [&] {
        keyboard.Close();
        EXPECT_FALSE(keyboard.IsOpen()); // a later answer of the ending run is not taken
    };
    ::PostMessageW(owner.m_hWnd, WM_APP, 0, 0);
    EXPECT_EQ(keyboard.RunModal(&owner, setup), IDCANCEL);
    EXPECT_TRUE(modal);
    EXPECT_EQ(shown, L"AB");
    ASSERT_EQ(owner.answers.size(), 1u);
    EXPECT_EQ(owner.answers[0], std::make_pair(std::wstring(L"AB"), uint16_t{0}));
    EXPECT_EQ(keyboard.Dialog(), nullptr);
    EXPECT_FALSE(keyboard.IsOpen());
    owner.DestroyWindow();
    PumpPreTranslated();
}

// A keyboard opened for a program in front, which waits in its send to us meanwhile, asks for the front once
// its run has shown it: Windows may otherwise open it inactive under the program, which keeps the physical
// keys. A keyboard of a slot's program does not.
TEST(HostedKeyboard, AModalRunThatIsToTakeTheFrontAsksForItOnceShown) {
    static std::vector<HWND> asked;
    const ForegroundCalls recording{[](HWND window) -> BOOL {
                                        asked.push_back(window);
                                        return TRUE;
                                    },
                                    nullptr, nullptr};
    for (const bool takeFront : {false, true}) {
        SCOPED_TRACE(takeFront ? "to take the front" : "not");
        Owner owner;
        ASSERT_TRUE(owner.Create());
        asked.clear();
        SetForegroundCallsForTest(&recording);
        CHostedKeyboard keyboard;
        HostedKeyboardSetup setup;
        setup.notifyWindow = owner.m_hWnd;
        setup.takeFront = takeFront;
        HWND dialog = nullptr;
        owner.onApp = [&] {
            if (!keyboard.IsOpen()) return;
            dialog = keyboard.Dialog()->m_hWnd;
            const HWND result = ::GetDlgItem(dialog, IDC_KBD_RESULT);
            ::PostMessageW(result, WM_KEYDOWN, VK_RETURN, 1);
            ::PostMessageW(result, WM_KEYUP, VK_RETURN, 1 | (1 << 30) | (1u << 31));
        };
        owner.onAnswer = [&] { keyboard.Close(); };
        ::PostMessageW(owner.m_hWnd, WM_APP, 0, 0);
        EXPECT_EQ(keyboard.RunModal(&owner, setup), IDCANCEL);
        SetForegroundCallsForTest(nullptr);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), dialog), takeFront ? 1 : 0);
        owner.DestroyWindow();
        PumpPreTranslated();
    }
}

} // namespace
