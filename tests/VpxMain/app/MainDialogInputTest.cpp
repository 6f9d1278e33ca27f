// The main dialog's input filter and key modes under Wine, with the real dialog, its layout window on
// fake screen components and the link on loopback: messages go through the class library's walk as
// the message pump sends them.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/app/CVpxMainDlg.h"
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/base/portable/ThreadHolds.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/res/resource.h"
#include "VpxMain/transfer/portable/RequestExchange.h"
#include "classlib/ModalHook.h"
#include "shared/PostedMessage.h"
#include "shared/VpxMainCommandLine.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/VpxMain/app/RemoteServerWindow.h"
#include "tests/VpxMain/hosted/WindowsHangRule.h"
#include "tests/VpxMain/layout/FakeLayoutComponents.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

CVpxMainApp g_app;

constexpr UINT kRunScript = WM_APP + 0x77;
constexpr wchar_t kStartupWarning[] = L"Orvandelkestryn";

class ScriptedDialog : public CVpxMainDlg {
public:
    ScriptedDialog() : CVpxMainDlg(g_app.Link().Views()) {}
    std::function<void(ScriptedDialog&)> script;
    BOOL OnInitDialog() override {
        BOOL result = CVpxMainDlg::OnInitDialog();
        PostMessage(kRunScript);
        return result;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kRunScript) {
            if (script) script(*this);
            PostMessage(WM_CLOSE);
            return 0;
        }
        return CVpxMainDlg::WindowProc(message, wParam, lParam);
    }
    // The message offered to the filter: true when it took it (consumed, or dispatched itself).
    bool Offer(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0) {
        MSG msg{window, message, wParam, lParam, 0, {}};
        return PreTranslateMessage(&msg) != FALSE;
    }
    bool Click(HWND window, int x, int y) {
        return Offer(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    bool Key(UINT message, WPARAM key) { return Offer(GetLayoutWindow()->m_hWnd, message, key, 0); }
};

// A launcher window on its own thread that logs the codes of the reports it gets.
class LauncherWindow {
public:
    LauncherWindow() {
        m_thread = std::thread([this] { Run(); });
        while (!m_hwnd.load()) Sleep(1);
    }
    ~LauncherWindow() {
        PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    HWND Handle() const { return m_hwnd; }
    std::vector<int32_t> EndCodes() {
        std::lock_guard lock(m_lock);
        return m_endCodes;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<LauncherWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_COPYDATA && self) {
            auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
            if (copy->dwData == VPX2LAUNCHER_END_CMD && copy->cbData == sizeof(ParentRequest)) {
                std::lock_guard lock(self->m_lock);
                self->m_endCodes.push_back(static_cast<const ParentRequest*>(copy->lpData)->request);
            }
            return TRUE;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(hwnd);
            PostQuitMessage(0);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    void Run() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"InputTestLauncher";
        RegisterClassW(&wc);
        HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Test Launcher", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_hwnd = hwnd;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    }

    std::atomic<HWND> m_hwnd{nullptr};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<int32_t> m_endCodes;
};

struct MainDialogInput : ::testing::Test {
    ScratchFolder folder;
    FakeLayoutComponents fakes;
    void SetUp() override {
        char controller[16] = "127.0.0.2", pendant[16] = "127.0.0.1";
        SetControllerAddress(controller);
        SetPendantAddress(pendant);
        g_app.m_settingsFolder = folder.Path().c_str();
        g_app.m_controllerName = L"INPUT";
        g_app.m_offline = 1;
        g_app.m_launcherWindow = 0;
        g_app.SetMessageLock(0);
        SetLayoutComponentFactory(&fakes);
        // No controller answers here: with the link known down its requests fail at once, so that the
        // dialog's start does not wait out a silent controller's tries.
        SetRequestLinkDown(1);
    }
    void TearDown() override {
        SetRequestLinkDown(0);
        SetLayoutComponentFactory(nullptr);
        g_app.m_pMainWnd = nullptr;
        g_app.SetMessageLock(0);
        for (int key : {0, 9, 0x98, 0x9D}) g_app.SetKeyHeld(key, 0);
        AfxClearModalAnswers();
    }
    void Run(ScriptedDialog& dialog) {
        g_app.m_pMainWnd = &dialog;
        dialog.DoModal();
        g_app.m_pMainWnd = nullptr;
    }
    static bool Shown(const wchar_t* caption) {
        INT_PTR unused = 0;
        return !AfxTakeModalAnswer(caption, &unused);
    }
};

TEST_F(MainDialogInput, DuringStartUpAClickOnTheScreenWarnsAndAClickOnTheStripWorks) {
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        ASSERT_EQ(d.IsStartingUp(), 1);
        HWND screen = d.GetLayoutWindow()->m_hWnd;
        AfxAnswerNextModal(kStartupWarning, IDOK);
        fakes.calls.clear();
        EXPECT_TRUE(d.Click(screen, 100, 100));
        EXPECT_TRUE(Shown(kStartupWarning));
        EXPECT_TRUE(fakes.calls.empty()) << "nothing reached the screen";
        // The strip is above y 56 of the dialog.
        AfxAnswerNextModal(kStartupWarning, IDOK);
        EXPECT_FALSE(d.Click(d.m_hWnd, 300, 20));
        EXPECT_FALSE(Shown(kStartupWarning));
        // The keys are held back too, silently.
        EXPECT_TRUE(d.Key(WM_KEYDOWN, VK_RETURN));

        // Once the start-up has ended a click passes, and with 0x800 it is relayed to the general area.
        d.EndStartUp();
        AfxAnswerNextModal(kStartupWarning, IDOK);
        EXPECT_FALSE(d.Click(screen, 100, 100));
        EXPECT_FALSE(Shown(kStartupWarning));
        d.SetStateFlag(kStateRelayClicks1, true);
        fakes.calls.clear();
        d.Click(screen, 100, 100);
        EXPECT_EQ(fakes.CallsOf("general.OnTouchDown").size(), 1u);
        d.SetStateFlag(kStateRelayClicks1, false);
    };
    Run(dialog);
}

TEST_F(MainDialogInput, KeysUnderTheLockAndTheKeyModesTheyLeadTo) {
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        d.EndStartUp();
        CLayoutMng* layout = d.GetLayoutWindow();
        layout->SetFocusArea(AREA_GENERAL);
        EXPECT_EQ(d.GetKeyMode(), 3) << "the general area's key mode";
        EXPECT_EQ(PendantKeyState().SelectedKeyMask(), 3);

        // A letter never reaches a window; Enter and the arrows are dispatched without the dialog
        // manager; Space passes to it.
        EXPECT_TRUE(d.Key(WM_KEYDOWN, 'A'));
        EXPECT_TRUE(d.Key(WM_KEYDOWN, VK_RETURN));
        EXPECT_FALSE(d.Key(WM_KEYDOWN, VK_SPACE));

        // Under the message lock a key is consumed and asks for the error dialog's focus.
        g_app.SetMessageLock(1);
        d.SelectKeyMode(0);
        EXPECT_EQ(d.GetKeyMode(), 7);
        EXPECT_EQ(PendantKeyState().SelectedKeyMask(), 7);
        EXPECT_TRUE(d.Key(WM_KEYDOWN, VK_RETURN));
        MSG posted;
        EXPECT_TRUE(PeekMessageW(&posted, layout->m_hWnd, WM_PP_LOCKED_INPUT, WM_PP_LOCKED_INPUT, PM_REMOVE));
        // 5 is taken even under the lock; the lock is never the state to go back to.
        d.SelectKeyMode(5);
        EXPECT_EQ(d.GetKeyMode(), 5);
        EXPECT_EQ(d.GetPreviousKeyMode(), 3);
        g_app.SetMessageLock(0);
        d.SelectKeyMode(kKeyModePrevious);
        EXPECT_EQ(d.GetKeyMode(), 3);
        // An external program in front freezes the state.
        d.SetStateFlag(kStateExternalApp, true);
        d.SelectKeyMode(0);
        EXPECT_EQ(d.GetKeyMode(), 3);
        d.SetStateFlag(kStateExternalApp, false);

        // Tab alone moves the focus on; held, it gives key mode 1.
        fakes.answers.activeMessages = 1;
        EXPECT_TRUE(d.Key(WM_KEYDOWN, VK_TAB));
        EXPECT_EQ(d.GetKeyMode(), 1);
        EXPECT_TRUE(d.Key(WM_KEYUP, VK_TAB));
        EXPECT_EQ(layout->GetCurrentArea(), AREA_MESSAGE);
        EXPECT_EQ(g_app.IsKeyHeld(9), 0);
        // With Shift held on release: the key pulse (right Shift, then Tab) instead.
        layout->SetFocusArea(AREA_GENERAL);
        d.Key(WM_KEYDOWN, VK_TAB);
        SetPendantKeyEntry(VK_LSHIFT, 0x8000);
        d.Key(WM_KEYUP, VK_TAB);
        SetPendantKeyEntry(VK_LSHIFT, 0);
        EXPECT_EQ(layout->GetCurrentArea(), AREA_GENERAL);
        uint8_t keys[8] = {};
        PendantKeyState().ApplyKeyAdjustments(keys);
        EXPECT_EQ(keys[4] & 0x40, 0x40) << "no key pulse";

        // 0x9D with Up released while held: a combination, not a menu toggle.
        int shown = layout->GetAreaState(AREA_MAIN_MENU);
        d.Key(WM_KEYDOWN, 0x9D);
        d.Key(WM_KEYUP, VK_UP);
        d.Key(WM_KEYUP, 0x9D);
        EXPECT_EQ(layout->GetAreaState(AREA_MAIN_MENU), shown);
        d.Key(WM_KEYDOWN, 0x9D);
        d.Key(WM_KEYUP, 0x9D);
        EXPECT_NE(layout->GetAreaState(AREA_MAIN_MENU), shown);

        // 0x9C: the press arms the 2 s timer, the release toggles the simple menu; with Shift it
        // registers (a heap record the layout window frees).
        d.Key(WM_KEYDOWN, 0x9C);
        EXPECT_EQ(d.IsHoldTimerArmed(), 1);
        d.Key(WM_KEYUP, 0x9C);
        EXPECT_EQ(d.IsHoldTimerArmed(), 0);
        int records = LiveLayoutHeapRecords();
        SetPendantKeyEntry(VK_LSHIFT, 0x8000);
        d.Key(WM_KEYUP, 0x9C);
        SetPendantKeyEntry(VK_LSHIFT, 0);
        EXPECT_EQ(LiveLayoutHeapRecords(), records + 1);
        MSG register_;
        ASSERT_TRUE(
            PeekMessageW(&register_, layout->m_hWnd, WM_PP_SIMPLE_MENU, WM_PP_SIMPLE_MENU, PM_REMOVE));
        DispatchMessageW(&register_);
        EXPECT_EQ(LiveLayoutHeapRecords(), records);

        // Leaving busy mode drops what was pressed meanwhile.
        d.SetBusy(1);
        EXPECT_EQ(d.GetStateFlags() & kStateBusy, kStateBusy);
        EXPECT_TRUE(d.Key(WM_KEYDOWN, VK_RETURN));
        d.PostMessage(WM_KEYDOWN, 'A');
        d.PostMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 100));
        d.SetBusy(0);
        MSG left;
        EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
        EXPECT_FALSE(PeekMessageW(&left, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
        EXPECT_EQ(d.GetStateFlags() & kStateBusy, 0u);
    };
    Run(dialog);
}

// A hosting window in the layout window with a docked program's window given to it (no process: nothing to
// end), its focus guarded as after a docking.
class DockedProgramHost : public CMultiApp {
public:
    DockedProgramHost() : CMultiApp(nullptr) {}
    void Dock(HWND program) {
        m_programWnd = program;
        m_docked = 1;
        GuardFocus();
    }
};

// A modeless dialog of the pendant's own with an edit box, which the dialog manager gives the focus.
HWND OpenEditDialog(HWND owner) {
    alignas(4) WORD words[64] = {};
    auto* dialog = reinterpret_cast<DLGTEMPLATE*>(words);
    dialog->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME;
    dialog->cdit = 1;
    dialog->cx = 100;
    dialog->cy = 40;
    WORD* at = words + sizeof(DLGTEMPLATE) / sizeof(WORD) + 3; // no menu, the dialog class, no title
    at += (reinterpret_cast<uintptr_t>(at) & 2) ? 1 : 0;
    auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(at);
    item->style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT;
    item->x = 4;
    item->y = 4;
    item->cx = 80;
    item->cy = 12;
    item->id = 100;
    at += sizeof(DLGITEMTEMPLATE) / sizeof(WORD);
    *at++ = 0xFFFF;
    *at++ = 0x0081; // an edit box; no title, no creation data
    return ::CreateDialogIndirectParamW(
        nullptr, dialog, owner,
        [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
}

// A tap, a double tap, an activation, the key sheet and a dialog of the pendant's own may move the focus out
// of a docked program, which on Windows waits on its thread. One that Windows counts as hung keeps the focus,
// stays docked and is ended by nobody, also right after a hold of the screen thread, when the verdict may be
// our own doing; the check waits at most its short bound (here it sends nothing at all), the dialog opens all
// the same, and the pendant goes on reading input. One that answers lets the focus go.
TEST_F(MainDialogInput, ATapOrAnActivationLeavesTheFocusInADockedProgramThatWindowsCountsHung) {
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        d.EndStartUp();
        CLayoutMng* layout = d.GetLayoutWindow();
        HWND opened = nullptr;
        const auto openDialog = [&] { opened = OpenEditDialog(d.m_hWnd); };
        const struct {
            const char* name;
            bool hung;
            std::function<void()> move;
            bool justHeld = false; // the screen thread was held a moment ago
        } cases[] = {
            {"a tap", true, [&] { d.Click(layout->m_hWnd, 100, 100); }},
            // A handler of ours that moves the focus after the tap meets the focus guard.
            {"a tap, then a focus move", true,
             [&] {
                 d.Click(layout->m_hWnd, 100, 100);
                 ::SetFocus(layout->m_hWnd);
             }},
            {"a double tap", true,
             [&] { d.Offer(layout->m_hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(100, 100)); }},
            {"an activation", true, [&] { d.SendMessage(WM_ACTIVATE, WA_CLICKACTIVE, 0); }},
            {"the key sheet", true, [&] { d.ShowKeySheet(SW_SHOW); }},
            {"a tap, answering", false, [&] { d.Click(layout->m_hWnd, 100, 100); }},
            {"the key sheet, answering", false, [&] { d.ShowKeySheet(SW_SHOW); }},
            {"a dialog of its own, just after a hold", true, openDialog, true},
            {"a focus move of its own, just after a hold", true, [&] { ::SetFocus(layout->m_hWnd); }, true},
            {"a dialog of its own, answering, just after a hold", false, openDialog, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            DockedProgramHost host;
            ASSERT_EQ(host.CreateAppWindow(layout, L"MultiApp"), 0);
            host.ShowWindow(SW_SHOW);
            HWND program = ::CreateWindowExW(0, L"STATIC", L"docked", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                             host.m_hWnd, nullptr, nullptr, nullptr);
            host.Dock(program);
            d.ShowKeySheet(SW_HIDE);
            ::SetFocus(program);
            ASSERT_EQ(::GetFocus(), program);
            WindowsHangRule windows;
            windows.laterMs = kHeldGraceMs; // the start's requests are past their grace
            if (c.justHeld) {
                windows.laterMs = 0;
                NoteThreadHeld();
            }
            if (c.hung) windows.hung.insert(program);
            opened = nullptr;
            c.move();
            PumpPlain(); // what the tap asked the layout window for runs now
            EXPECT_EQ(host.GetProgramWnd(), program) << "released";
            EXPECT_EQ(host.IsResponding(), !c.hung);
            for (const auto& send : windows.Sends()) EXPECT_LE(send.timeoutMs, kFocusCheckMs);
            if (c.hung) {
                EXPECT_TRUE(windows.Sends().empty()) << "Windows' verdict needs no send";
                EXPECT_EQ(::GetFocus(), program) << "the focus left the program";
            }
            if (opened) {
                EXPECT_TRUE(::IsWindowVisible(opened)) << "the dialog did not open";
                if (!c.hung) {
                    EXPECT_EQ(::GetParent(::GetFocus()), opened);
                }
                ::DestroyWindow(opened);
            }
            if (std::string(c.name).rfind("the key sheet", 0) == 0) {
                EXPECT_EQ(d.IsKeySheetShown(), c.hung ? 0 : 1);
                d.ShowKeySheet(SW_HIDE);
            }
            // The pendant reads input meanwhile: the main-menu key still toggles the menu.
            const int shown = layout->GetAreaState(AREA_MAIN_MENU);
            d.Key(WM_KEYDOWN, 0x9D);
            d.Key(WM_KEYUP, 0x9D);
            EXPECT_NE(layout->GetAreaState(AREA_MAIN_MENU), shown);
            d.Key(WM_KEYDOWN, 0x9D);
            d.Key(WM_KEYUP, 0x9D);
            ::DestroyWindow(program);
        }
    };
    Run(dialog);
}

TEST_F(MainDialogInput, AnOperatorDialogTakesItsOwnKeysAndTheInputMaskFollowsIt) {
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        d.EndStartUp();
        d.GetLayoutWindow()->SetFocusArea(AREA_GENERAL);
        // A key of a window inside another dialog is that dialog's: the filter does not take it.
        CDialog other;
        ASSERT_TRUE(other.Create(IDD_KEYSHEET, &d));
        EXPECT_FALSE(d.Offer(other.m_hWnd, WM_KEYDOWN, 'A'));
        other.DestroyWindow();
        // While an operator dialog runs, input counts as active and 0x99 / 0x802A are withheld.
        d.SetInputActive(1);
        EXPECT_TRUE(d.GetStateFlags() & kStateInput);
        EXPECT_EQ(d.GetKeyMode(), 2);
        d.SetInputActive(0);
        EXPECT_FALSE(d.GetStateFlags() & kStateInput);
        EXPECT_EQ(d.GetKeyMode(), 3);
        // The key pulse waits for the end of an input.
        d.SetStateFlag(kStateInput, true);
        EXPECT_EQ(d.StartKeyPulse(), -1);
        d.SetStateFlag(kStateInput, false);
        EXPECT_EQ(d.StartKeyPulse(), 0);
    };
    Run(dialog);
}

TEST_F(MainDialogInput, TheResetKeepsTheRemoteServerAndTheLastEndReportStands) {
    LauncherWindow launcher;
    g_app.m_launcherWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(launcher.Handle()));
    ScriptedDialog dialog;
    HWND serverWindow = nullptr;
    dialog.script = [&](ScriptedDialog& d) {
        CAppRemote* owner = MakeRemoteServerWindow(&d, g_app.Link().Views());
        ASSERT_NE(nullptr, owner);
        serverWindow = RemoteServerWindowOf(owner);
        d.AdoptRemoteServer(owner);
        EXPECT_EQ(1, d.GetRemoteFlag());
        d.Get3DLink().SetServerWindow(serverWindow);
        d.ResetState();
        EXPECT_EQ(d.GetRemoteServerOwner(), owner);
        EXPECT_EQ(d.Get3DLink().GetServerWindow(), serverWindow);

        // A lost link reported to the launcher: the close that follows does not report a normal end
        // over it, and still ends the remote server's window.
        SendItemInLParam(
            d.GetLayoutWindow()->m_hWnd, WM_LINK_EVENT, LINK_EVENT_LINK_STATE,
            std::make_unique<PostedLinkEvent>(PostedLinkEvent{LINK_EVENT_LINK_STATE, 0x1005, {}}));
    };
    Run(dialog);
    EXPECT_EQ(launcher.EndCodes(), std::vector<int32_t>{0x2005});
    EXPECT_FALSE(IsWindow(serverWindow));
}

} // namespace
