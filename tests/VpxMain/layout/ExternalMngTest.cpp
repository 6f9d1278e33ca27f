// The external-application manager against the hosted-program stand-in: the start from the program folder,
// the reports it relays to the layout window, foreign senders and wrong lengths, the status mask, the
// program's right to take the front, the program's keyboard run inside its request, and a program that
// stops answering being reported once. The
// layout window records WM_PP_EXTAPP instead of acting on it.
#include "VpxMain/app/CVpxMainApp.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/layout/CAppErrDlg.h"
#include "VpxMain/layout/CExternalMng.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/layout/portable/LayoutMessages.h"
#include "VpxMain/res/ExternalProgramsResource.h"
#include "classlib/AfxResource.h"
#include "shared/Foreground.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/PostedItems.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/VpxMain/base/FakeCoreServices.h"
#include "tests/VpxMain/hosted/FakeHostedKeyboards.h"
#include "tests/VpxMain/hosted/WindowsHangRule.h"
#include "tests/support/MessagePump.h"
#include "tests/ui/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

CVpxMainApp g_app;

namespace {

struct Report {
    UINT message;
    WPARAM code;
    LPARAM value;
};

// Records the manager's reports; the time-out record is copied and freed as the real receiver does.
class RecordingLayout : public CLayoutMng {
public:
    RecordingLayout() : CLayoutMng(nullptr, nullptr, g_app.Link().Views()) {}
    std::vector<Report> reports;
    std::vector<external::TimeoutReport> timeouts;
    std::vector<uint32_t> keyWords;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PP_EXTAPP) {
            reports.push_back({message, wParam, lParam});
            if (wParam == external::kExtAppTimeoutReport) {
                if (auto owned = PostedItems<external::TimeoutReport>::Take(lParam))
                    timeouts.push_back(*owned);
            }
            return 0;
        }
        if (message == WM_PP_KEY_MODE_RESET) {
            if (auto record = PostedItems<KeyModeWords>::Take(wParam))
                keyWords = {record->words[0], record->words[1]};
            return 0;
        }
        return CLayoutMng::WindowProc(message, wParam, lParam);
    }
};

// Records the manager's calls of Activate, in the keyboard's sequence when `events` is set.
class RecordingManager : public CExternalMng {
public:
    using CExternalMng::CExternalMng;
    std::vector<std::string>* events = nullptr;
    void Activate(int on) override {
        if (events) events->push_back("activate " + std::to_string(on));
        CExternalMng::Activate(on);
    }
};

struct ExternalMng : ::testing::Test {
    ScratchFolder user;
    FakeCoreServices services;
    std::wstring folder = user.Path() + L"program\\";
    std::wstring log = user.Path() + L"peer.log";
    std::wstring program = folder + L"DiskOnChip\\User\\ExtPeer.exe";
    RecordingLayout layout;
    std::unique_ptr<RecordingManager> manager;
    DWORD peerId = 0; // ended with the test, also when a check fails

    void SetUp() override {
        for (const std::wstring& dir : {folder, folder + L"DiskOnChip\\", folder + L"DiskOnChip\\User\\"})
            ::CreateDirectoryW(dir.c_str(), nullptr);
        ::CopyFileW((AfxGetModuleFolder() + L"..\\..\\support\\hosted-peer\\HostedPeer.exe").GetString(),
                    program.c_str(), FALSE);
        services.programFolder.assign(folder.begin(), folder.end());
        SetMultiCoreServices(&services);
        ::SetEnvironmentVariableW(L"VPX_PEER_LOG", log.c_str());
        ASSERT_TRUE(layout.CreateEx(0, nullptr, L"Programming Pendant", WS_POPUP, CRect(0, 56, 640, 536),
                                    nullptr, 0));
        manager = std::make_unique<RecordingManager>(layout);
        ASSERT_TRUE(manager->m_hWnd);
    }
    void TearDown() override {
        manager.reset();
        if (HANDLE h = peerId ? ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, peerId) : nullptr) {
            ::TerminateProcess(h, 0);
            ::WaitForSingleObject(h, 5000);
            ::CloseHandle(h);
        }
        PumpPlain();
        layout.DestroyWindow();
        SetMultiCoreServices(nullptr);
        ::SetEnvironmentVariableW(L"VPX_PEER_LOG", nullptr);
    }

    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> out;
        std::string all = ReadBytes(log);
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find('\n', at);
            std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return out;
    }
    // The controller's startup record sets the reply time-out (the layout's record tests); here it is set
    // in place, in 100 ms.
    void SetReplyTimeout(uint16_t setting) {
        const_cast<StartupParams&>(layout.GetStartupParams()).w1 = setting;
    }
    size_t Reported(WPARAM code) const {
        size_t n = 0;
        for (const Report& r : layout.reports) n += r.code == code;
        return n;
    }
    // The peer's window once the manager knows it; null, with the step that failed named, otherwise.
    HWND StartPeer() {
        const std::u16string path(program.begin(), program.end());
        if (!manager->StartLinkedApplication(path)) {
            ADD_FAILURE() << "the peer did not start (error " << ::GetLastError() << ")";
            return nullptr;
        }
        peerId = manager->GetProcessId();
        if (!PumpPlainUntil([&] { return manager->HasProgramWindow(); })) {
            ADD_FAILURE() << "the peer reported no window; its log: " << ReadBytes(log);
            return nullptr;
        }
        HWND peer = ::FindWindowW(L"VpxHostedPeer", nullptr);
        if (!peer) ADD_FAILURE() << "no window of the peer's class; its log: " << ReadBytes(log);
        return peer;
    }
};

TEST_F(ExternalMng, StartsOnlyFromTheProgramFolderAndRelaysTheProgramsReports) {
    for (std::u16string refused : {u"ExtPeer.exe", u"..\\ExtPeer.exe", u"C:\\windows\\notepad.exe"})
        EXPECT_EQ(manager->StartLinkedApplication(refused), 0);
    HWND peer = StartPeer();
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(Reported(EXE2VPX_HWND_CMD), 1u);
    const std::string host = std::to_string(reinterpret_cast<uintptr_t>(manager->m_hWnd));
    ASSERT_EQ(Lines("command-line").size(), 1u);
    EXPECT_EQ(Lines("command-line")[0].rfind("command-line /L", 0), 0u);
    EXPECT_NE(Lines("command-line")[0].find(" /H" + host + " /CIP"), std::string::npos)
        << Lines("command-line")[0];
    EXPECT_EQ(manager->GetProgramText(), std::u16string(program.begin(), program.end()));

    // Each code with its length reaches the layout window; wrong lengths and unknown codes do not.
    layout.reports.clear();
    const struct {
        uint32_t code;
        LPARAM length;
        WPARAM reported; // 0: nothing reported
    } cases[] = {
        {EXE2VPX_END_CMD, 0, EXE2VPX_END_CMD},
        {EXE2VPX_END_CMD, 4, 0},
        {EXE2VPX_STATUS_REQ_CMD, 0, EXE2VPX_STATUS_REQ_CMD},
        {EXE2VPX_VERSION_REQ_CMD, 0, EXE2VPX_VERSION_REQ_CMD},
        {EXE2VPX_REDRAW_CMD, 0, EXE2VPX_REDRAW_CMD},
        {EXE2VPX_ZORDER_CMD, 0, EXE2VPX_ZORDER_CMD},
        {EXE2VPX_ACTIVE_CMD, 0, EXE2VPX_ACTIVE_CMD},
        {EXE2VPX_ACTIVE_CMD, 3, 0},
        {EXE2VPX_RETURN_CMD, 4, EXE2VPX_RETURN_CMD},
        {EXE2VPX_RETURN_CMD, 0, 0},
        {EXE2VPX_HWND_CMD, 8, 0},
        {0x1000C, 0, 0},
    };
    for (const auto& c : cases) {
        layout.reports.clear();
        ::PostMessageW(peer, WM_APP + 1, c.code, c.length);
        ::Sleep(100);
        PumpPlainUntil([&] { return !layout.reports.empty(); }, 500);
        if (c.reported) {
            ASSERT_EQ(layout.reports.size(), 1u) << std::hex << c.code << " " << c.length;
            EXPECT_EQ(layout.reports[0].code, c.reported);
            EXPECT_EQ(layout.reports[0].value, 0);
        } else {
            EXPECT_TRUE(layout.reports.empty()) << std::hex << c.code << " " << c.length;
        }
    }
    // The key words reach the layout window (0 and 0 without data).
    ::PostMessageW(peer, WM_APP + 1, EXE2VPX_KEYMODE_CMD, 0);
    EXPECT_TRUE(PumpPlainUntil([&] { return !layout.keyWords.empty(); }, 3000));
    EXPECT_EQ(layout.keyWords, (std::vector<uint32_t>{0, 0}));

    // Another process, or our own, speaks for nobody: a forged report and a window of ours change nothing.
    layout.reports.clear();
    COPYDATASTRUCT forged{EXE2VPX_END_CMD, 0, nullptr};
    ::SendMessageW(manager->m_hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(layout.m_hWnd),
                   reinterpret_cast<LPARAM>(&forged));
    ::PostMessageW(peer, WM_APP + 3, reinterpret_cast<WPARAM>(layout.m_hWnd), 0);
    ::Sleep(200);
    PumpPlain();
    EXPECT_TRUE(layout.reports.empty());

    // The status goes out only for an item the program's mask lets through.
    const int32_t given[16] = {0, 1}, values[16] = {0, 9};
    manager->SendStatus(given, values);
    EXPECT_TRUE(PumpPlainUntil([&] { return Lines("code 20002").size() == 1; }, 3000));
    std::vector<uint8_t> mask = {0xFD, 0xFF, 0xFF, 0xFF}; // bit 1 cleared
    COPYDATASTRUCT keyMask{EXE2VPX_KEYMASK_CMD, 4, mask.data()};
    ::SendMessageW(manager->m_hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(peer),
                   reinterpret_cast<LPARAM>(&keyMask));
    EXPECT_EQ(manager->GetKeyMask(), 0xFFFFFFFDu);
    manager->SendStatus(given, values);
    manager->SendLanguage(1);
    EXPECT_TRUE(PumpPlainUntil([&] { return !Lines("code 20005").empty(); }, 3000));
    EXPECT_EQ(Lines("code 20002").size(), 1u);

    // Destroying the manager closes the program.
    manager.reset();
    EXPECT_TRUE(PumpPlainUntil([&] { return Lines("close").size() == 1; }));
    EXPECT_TRUE(layout.timeouts.empty());
}

// What the manager asked of Windows' foreground rules: the processes it let take the front and the windows
// whose taskbar button it flashed. Windows refuses the front here, as it does while the operator works in
// another program.
struct FrontCalls {
    std::vector<DWORD> allowed;
    std::vector<HWND> flashed;
};
FrontCalls g_front;

TEST_F(ExternalMng, TheProgramMayTakeTheFrontWhenStartedAndWhenMadeActive) {
    g_front = {};
    const ForegroundCalls refusing{[](HWND) -> BOOL { return FALSE; },
                                   [](DWORD process) -> BOOL {
                                       g_front.allowed.push_back(process);
                                       return TRUE;
                                   },
                                   [](PFLASHWINFO info) -> BOOL {
                                       g_front.flashed.push_back(info->hwnd);
                                       return TRUE;
                                   }};
    SetForegroundCallsForTest(&refusing);
    HWND peer = StartPeer();
    EXPECT_EQ(g_front.allowed, std::vector<DWORD>{peerId});
    if (peer) {
        const size_t raised = Lines("code 20001 4 2").size();
        manager->Activate(1);
        EXPECT_EQ(g_front.allowed, (std::vector<DWORD>{peerId, peerId}));
        EXPECT_EQ(g_front.flashed, std::vector<HWND>{peer});
        EXPECT_TRUE(PumpPlainUntil([&] { return Lines("code 20001 4 2").size() == raised + 1; }, 3000));
    }
    SetForegroundCallsForTest(nullptr);
}

TEST_F(ExternalMng, TheProgramsKeyboardRunsInsideItsRequestWithTheProgramBehind) {
    FakeKeyboards keyboards;
    HWND peer = StartPeer();
    ASSERT_NE(peer, nullptr);
    manager->events = &keyboards.events;
    const auto send = [&](uint32_t code, std::vector<uint8_t> data) {
        COPYDATASTRUCT copy{code, static_cast<DWORD>(data.size()), data.data()};
        ::SendMessageW(manager->m_hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(peer),
                       reinterpret_cast<LPARAM>(&copy));
    };
    const std::vector<std::string> answered = {"activate 0", "run", "ended", "deleted", "activate 1"};
    const struct {
        const char* name;
        std::function<void()> during;
        const char* answer; // the program's VPX2EXE_KEYPADRET_CMD, null for none
        std::vector<std::string> sequence;
    } cases[] = {
        {"Enter", [&] { keyboards.Answer(L"XY", 0); }, "code 20000 258 5767168", answered},
        {"Esc", [&] { keyboards.Answer(L"XY", 1); }, "code 20000 258 1", answered},
        // A second request during the run is dropped; the first one's answer ends it.
        {"second request",
         [&] {
             send(EXE2VPX_KEYBOARD_CMD, {1, 0, 0, 0, 4, 0, 0, 0, 'C', 0, 0, 0});
             keyboards.Answer(L"XY", 1);
         },
         "code 20000 258 1", answered},
        // The pendant taking the front closes it: no answer, and the program stays behind.
        {"taken back",
         [&] {
             manager->CloseKeyboardDlg();
             manager->Activate(0);
         },
         nullptr,
         {"activate 0", "run", "activate 0", "ended", "deleted"}},
        // With the program's end pending the answer goes, the program is not brought forward.
        {"end pending",
         [&] {
             manager->SetEndPending(1);
             keyboards.Answer(L"XY", 1);
         },
         "code 20000 258 1",
         {"activate 0", "run", "ended", "deleted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        keyboards.events.clear();
        const size_t answers = Lines("code 20000").size(), raised = Lines("code 20001 4 2").size(),
                     returned = Lines("keyboard request returned").size();
        keyboards.duringRun = [&] {
            // The program's request is still waiting while the keyboard runs.
            EXPECT_EQ(Lines("keyboard request returned").size(), returned);
            c.during();
        };
        // Group 2, at most 10 characters, "AB" to start with; the layout window hears the keyboard's notices.
        ::PostMessageW(peer, WM_APP + 4, 2, 10);
        ASSERT_TRUE(PumpPlainUntil([&] { return Lines("keyboard request returned").size() > returned; }))
            << ReadBytes(log);
        EXPECT_EQ(keyboards.events, c.sequence);
        EXPECT_EQ(Lines("code 20000").size(), answers + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(Lines("code 20000").back(), c.answer);
        }
        EXPECT_EQ(Lines("code 20001 4 2").size(), raised + (c.sequence.back() == "activate 1" ? 1 : 0));
        EXPECT_FALSE(manager->IsKeyboardOpen());
        manager->SetEndPending(0);
    }
    ASSERT_EQ(keyboards.setups.size(), std::size(cases));
    EXPECT_EQ(keyboards.owner, manager->m_hWnd);
    EXPECT_EQ(keyboards.setups[0].layoutGroup, 2);
    EXPECT_EQ(keyboards.setups[0].maxLength, 10);
    EXPECT_EQ(keyboards.setups[0].text, u"AB");
    EXPECT_EQ(keyboards.setups[0].notifyWindow, layout.m_hWnd);
    // The program, in front, waits in its send: the keyboard takes the front itself once shown.
    EXPECT_TRUE(keyboards.setups[0].takeFront);

    // The layout window ending the application during the run: the keyboard ends and goes after its run,
    // the program is closed, and the manager's request handler returns without it.
    keyboards.events.clear();
    keyboards.duringRun = [&] { manager.reset(); };
    ::PostMessageW(peer, WM_APP + 4, 2, 10);
    ASSERT_TRUE(PumpPlainUntil([&] { return Lines("close").size() == 1; }));
    EXPECT_EQ(keyboards.events, (std::vector<std::string>{"activate 0", "run", "ended", "deleted"}));
}

// The operator types for longer than 5 s while the program waits in its keyboard request, so Windows counts
// the program as hung. What the pendant sends inside that request (the answer, the raise after it) must
// still arrive, and so must a send soon after it, while the verdict may still be the run's doing; a send
// past that grace gives up on the hung program at once, and the program is reported once.
TEST_F(ExternalMng, InsideItsRequestAProgramThatWindowsCountsHungStillGetsItsAnswer) {
    FakeKeyboards keyboards;
    HWND peer = StartPeer();
    ASSERT_NE(peer, nullptr);
    WindowsHangRule windows;
    keyboards.duringRun = [&] {
        windows.hung.insert(peer);
        keyboards.Answer(L"XY", 0);
    };
    layout.reports.clear();
    ::PostMessageW(peer, WM_APP + 4, 2, 10);
    ASSERT_TRUE(PumpPlainUntil([&] { return !Lines("keyboard request returned").empty(); }))
        << ReadBytes(log);
    EXPECT_EQ(Lines("code 20000"), (std::vector<std::string>{"code 20000 258 5767168"}));
    EXPECT_EQ(Lines("code 20001 4 2").size(), 1u);
    EXPECT_EQ(Reported(EXE2VPX_END_CMD), 0u);
    ASSERT_EQ(windows.sends.size(), 2u);
    for (const auto& send : windows.sends) EXPECT_EQ(send.flags, static_cast<UINT>(SMTO_NORMAL)) << send.code;

    windows.sends.clear();
    manager->SendAlarm(1);
    ASSERT_EQ(windows.sends.size(), 1u);
    EXPECT_EQ(windows.sends[0].flags, static_cast<UINT>(SMTO_NORMAL));
    EXPECT_EQ(Lines("code 20003").size(), 1u);

    // Past the grace too Windows' verdict decides nothing: the program that answers is not ended.
    windows.sends.clear();
    windows.laterMs = kHeldGraceMs;
    manager->SendAlarm(1);
    manager->SendLanguage(1);
    ASSERT_EQ(windows.sends.size(), 2u);
    for (const auto& send : windows.sends) EXPECT_EQ(send.flags, static_cast<UINT>(SMTO_NORMAL)) << send.code;
    PumpPlain();
    EXPECT_EQ(Reported(EXE2VPX_END_CMD), 0u);
    EXPECT_EQ(Lines("code 20003").size(), 2u);
    EXPECT_EQ(Lines("code 20005").size(), 1u);
}

// A program busy for 6 s, which Windows counts as not responding after 5 s, with a reply time-out of 10 s:
// the send waits for it, its answer is taken and it is not ended. Meanwhile the screen thread still takes
// the messages other threads send it.
TEST_F(ExternalMng, ABusyProgramIsWaitedForUntilItsReplyTimeout) {
    SetReplyTimeout(100);
    HWND peer = StartPeer();
    ASSERT_NE(peer, nullptr);
    WindowsHangRule windows;
    windows.laterMs = kHeldGraceMs; // no hold of ours could explain Windows' verdict
    layout.reports.clear();
    ::PostMessageW(peer, WM_APP + 2, 0, 6000);
    ASSERT_TRUE(PumpPlainUntil([&] { return !Lines("hang 6000").empty(); }, 5000));
    windows.hung.insert(peer);
    std::atomic<bool> sending{false}, answered{false}, takenWhileBusy{false};
    std::thread other([&] {
        while (!sending) ::Sleep(1);
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(layout.m_hWnd, WM_NULL, 0, 0, SMTO_NORMAL, 20000, &ignored);
        takenWhileBusy = Lines("code 20003").empty();
        answered = true;
    });
    sending = true;
    const uint32_t alarm = 1;
    EXPECT_TRUE(manager->SendCopyData(VPX2EXE_ALARM_CMD, sizeof alarm, &alarm));
    PumpPlainUntil([&] { return answered.load(); });
    other.join();
    EXPECT_TRUE(takenWhileBusy);
    EXPECT_EQ(Lines("code 20003"), (std::vector<std::string>{"code 20003 4 1"}));
    ASSERT_EQ(windows.Sends().size(), 1u);
    EXPECT_EQ(windows.sends[0].flags, static_cast<UINT>(SMTO_NORMAL));
    EXPECT_EQ(windows.sends[0].timeoutMs, 10000u);
    PumpPlain();
    EXPECT_EQ(Reported(EXE2VPX_END_CMD), 0u);
    manager.reset();
    EXPECT_TRUE(PumpPlainUntil([&] { return Lines("close").size() == 1; }));
    EXPECT_TRUE(layout.timeouts.empty());
}

TEST_F(ExternalMng, AProgramThatStopsAnsweringIsReportedOnceAndTheErrorDialogNamesIt) {
    HWND peer = StartPeer();
    ASSERT_NE(peer, nullptr);
    WindowsHangRule windows;
    layout.reports.clear();
    ::PostMessageW(peer, WM_APP + 2, 0, 0); // hangs
    ASSERT_TRUE(PumpPlainUntil([&] { return !Lines("hang 0").empty(); }, 5000));
    const uint32_t active = 2;
    EXPECT_FALSE(manager->SendCopyData(VPX2EXE_CONTROL_CMD, 4, &active));
    // The program is being ended: a later send does not wait for it again.
    manager->SendAlarm(1);
    ASSERT_EQ(windows.Sends().size(), 1u);
    EXPECT_EQ(windows.sends[0].code, VPX2EXE_CONTROL_CMD);
    EXPECT_EQ(windows.sends[0].flags, static_cast<UINT>(SMTO_NORMAL));
    EXPECT_EQ(windows.sends[0].timeoutMs, 3000u); // the controller's default of 30
    PumpPlain();
    EXPECT_EQ(Reported(EXE2VPX_END_CMD), 1u);
    manager.reset();
    ASSERT_TRUE(PumpPlainUntil([&] { return layout.timeouts.size() == 1; }, 3000));
    EXPECT_EQ(layout.timeouts[0].code, VPX2EXE_CONTROL_CMD);
    EXPECT_EQ(std::u16string(layout.timeouts[0].program), std::u16string(program.begin(), program.end()));

    // The error dialog: one at a time; a second report ends the first.
    for (int round = 0; round < 2; ++round) {
        auto* report = new external::TimeoutReport(layout.timeouts[0]);
        report->window = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(layout.m_hWnd));
        ShowAppErrReport(report);
        ASSERT_TRUE(PumpPlainUntil([] { return GetAppErrDialog() != nullptr; }, 5000)) << round;
    }
    HWND dialog = GetAppErrDialog();
    wchar_t text[300] = {};
    ::GetWindowTextW(dialog, text, 300);
    EXPECT_STREQ(text, L"Pendant Window");
    ::GetDlgItemTextW(dialog, IDC_APP_ERROR_CODE, text, 300);
    EXPECT_STREQ(text, L"VPX2EXE_CONTROL_CMD");
    ::GetDlgItemTextW(dialog, IDC_APP_ERROR_PROGRAM, text, 300);
    EXPECT_EQ(std::wstring(text), program);
    int dialogs = 0;
    ::EnumWindows(
        [](HWND w, LPARAM count) -> BOOL {
            wchar_t title[64] = {};
            ::GetWindowTextW(w, title, 64);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(w, &pid);
            if (pid == ::GetCurrentProcessId() && std::wstring(title) == L"Pendant Window" &&
                ::IsWindowVisible(w))
                ++*reinterpret_cast<int*>(count);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    EXPECT_EQ(dialogs, 1);
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_APP_ERROR_OK, BN_CLICKED), 0);
    EXPECT_TRUE(PumpPlainUntil([] { return GetAppErrDialog() == nullptr; }, 5000));
    CancelAppErrDialog(); // joins the last worker
}

} // namespace
