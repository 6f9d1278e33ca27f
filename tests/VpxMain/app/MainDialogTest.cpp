// The main dialog under Wine, driven from inside its own modal loop: the mode key at start, the strip
// switches on-line and offline, the switch byte, the launcher reports with their tries, WM_COPYDATA
// and the close sequence. The link runs on loopback addresses.
#include "VpxMain/app/CHwButton.h"
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/app/CVpxMainDlg.h"
#include "VpxMain/input/CKeySheet.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/res/DisplaySettingsResource.h"
#include "VpxMain/res/resource.h"
#include "VpxMain/transfer/portable/RequestExchange.h"
#include "tests/VpxMain/app/DebugConsoleForTest.h"
#include "classlib/ModalHook.h"
#include "shared/Foreground.h"
#include "shared/PostedItems.h"
#include "shared/VpxMainCommandLine.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

CVpxMainApp g_app;

constexpr UINT kRunScript = WM_APP + 0x77;
constexpr UINT_PTR kGuardTimer = 0x7701;

// A launcher window on a thread of its own that logs every WM_COPYDATA it takes. A slow one takes 300 ms
// over each, longer than the dialog waits for a try.
class LauncherWindow {
public:
    struct Record {
        uint32_t code;
        std::vector<uint8_t> data;
    };

    explicit LauncherWindow(bool slow) : m_slow(slow) {
        m_thread = std::thread([this] { Run(); });
        while (!m_hwnd.load()) Sleep(1);
    }
    ~LauncherWindow() {
        PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    HWND Handle() const { return m_hwnd; }
    std::vector<Record> Records() {
        std::lock_guard lock(m_lock);
        return m_records;
    }
    std::vector<uint32_t> Codes() {
        std::vector<uint32_t> codes;
        for (const Record& r : Records()) codes.push_back(r.code);
        return codes;
    }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<LauncherWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_COPYDATA && self) {
            auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
            {
                std::lock_guard lock(self->m_lock);
                auto* bytes = static_cast<const uint8_t*>(copy->lpData);
                self->m_records.push_back(
                    {static_cast<uint32_t>(copy->dwData),
                     std::vector<uint8_t>(bytes, bytes ? bytes + copy->cbData : bytes)});
            }
            if (self->m_slow) Sleep(300);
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
        wc.lpszClassName = L"TestLauncherWindow";
        RegisterClassW(&wc);
        HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Test Launcher", WS_POPUP, 0, 0, 10, 10, nullptr,
                                    nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_hwnd = hwnd;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    }

    bool m_slow;
    std::atomic<HWND> m_hwnd{nullptr};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<Record> m_records;
};

// The dialog with a script that runs once its modal loop is going. It keeps every report try as it is sent.
class ScriptedDialog : public CVpxMainDlg {
public:
    struct Try {
        uint32_t code;
        std::vector<uint8_t> data;
        bool answered;
    };

    ScriptedDialog() : CVpxMainDlg(g_app.Link().Views()) {}
    std::function<void(ScriptedDialog&)> script;
    std::vector<Try> tries;
    bool SendReportTry(HWND launcher, COPYDATASTRUCT& copy) override {
        bool answered = CVpxMainDlg::SendReportTry(launcher, copy);
        auto* bytes = static_cast<const uint8_t*>(copy.lpData);
        tries.push_back({static_cast<uint32_t>(copy.dwData),
                         std::vector<uint8_t>(bytes, bytes ? bytes + copy.cbData : bytes), answered});
        return answered;
    }
    BOOL OnInitDialog() override {
        BOOL result = CVpxMainDlg::OnInitDialog();
        PostMessage(kRunScript);
        return result;
    }
    std::function<void(ScriptedDialog&)> onGuard;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kRunScript) {
            if (script) script(*this);
            return 0;
        }
        if (message == WM_TIMER && wParam == kGuardTimer && onGuard) {
            KillTimer(kGuardTimer);
            onGuard(*this);
            return 0;
        }
        return CVpxMainDlg::WindowProc(message, wParam, lParam);
    }
    void Click(int id, WORD notice = STN_CLICKED) {
        SendMessage(WM_COMMAND, MAKEWPARAM(id, notice), reinterpret_cast<LPARAM>(::GetDlgItem(m_hWnd, id)));
    }
    CRect ClientRectOf(int id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
        ScreenToClient(&r);
        return r;
    }
};

struct MainDialog : ::testing::Test {
    ScratchFolder folder;
    void SetUp() override {
        char controller[16] = "127.0.0.2", pendant[16] = "127.0.0.1";
        SetControllerAddress(controller);
        SetPendantAddress(pendant);
        g_app.m_settingsFolder = folder.Path().c_str();
        g_app.m_controllerName = L"UNIT";
        g_app.m_offline = 1;
        g_app.m_launcherWindow = 0;
        SetModeKeyStart(2);
        // No controller answers here: with the link known down its requests fail at once, so that the
        // dialog's start does not wait out a silent controller's tries.
        SetRequestLinkDown(1);
    }
    void TearDown() override {
        SetRequestLinkDown(0);
        g_app.m_pMainWnd = nullptr;
        AfxClearModalAnswers();
    }
    INT_PTR Run(ScriptedDialog& dialog) {
        g_app.m_pMainWnd = &dialog;
        INT_PTR result = dialog.DoModal();
        g_app.m_pMainWnd = nullptr;
        return result;
    }
    static bool Pressed(uint32_t code) { return GetPendantKeyEntry(code) == 0x8000; }
};

TEST_F(MainDialog, StartsWithTheStripTheScreenTheKeySheetShownAndTheModeKey) {
    ScriptedDialog dialog;
    bool ran = false;
    dialog.script = [&](ScriptedDialog& d) {
        ran = true;
        EXPECT_EQ(d.GetWindowText(), L"XQB Ver.1.00.00 : UNIT");
        CRect client;
        d.GetClientRect(&client);
        EXPECT_EQ(client.Width(), 640);
        EXPECT_EQ(client.Height(), 536);
        const std::pair<int, int> strip[] = {{IDC_SWITCH_REMOTE, 3},     {IDC_SWITCH_PLAY, 80},
                                             {IDC_SWITCH_TEACH, 157},    {IDC_SWITCH_ROBOT_MOVE, 264},
                                             {IDC_SWITCH_PUSH_KEY, 341}, {IDC_SWITCH_POWER, 448},
                                             {IDC_SWITCH_TOGGLE, 525}};
        for (auto [id, x] : strip) {
            EXPECT_EQ(d.ClientRectOf(id), CRect(x, 3, x + 74, 53)) << id;
            EXPECT_EQ(d.GetStripButton(id).GetImageIndex(), 0);
        }
        CLayoutMng* screen = d.GetLayoutWindow();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->GetWindowText(), L"Programming Pendant");
        EXPECT_EQ(screen->GetDlgCtrlID(), 2);
        EXPECT_EQ(d.ClientRectOf(2), CRect(0, 56, 640, 536));
        // The key sheet stands beside the screen from the start; the strip's sheet button
        // is hidden after the start-up, and its command still hides and shows the sheet.
        ASSERT_NE(d.GetKeySheet(), nullptr);
        EXPECT_TRUE(d.IsKeySheetShown());
        EXPECT_TRUE(d.GetKeySheet()->IsWindowVisible());
        EXPECT_EQ(::GetWindow(d.GetKeySheet()->m_hWnd, GW_OWNER), d.m_hWnd);
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(d.m_hWnd, IDC_KEYSHEET_BUTTON)));
        for (bool shown : {false, true}) {
            d.Click(IDC_KEYSHEET_BUTTON);
            EXPECT_EQ(d.IsKeySheetShown(), shown);
            EXPECT_EQ(d.GetKeySheet()->IsWindowVisible() != FALSE, shown);
        }
        // The sheet's creation during the dialog's start has read the application code, offline too: the
        // read failed, which counts as code 0. The end of the controller's start-up changes nothing.
        EXPECT_EQ(d.GetKeySheet()->GetApplicationCode(), 0);
        d.EndStartUp();
        EXPECT_EQ(d.GetKeySheet()->GetApplicationCode(), 0);
        // /L 2: teach.
        EXPECT_TRUE(Pressed(0x802D));
        EXPECT_FALSE(Pressed(0x802E));
        EXPECT_FALSE(Pressed(0x802F));
        d.PostMessage(WM_CLOSE);
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_TRUE(ran);
    // Not placed before: centred at the top, and that is what the close saved.
    int left = GetSystemMetrics(SM_CXSCREEN) / 2 - 320;
    std::wstring ini = folder.Path() + L"PP.INI";
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"POS", L"LEFT", -1, ini.c_str())), left);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntW(L"POS", L"TOP", -1, ini.c_str())), 0);

    SetModeKeyStart(7);
    ScriptedDialog remote;
    remote.script = [&](ScriptedDialog& d) {
        EXPECT_TRUE(Pressed(0x802F));
        EXPECT_FALSE(Pressed(0x802D));
        d.PostMessage(WM_CLOSE);
    };
    Run(remote);
}

TEST_F(MainDialog, OfflineTheMoveSwitchesDoNothingAndPlayIsShown) {
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        AfxAnswerNextModal(L"Operation of robot move", IDOK);
        AfxAnswerNextModal(L"Notice of safety", IDYES);
        d.Click(IDC_SWITCH_ROBOT_MOVE);
        d.Click(IDC_SWITCH_POWER);
        EXPECT_FALSE(Pressed(0x8030));
        INT_PTR unused = 0;
        EXPECT_TRUE(AfxTakeModalAnswer(L"Operation of robot move", &unused)) << "offline, nothing was asked";
        EXPECT_TRUE(AfxTakeModalAnswer(L"Notice of safety", &unused));
        d.OnStatusByte(0);
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_PLAY).GetImageIndex(), 1);
        EXPECT_EQ(d.ConfirmSafetyArea(), -1);
        d.PostMessage(WM_CLOSE); // offline: no question
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
}

TEST_F(MainDialog, OnLineSwitchesAskTheirQuestions) {
    g_app.m_offline = -1;
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        // Robot move without Ctrl: the warning, nothing pressed.
        AfxAnswerNextModal(L"Operation of robot move", IDOK);
        d.Click(IDC_SWITCH_ROBOT_MOVE);
        INT_PTR unused = 0;
        EXPECT_FALSE(AfxTakeModalAnswer(L"Operation of robot move", &unused)) << "the warning was not shown";
        EXPECT_FALSE(Pressed(0x802C));

        // Teach is pressed: the switch asks the safety question first.
        AfxAnswerNextModal(L"Notice of safety", IDNO);
        d.Click(IDC_SWITCH_POWER);
        EXPECT_FALSE(Pressed(0x8030));
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_POWER).GetImageIndex(), 0);
        AfxAnswerNextModal(L"Notice of safety", IDYES);
        d.Click(IDC_SWITCH_POWER);
        EXPECT_TRUE(Pressed(0x8030));
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_POWER).GetImageIndex(), 1);
        d.Click(IDC_SWITCH_POWER);
        EXPECT_FALSE(Pressed(0x8030));
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_POWER).GetImageIndex(), 0);

        // The mode key and the toggle.
        d.Click(IDC_SWITCH_PLAY);
        EXPECT_TRUE(Pressed(0x802E));
        EXPECT_FALSE(Pressed(0x802D));
        EXPECT_FALSE(Pressed(0x802F));
        d.Click(IDC_SWITCH_TOGGLE);
        EXPECT_TRUE(Pressed(0x8031));
        d.Click(IDC_SWITCH_TOGGLE);
        EXPECT_FALSE(Pressed(0x8031));
        // A second press within the double-click time comes as a double click: a press all the same.
        d.Click(IDC_SWITCH_TOGGLE);
        d.Click(IDC_SWITCH_TOGGLE, STN_DBLCLK);
        EXPECT_FALSE(Pressed(0x8031)) << "the double click's press toggled the switch back";

        // The switch byte's bits show on their switches; teach going off ends the safety window.
        d.OnStatusByte(0x01 | 0x04 | 0x10 | 0x40);
        for (int id : {IDC_SWITCH_TOGGLE, IDC_SWITCH_REMOTE, IDC_SWITCH_TEACH, IDC_SWITCH_PUSH_KEY})
            EXPECT_EQ(d.GetStripButton(id).GetImageIndex(), 1) << id;
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_PLAY).GetImageIndex(), 0);
        d.StampSafetyTime();
        d.OnStatusByte(0x04);
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_TEACH).GetImageIndex(), 0);
        EXPECT_EQ(d.GetStripButton(IDC_SWITCH_TOGGLE).GetImageIndex(), 0);
        EXPECT_EQ(d.GetSafetyStamp(), 0);

        // The close question: Cancel keeps the dialog, OK closes it.
        AfxAnswerNextModal(L"Confirmation of communication terminated", IDCANCEL);
        d.SendMessage(WM_CLOSE);
        EXPECT_EQ(d.GetCloseCount(), 0);
        EXPECT_TRUE(d.IsWindow());
        AfxAnswerNextModal(L"Confirmation of communication terminated", IDOK);
        d.SendMessage(WM_CLOSE);
        EXPECT_EQ(d.GetCloseCount(), 1);
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    EXPECT_EQ(g_app.IsClosing(), 1);
}

// The processes the dialog let take the front, each with the number of report tries made before.
struct HandOver {
    DWORD process;
    size_t triesBefore;
};
std::vector<HandOver> g_handOvers;
const ScriptedDialog* g_handingDialog = nullptr;

TEST_F(MainDialog, ReportsReachTheLauncherInOrderAndASecondCloseIsIgnored) {
    LauncherWindow launcher(false);
    g_app.m_launcherWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(launcher.Handle()));
    ScriptedDialog dialog;
    g_handOvers.clear();
    g_handingDialog = &dialog;
    const ForegroundCalls recording{nullptr, [](DWORD process) -> BOOL {
                                        g_handOvers.push_back({process, g_handingDialog->tries.size()});
                                        return TRUE;
                                    }};
    SetForegroundCallsForTest(&recording);
    HWND own = nullptr;
    dialog.script = [&](ScriptedDialog& d) {
        own = d.m_hWnd;
        COPYDATASTRUCT watchdog{3, 0, nullptr}, handle{0, 0, nullptr};
        EXPECT_EQ(d.SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&watchdog)), TRUE);
        EXPECT_EQ(d.SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&handle)), FALSE);
        d.SendMessage(WM_CLOSE);
        d.SendMessage(WM_CLOSE);
    };
    Run(dialog);
    SetForegroundCallsForTest(nullptr);
    auto records = launcher.Records();
    ASSERT_EQ(launcher.Codes(),
              (std::vector<uint32_t>{VPX2LAUNCHER_HWND_CMD, VPX2LAUNCHER_END_CMD, VPX2LAUNCHER_CLOSE_CMD}));
    // The launcher shows itself on the close report: it was let take the front just before it, while the
    // pendant still had the front.
    size_t closeTry = 0;
    while (closeTry < dialog.tries.size() && dialog.tries[closeTry].code != VPX2LAUNCHER_CLOSE_CMD)
        ++closeTry;
    ASSERT_EQ(g_handOvers.size(), 1u);
    EXPECT_EQ(g_handOvers[0].process, ::GetCurrentProcessId()); // the launcher window's process
    EXPECT_EQ(g_handOvers[0].triesBefore, closeTry);
    ASSERT_EQ(records[0].data.size(), 4u);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(records[0].data.data()),
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(own)));
    ASSERT_EQ(records[1].data.size(), sizeof(ParentRequest));
    auto* request = reinterpret_cast<const ParentRequest*>(records[1].data.data());
    EXPECT_EQ(request->request, 0x1004);
    EXPECT_EQ(request->language, 0);
    EXPECT_TRUE(records[2].data.empty());
}

// The debug console closed in a way Windows cannot be refused (a terminal's tab): its signal, on a thread of
// the system's, has the dialog run its close sequence at once, on-line too, without the question the
// operator might not answer in the seconds Windows waits: the end and closing reports, the disconnection in
// the key packet, [POS]. The signal returns once the program is done with the console, as its end does.
TEST_F(MainDialog, AClosedDebugConsoleRunsTheCloseSequenceUnasked) {
    g_app.m_offline = -1;
    LauncherWindow launcher(false);
    g_app.m_launcherWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(launcher.Handle()));
    g_app.Link().SetLinkRequest(0);
    OpenDebugConsoleKeepingOutput();
    AfxAnswerNextModal(L"Confirmation of communication terminated", IDOK);
    ScriptedDialog dialog;
    std::thread signal;
    bool unfinished = false;
    dialog.script = [&](ScriptedDialog& d) {
        signal = std::thread([] { OnConsoleSignal(CTRL_CLOSE_EVENT); });
        // Bounds a failure only: a dialog that the close did not reach ends here.
        d.SetTimer(kGuardTimer, 20000, nullptr);
    };
    dialog.onGuard = [&](ScriptedDialog& d) {
        unfinished = true;
        d.EndDialog(IDABORT);
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    CloseDebugConsole(); // as the program's end does
    signal.join();
    EXPECT_FALSE(unfinished) << "the console's close did not close the dialog";
    INT_PTR unused = 0;
    EXPECT_TRUE(AfxTakeModalAnswer(L"Confirmation of communication terminated", &unused))
        << "the operator was asked";
    auto records = launcher.Records();
    ASSERT_EQ(launcher.Codes(),
              (std::vector<uint32_t>{VPX2LAUNCHER_HWND_CMD, VPX2LAUNCHER_END_CMD, VPX2LAUNCHER_CLOSE_CMD}));
    ASSERT_EQ(records[1].data.size(), sizeof(ParentRequest));
    EXPECT_EQ(reinterpret_cast<const ParentRequest*>(records[1].data.data())->request, 0x1004);
    EXPECT_EQ(g_app.Link().GetLinkRequest(), 5) << "the key packet does not ask to disconnect";
    std::wstring ini = folder.Path() + L"PP.INI";
    EXPECT_NE(static_cast<int>(GetPrivateProfileIntW(L"POS", L"LEFT", -12345, ini.c_str())), -12345)
        << "[POS] not saved";
}

// The order in which the screen and a dialog over it are destroyed (a CBT hook sees each destruction). A
// screen destroyed under the dialog fails at once: the dialog's loop then runs on in freed memory.
struct ScreenAndDialogEnds {
    static inline HWND screen = nullptr, dialog = nullptr;
    static inline std::vector<std::string> order;
    HHOOK hook = ::SetWindowsHookExW(WH_CBT, &Note, nullptr, ::GetCurrentThreadId());
    ScreenAndDialogEnds() {
        screen = dialog = nullptr;
        order.clear();
    }
    ~ScreenAndDialogEnds() { ::UnhookWindowsHookEx(hook); }
    static LRESULT CALLBACK Note(int code, WPARAM wParam, LPARAM lParam) {
        const auto window = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_DESTROYWND && window && window == dialog) order.push_back("dialog");
        if (code == HCBT_DESTROYWND && window && window == screen) {
            order.push_back("screen");
            EXPECT_FALSE(dialog && ::IsWindow(dialog)) << "the screen was deleted under the open dialog";
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

// The message box of this process with the caption, or nullptr.
HWND FindOwnBox(const wchar_t* caption) {
    for (HWND box = ::FindWindowW(L"#32770", caption); box;
         box = ::FindWindowExW(nullptr, box, L"#32770", caption)) {
        DWORD process = 0;
        ::GetWindowThreadProcessId(box, &process);
        if (process == ::GetCurrentProcessId()) return box;
    }
    return nullptr;
}

// Polls from a thread of the test's until the condition holds; false after the bound, which only tells a
// failure from progress.
bool WaitOffThread(const std::function<bool()>& condition, DWORD boundMs = 10000) {
    for (DWORD start = ::GetTickCount(); !condition(); ::Sleep(5))
        if (::GetTickCount() - start > boundMs) return false;
    return true;
}

constexpr INT_PTR kNoButton = 0xFFFF;

// The console's close comes inside whatever modal loop runs on the dialog's thread. A DISPLAY SETUP dialog,
// whose object the screen owns, is ended first, and the close sequence deletes the screen only once that
// dialog's loop has returned: not under it.
TEST_F(MainDialog, AClosedDebugConsoleEndsAnOpenDialogBeforeTheScreen) {
    ScriptedDialog dialog;
    ScreenAndDialogEnds ends;
    std::thread signal;
    bool unfinished = false, setupReturned = false;
    dialog.script = [&](ScriptedDialog& d) {
        // Bounds a failure only: a dialog that the close did not reach ends here.
        d.SetTimer(kGuardTimer, 20000, nullptr);
        CLayoutMng* screen = d.GetLayoutWindow();
        ScreenAndDialogEnds::screen = screen->m_hWnd;
        AfxAnswerNextModal(AfxModalKey(IDD_MULTI_LAYOUT), kNoButton, [&](HWND open) {
            ScreenAndDialogEnds::dialog = open;
            signal = std::thread([] { OnConsoleSignal(CTRL_CLOSE_EVENT); });
        });
        // DISPLAY SETUP > CHANGE WINDOW: the general area's pattern dialog, run until it ends.
        screen->SendMessage(
            WM_PP_MAIN_MENU, PP_CMD_ITEM_EXECUTED,
            static_cast<LPARAM>(PostedItems<CMenuData>::Add(std::make_unique<CMenuData>(1002, 3, 0))));
        setupReturned = true;
    };
    dialog.onGuard = [&](ScriptedDialog& d) {
        unfinished = true;
        if (::IsWindow(ScreenAndDialogEnds::dialog))
            ::PostMessageW(ScreenAndDialogEnds::dialog, WM_COMMAND, IDCANCEL, 0);
        d.EndDialog(IDABORT);
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    CloseDebugConsole(); // as the program's end does
    if (signal.joinable()) signal.join();
    ASSERT_NE(ScreenAndDialogEnds::dialog, nullptr) << "DISPLAY SETUP did not open";
    EXPECT_FALSE(unfinished) << "the console's close did not close the dialog";
    EXPECT_TRUE(setupReturned);
    EXPECT_EQ(ends.order, (std::vector<std::string>{"dialog", "screen"}));
    EXPECT_EQ(dialog.GetCloseCount(), 1);
}

// The exit question up when the console is closed: the question is ended (the operator's answer, given
// within the seconds Windows waits, finds it gone) and the close sequence runs once, unasked.
TEST_F(MainDialog, AClosedDebugConsoleEndsTheExitQuestionAndClosesOnce) {
    g_app.m_offline = -1;
    LauncherWindow launcher(false);
    g_app.m_launcherWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(launcher.Handle()));
    const wchar_t* question = L"Confirmation of communication terminated";
    ScriptedDialog dialog;
    std::thread signal, operatorHand;
    std::atomic<bool> asked{false}, answered{false};
    bool unfinished = false;
    auto closed = [&] {
        for (uint32_t code : launcher.Codes())
            if (code == VPX2LAUNCHER_CLOSE_CMD) return true;
        return false;
    };
    dialog.script = [&](ScriptedDialog& d) {
        d.SetTimer(kGuardTimer, 20000, nullptr);
        operatorHand = std::thread([&] {
            HWND box = nullptr;
            if (!WaitOffThread([&] { return (box = FindOwnBox(question)) != nullptr; })) return;
            asked = true;
            signal = std::thread([] { OnConsoleSignal(CTRL_CLOSE_EVENT); });
            // The operator answers OK once the console's close was taken, as long as the question is up.
            WaitOffThread([&] { return !::IsWindow(box) || closed(); });
            if (::IsWindow(box)) {
                answered = true;
                ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        });
        d.PostMessage(WM_CLOSE); // the operator's close, which asks
    };
    dialog.onGuard = [&](ScriptedDialog& d) {
        unfinished = true;
        if (HWND box = FindOwnBox(question)) ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        d.EndDialog(IDABORT);
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    operatorHand.join();
    CloseDebugConsole(); // as the program's end does
    if (signal.joinable()) signal.join();
    ASSERT_TRUE(asked) << "the question was not asked";
    EXPECT_FALSE(unfinished) << "the console's close did not close the dialog";
    EXPECT_FALSE(answered) << "the question outlived the console's close";
    EXPECT_EQ(launcher.Codes(),
              (std::vector<uint32_t>{VPX2LAUNCHER_HWND_CMD, VPX2LAUNCHER_END_CMD, VPX2LAUNCHER_CLOSE_CMD}))
        << "the close sequence did not run once";
}

TEST_F(MainDialog, ASilentLauncherGetsFiveTriesAndAMissingOneNone) {
    LauncherWindow launcher(true);
    g_app.m_launcherWindow = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(launcher.Handle()));
    ScriptedDialog dialog;
    dialog.script = [&](ScriptedDialog& d) {
        DWORD started = GetTickCount();
        uint32_t on = 1;
        EXPECT_EQ(d.SendParentData(VPX2LAUNCHER_WATCH_CMD, 4, &on), -1);
        EXPECT_GE(GetTickCount() - started, 450u);
        // A program error: the end report (0x4002 before the controller's start-up parameters), no
        // close sequence.
        d.ExitProgram();
    };
    EXPECT_EQ(Run(dialog), IDCANCEL);
    // Each report is tried exactly five times, none answered: the handle at the start, the watchdog, the end.
    std::vector<std::pair<uint32_t, bool>> tries, expected;
    for (const auto& t : dialog.tries) tries.emplace_back(t.code, t.answered);
    for (uint32_t code : {VPX2LAUNCHER_HWND_CMD, VPX2LAUNCHER_WATCH_CMD, VPX2LAUNCHER_END_CMD})
        expected.insert(expected.end(), 5, {code, false});
    ASSERT_EQ(tries, expected);
    ASSERT_EQ(dialog.tries.back().data.size(), sizeof(ParentRequest));
    EXPECT_EQ(reinterpret_cast<const ParentRequest*>(dialog.tries.back().data.data())->request, 0x4002);
    // What the launcher took of them (a try withdrawn unseen is not there): tries that were sent, in order.
    size_t next = 0;
    for (const auto& record : launcher.Records()) {
        while (next < dialog.tries.size() &&
               (dialog.tries[next].code != record.code || dialog.tries[next].data != record.data))
            ++next;
        ASSERT_LT(next++, dialog.tries.size())
            << "a record that was not sent, or out of order: " << record.code;
    }

    // A handle that names no window: nothing is sent, so nothing is waited for (each wait is a try's).
    g_app.m_launcherWindow = 0x7FFFFFF0;
    ScriptedDialog lonely;
    lonely.script = [&](ScriptedDialog& d) {
        EXPECT_EQ(d.SendParentData(VPX2LAUNCHER_WATCH_CMD, 0, nullptr), -1);
        d.ExitProgram();
    };
    Run(lonely);
    EXPECT_TRUE(lonely.tries.empty());
}

} // namespace
