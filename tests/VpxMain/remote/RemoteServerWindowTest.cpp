// The remote-operation server's hosting window against a server window of this process (adopted as the
// started server), with its timers shortened: the liveness probe, the watchdog, the operator's
// permission, the client's keys and their release, the reports and the end.
#include "VpxMain/input/CInputStatic.h"
#include "VpxMain/remote/CAppRemote.h"
#include "VpxMain/remote/RemoteSettingsFile.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/AfxResource.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/VpxMain/base/FakeCoreServices.h"
#include "tests/VpxMain/hosted/WindowsHangRule.h"
#include "tests/VpxMain/link/StillModeSwitch.h"
#include "tests/support/MessagePump.h"
#include "ui/base/portable/PendantMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

// The server's side: a window that logs the codes it gets.
struct ServerLog {
    std::vector<uint32_t> codes;
    std::vector<std::vector<uint8_t>> data;
    size_t Count(uint32_t code) const {
        size_t n = 0;
        for (uint32_t c : codes) n += c == code;
        return n;
    }
};

LRESULT CALLBACK ServerProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* log = reinterpret_cast<ServerLog*>(GetWindowLongPtrW(wnd, GWLP_USERDATA));
        auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        log->codes.push_back(static_cast<uint32_t>(copy->dwData));
        auto* p = static_cast<uint8_t*>(copy->lpData);
        log->data.emplace_back(p, p + copy->cbData);
        return 1;
    }
    return DefWindowProcW(wnd, message, wParam, lParam);
}

// The pendant in front, its main window at 0,0 640 x 536 on a 1000 x 1000 screen.
struct FakeScreen : remote::IRemoteInputScreen {
    bool PendantInFront() const override { return true; }
    void ScreenSize(int32_t& w, int32_t& h) const override { w = 1000, h = 1000; }
    bool PendantAt(int32_t x, int32_t y) const override { return x < 640 && y < 536; }
    uint16_t ScanCode(uint16_t vk) const override { return vk == 0x25 ? 0x4B : 0; }
};

struct Injected {
    std::vector<std::vector<INPUT>> calls;
    std::vector<std::chrono::steady_clock::time_point> times;
};

class RemoteServerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW cls{};
        cls.lpfnWndProc = ServerProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"RemoteTestServer";
        RegisterClassW(&cls);
        main.CreateEx(0, nullptr, L"Main", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 536), nullptr, 0);
        server = CreateWindowW(L"RemoteTestServer", L"Quorvanex", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
        SetWindowLongPtrW(server, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&log));
        RemoteServerHost host;
        host.mainWindow = main.m_hWnd;
        host.reselectKeyMode = [this] { ++reselects; };
        host.mainMenuFocused = [] { return false; };
        host.sendInput = [this](UINT n, INPUT* in) {
            injected.calls.emplace_back(in, in + n);
            injected.times.push_back(std::chrono::steady_clock::now());
            return n;
        };
        host.screen = std::make_shared<FakeScreen>();
        host.setKeyBitmap = [this](const uint8_t(&b)[8]) { bitmaps.push_back(std::to_array(b)); };
        host.enableKeyBitmap = [this](uint32_t f) { enabled.push_back(f); };
        host.modeSwitch = withModeSwitch ? &modeSwitch : nullptr;
        host.report = [this](const std::array<uint8_t, 40>& r) { reports.push_back(r); };
        host.aliveMs = 100;
        host.watchdogMs = 800;
        host.askMs = 300;
        // The server window is this test's own thread, which a loaded machine can keep from taking a
        // liveness probe for longer than a shortened bound: the probe would count the server as lost.
        host.sendBoundMs = RemoteServerHost{}.sendBoundMs;
        app = std::make_unique<CAppRemote>(host);
        ASSERT_EQ(0, app->CreateRemoteWindow(&main));
        app->AdoptServerProcess(GetCurrentProcessId());
        // The liveness thread's probes are sends that give up at once to a thread that has taken no
        // message for 5 s; a test program started on a loaded machine may not have taken one yet.
        PumpPlain();
    }
    void TearDown() override {
        app.reset();
        DestroyWindow(server);
        main.DestroyWindow();
    }

    LRESULT Send(uint32_t code, const std::vector<uint8_t>& bytes, HWND from = nullptr) {
        COPYDATASTRUCT copy{code, static_cast<DWORD>(bytes.size()), const_cast<uint8_t*>(bytes.data())};
        return SendMessageW(app->m_hWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(from ? from : server),
                            reinterpret_cast<LPARAM>(&copy));
    }
    static std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
        std::vector<uint8_t> b;
        for (uint32_t w : words)
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
        return b;
    }
    static std::vector<uint8_t> Ask(const char* client, uint32_t flag) {
        std::vector<uint8_t> b(24, 0);
        std::memcpy(b.data(), client, std::strlen(client));
        std::memcpy(b.data() + 20, &flag, 4);
        return b;
    }
    static std::vector<uint8_t> Key(uint16_t vk, uint32_t flags) {
        std::vector<uint8_t> r(28, 0);
        r[0] = 1;
        std::memcpy(r.data() + 4, &vk, 2);
        std::memcpy(r.data() + 8, &flags, 4);
        return r;
    }
    // An absolute mouse record over the main window (x, y 0-65535 over the screen).
    static std::vector<uint8_t> Mouse(uint32_t x, uint32_t y, uint32_t flags) {
        std::vector<uint8_t> r = Words({0, x, y, 0, flags});
        r.resize(28, 0);
        return r;
    }
    void Up() {
        ASSERT_EQ(1, Send(1, Words({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(server))})));
        PumpPlainUntil([&] { return log.Count(5) >= 1; }, 5000); // at least one probe
        ASSERT_GE(log.Count(5), 1u);
        Send(5, Words({1, 0}));
    }
    void Connect() {
        Up();
        Send(3, Ask("client-7", 0));
        ASSERT_EQ(1, app->IsRemoteConnected());
    }
    std::vector<uint16_t> States() const {
        std::vector<uint16_t> s;
        for (auto& r : reports) s.push_back(static_cast<uint16_t>(r[0] + (r[1] ? 2 : 0)));
        return s;
    }
    uint32_t LastAnswer(uint32_t code) const {
        for (size_t i = log.codes.size(); i-- > 0;)
            if (log.codes[i] == code && log.data[i].size() == 4) return log.data[i][0];
        return 0xFF;
    }

    FakeCoreServices services;
    CWnd main;
    HWND server = nullptr;
    ServerLog log;
    Injected injected;
    int reselects = 0;
    std::vector<std::array<uint8_t, 8>> bitmaps;
    StillModeSwitch modeSwitch;
    bool withModeSwitch = true;
    std::vector<uint32_t> enabled;
    std::vector<std::array<uint8_t, 40>> reports;
    std::unique_ptr<CAppRemote> app;
};

TEST_F(RemoteServerWindow, UpProbesEveryIntervalAndReportsReadyOnce) {
    Up();
    Send(5, Words({1, 0}));
    PumpPlainUntil([&] { return log.Count(5) >= 3; }, 5000);
    Send(5, Words({1, 0}));
    EXPECT_GE(log.Count(5), 3u);
    EXPECT_EQ((std::vector<uint16_t>{1}), States());
    EXPECT_TRUE(app->IsLivenessRunning());
    EXPECT_EQ(server, app->GetServerWnd());
}

// Handling the server's alive answer may run a request inside the server's send to the pendant, and Windows
// then counts the waiting server as not responding; a thread waiting in its own send still takes a probe.
// So the probe goes with SMTO_NORMAL and its bound, and a server Windows counts hung keeps its client.
TEST_F(RemoteServerWindow, AServerThatWindowsCountsHungIsStillProbedWithinTheBound) {
    WindowsHangRule windows;
    windows.hung.insert(server);
    Up();
    const size_t before = log.Count(5);
    EXPECT_TRUE(PumpPlainUntil([&] { return log.Count(5) >= before + 2; }, 5000));
    EXPECT_TRUE(app->IsLivenessRunning());
    app.reset(); // the probe's thread ends before the rule goes
    size_t probes = 0;
    for (const auto& send : windows.Sends()) {
        if (send.window != server || send.code != 5) continue;
        ++probes;
        EXPECT_EQ(send.flags, static_cast<UINT>(SMTO_NORMAL));
        EXPECT_EQ(send.timeoutMs, RemoteServerHost{}.sendBoundMs);
    }
    EXPECT_GE(probes, 2u);
}

TEST_F(RemoteServerWindow, ForeignSendersAndWrongLengthsAreIgnored) {
    EXPECT_EQ(
        0, Send(1, Words({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(server))}), GetDesktopWindow()));
    EXPECT_EQ(0, Send(1, Words({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(server)), 0})));
    // A reported window of another process is not taken.
    EXPECT_EQ(1, Send(1, Words({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GetDesktopWindow()))})));
    EXPECT_EQ(nullptr, app->GetServerWnd());
    EXPECT_EQ(0, Send(3, std::vector<uint8_t>(20, 'x')));
    EXPECT_EQ(0, Send(4, std::vector<uint8_t>(27, 0)));
    EXPECT_EQ(0, Send(6, {}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(RemoteServerWindow, AskFlagZeroConnectsWithTheClientText) {
    Connect();
    EXPECT_EQ(1u, LastAnswer(3));
    ASSERT_EQ((std::vector<uint16_t>{1, 3}), States());
    EXPECT_EQ(0, std::memcmp(reports.back().data() + 4, "client-7", 9));
    EXPECT_EQ(1u, enabled.back());
    EXPECT_GE(reselects, 1);
    // A second request while connected is ignored.
    Send(3, Ask("other", 1));
    EXPECT_FALSE(app->IsAsking());
}

TEST_F(RemoteServerWindow, AskFlagOneAsksTheOperator) {
    Up();
    Send(3, Ask("client-9", 1));
    ASSERT_TRUE(app->IsAsking());
    HWND dialog = app->GetPermissionWnd();
    EXPECT_TRUE(IsWindowVisible(dialog));
    // Both lines of the question fit their statics in the dialog's font (a narrower line wraps and is cut).
    HFONT font = reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, IDC_CONFIRM_BUTTON1, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    HDC dc = GetDC(dialog);
    HGDIOBJ old = SelectObject(dc, font);
    for (int id : {IDC_CONFIRM_LINE1, IDC_CONFIRM_LINE2}) {
        auto* line = static_cast<CInputStatic*>(CWnd::FromHandlePermanent(GetDlgItem(dialog, id)));
        ASSERT_NE(line, nullptr);
        const CString& text = line->GetText();
        ASSERT_FALSE(text.IsEmpty()) << id;
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.GetString(), text.GetLength(), &extent);
        RECT rect{};
        GetClientRect(line->m_hWnd, &rect);
        EXPECT_LE(extent.cx, rect.right) << id;
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    Send(3, Ask("client-10", 1)); // ignored while asking
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CONFIRM_BUTTON1, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_CONFIRM_BUTTON1)));
    PumpPlain();
    EXPECT_FALSE(app->IsAsking());
    EXPECT_EQ(1u, LastAnswer(3));
    EXPECT_EQ(1, app->IsRemoteConnected());
    EXPECT_EQ(0, std::memcmp(reports.back().data() + 4, "client-9", 9));
}

// Another process can post anything to the hidden window: neither an "allow" nor a lost server counts
// unless it came from the dialog or the liveness thread.
TEST_F(RemoteServerWindow, PostedAnswersAndLossesDecideNothing) {
    Up();
    Send(3, Ask("client-9", 1));
    ASSERT_TRUE(app->IsAsking());
    for (WPARAM value : {0, 1, 2109})
        PostMessageW(app->m_hWnd, WM_PP_ALERT_CLOSED, value, IDC_CONFIRM_BUTTON1);
    PostMessageW(app->m_hWnd, WM_PP_REMOTE_ALIVE_LOST, 0, 0);
    PumpPlain();
    EXPECT_TRUE(app->IsAsking());
    EXPECT_EQ(0, app->IsRemoteConnected());
    EXPECT_EQ(0u, log.Count(3));
    EXPECT_TRUE(app->IsLivenessRunning());
    // The operator's own answer still counts.
    HWND dialog = app->GetPermissionWnd();
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_CONFIRM_BUTTON2, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_CONFIRM_BUTTON2)));
    PumpPlain();
    EXPECT_FALSE(app->IsAsking());
    EXPECT_EQ(0u, LastAnswer(3));
    EXPECT_EQ(0, app->IsRemoteConnected());
}

TEST_F(RemoteServerWindow, NoAnswerInTimeRefuses) {
    Up();
    Send(3, Ask("client-9", 1));
    PumpPlainUntil([&] { return !app->IsAsking(); }, 5000); // the ask timer runs out
    EXPECT_FALSE(app->IsAsking());
    EXPECT_EQ(0u, LastAnswer(3));
    EXPECT_EQ(0, app->IsRemoteConnected());
    EXPECT_EQ((std::vector<uint16_t>{1}), States());
}

// A host that cannot put the question refuses a client at once instead of leaving it unanswered.
class RemoteServerWithoutModeSwitch : public RemoteServerWindow {
protected:
    RemoteServerWithoutModeSwitch() { withModeSwitch = false; }
};

TEST_F(RemoteServerWithoutModeSwitch, AClientThatAsksIsRefusedAtOnce) {
    Up();
    Send(3, Ask("client-9", 1));
    EXPECT_FALSE(app->IsAsking());
    EXPECT_EQ(0u, LastAnswer(3));
    EXPECT_EQ(0, app->IsRemoteConnected());
}

TEST_F(RemoteServerWindow, KeysPressThenReleaseLaterAndOnlyTableKeys) {
    Connect();
    bitmaps.clear();
    std::vector<uint8_t> records;
    for (auto r : {Key(0x9D, 1), Key(0x8006, 1), Key(0x41, 1), Key(0x9D, 2), Key(0x8006, 2)})
        records.insert(records.end(), r.begin(), r.end());
    EXPECT_EQ(1, Send(4, records));
    // The releases come later on the window's timer: the window does not wait for them.
    ASSERT_EQ(1u, injected.calls.size());
    ASSERT_TRUE(PumpPlainUntil([&] { return injected.calls.size() == 2u; }, 5000));
    // One record a call; 0x8006 only moves the bitmap, never reaching the system as a key.
    ASSERT_EQ(1u, injected.calls[0].size());
    EXPECT_EQ(0x9D, injected.calls[0][0].ki.wVk);
    ASSERT_EQ(1u, injected.calls[1].size());
    EXPECT_EQ(0x9D, injected.calls[1][0].ki.wVk);
    EXPECT_GE(injected.times[1] - injected.times[0], std::chrono::milliseconds(24));
    ASSERT_EQ(2u, bitmaps.size());
    EXPECT_EQ((std::array<uint8_t, 8>{0, 1, 0x10}), bitmaps[0]);
    EXPECT_EQ((std::array<uint8_t, 8>{}), bitmaps[1]);

    // A click outside the main dialog is not injected.
    std::vector<uint8_t> click(28, 0);
    int32_t away = 5000;
    std::memcpy(click.data() + 4, &away, 4);
    std::memcpy(click.data() + 8, &away, 4);
    Send(4, click);
    EXPECT_EQ(2u, injected.calls.size());
}

TEST_F(RemoteServerWindow, ClientLeavingReleasesEveryHeldKey) {
    Connect();
    std::vector<uint8_t> records;
    for (auto r : {Key(0x9D, 1), Key(0x8006, 1)}) records.insert(records.end(), r.begin(), r.end());
    Send(4, records);
    Send(4, Mouse(100, 100, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTDOWN));
    injected.calls.clear();
    const size_t probes = log.Count(5);
    PumpPlainUntil([&] { return log.Count(5) > probes; }, 5000); // one more probe
    Send(5, Words({1, 0}));                                      // ready, no client
    EXPECT_EQ(0, app->IsRemoteConnected());
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 1}), States());
    ASSERT_EQ(2u, injected.calls.size());
    ASSERT_EQ(1u, injected.calls[0].size());
    EXPECT_EQ(0x9D, injected.calls[0][0].ki.wVk);
    EXPECT_EQ(static_cast<DWORD>(KEYEVENTF_KEYUP | KEYEVENTF_EXTENDEDKEY), injected.calls[0][0].ki.dwFlags);
    // The button pressed remotely is let go too, where the cursor is.
    ASSERT_EQ(1u, injected.calls[1].size());
    EXPECT_EQ(static_cast<DWORD>(INPUT_MOUSE), injected.calls[1][0].type);
    EXPECT_EQ(static_cast<DWORD>(MOUSEEVENTF_LEFTUP), injected.calls[1][0].mi.dwFlags);
    EXPECT_EQ((std::array<uint8_t, 8>{}), bitmaps.back());
    EXPECT_EQ(0u, enabled.back());
}

TEST_F(RemoteServerWindow, SilentServerRunsOutTheWatchdog) {
    Connect();
    // Probes go out, no answer comes back: the watchdog drops the server.
    PumpPlainUntil([&] { return log.Count(2) >= 1; }, 5000);
    EXPECT_EQ(0, app->IsRemoteConnected());
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 0}), States());
    EXPECT_EQ(1u, log.Count(2));
    EXPECT_FALSE(app->IsLivenessRunning());
}

TEST_F(RemoteServerWindow, EndServerSignalsStopsAndClearsTheUsers) {
    ScratchFolder folder;
    struct One : remote::IRemoteUserSource {
        int UserCount(uint32_t& c) override { return c = 1, 0; }
        int UserPage(uint32_t, std::array<uint8_t, remote::kUserPageBytes>& p) override {
            p[0] = 1;
            std::memcpy(p.data() + 4, "op", 2);
            return 0;
        }
    } users;
    ASSERT_EQ(0, WriteRemoteLoginUsers(users));
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, L"QUORVANEX_END_EVENT_FROM_OTHER_APP");
    Connect();
    app->EndServer();
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(end, 0));
    CloseHandle(end);
    EXPECT_FALSE(app->IsLivenessRunning());
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 0}), States());
    EXPECT_EQ(std::string::npos, ReadBytes(kRemoteSettingsPath).find("username_001"));
}

// The stand-in server started for real, from the program folder, as its own process.
class StartedRemoteServer : public RemoteServerWindow {
protected:
    void SetUp() override {
        RemoteServerWindow::SetUp();
        app = std::make_unique<CAppRemote>(Host());
        ASSERT_EQ(0, app->CreateRemoteWindow(&main));
        std::wstring folder = scratch.Path();
        services.programFolder = std::u16string(folder.begin(), folder.end());
        CreateDirectoryW(L"DiskOnChip", nullptr);
        CreateDirectoryW(kRemoteSettingsFolder, nullptr);
        ASSERT_TRUE(
            CopyFileW((AfxGetModuleFolder() + L"..\\..\\support\\hosted-peer\\HostedPeer.exe").GetString(),
                      L"DiskOnChip\\Quorvanex\\Quorvanex.exe", FALSE));
        peerLog = folder + L"peer.log";
        SetEnvironmentVariableW(L"VPX_PEER_LOG", peerLog.c_str());
    }
    void TearDown() override {
        // Every started process ends, also after a failed check.
        if (serverPid)
            if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, serverPid)) {
                if (WaitForSingleObject(process, 3000) != WAIT_OBJECT_0) TerminateProcess(process, 1);
                CloseHandle(process);
            }
        SetEnvironmentVariableW(L"VPX_PEER_LOG", nullptr);
        RemoteServerWindow::TearDown();
    }
    RemoteServerHost Host() {
        RemoteServerHost host;
        host.mainWindow = main.m_hWnd;
        host.mainMenuFocused = [] { return false; };
        host.sendInput = [this](UINT n, INPUT* in) {
            injected.calls.emplace_back(in, in + n);
            return n;
        };
        host.screen = std::make_shared<FakeScreen>();
        host.setKeyBitmap = [this](const uint8_t(&b)[8]) { bitmaps.push_back(std::to_array(b)); };
        host.report = [this](const std::array<uint8_t, 40>& r) { reports.push_back(r); };
        host.aliveMs = 100;
        host.watchdogMs = 800;
        host.sendBoundMs = 300;
        return host;
    }
    std::string PeerLog() { return ReadBytes(peerLog); }

    int Start() {
        int result = app->StartApp();
        serverPid = app->GetProcessId();
        return result;
    }

    ScratchFolder scratch;
    std::wstring peerLog;
    DWORD serverPid = 0;
};

TEST_F(StartedRemoteServer, StartsHiddenConnectsReplaysKeysAndEndsOnTheEvent) {
    struct One : remote::IRemoteUserSource {
        int UserCount(uint32_t& c) override { return c = 1, 0; }
        int UserPage(uint32_t, std::array<uint8_t, remote::kUserPageBytes>& p) override {
            p[0] = 1;
            std::memcpy(p.data() + 4, "op1", 3);
            std::memcpy(p.data() + 4 + 17, "abc", 3);
            return 0;
        }
    } users;
    ASSERT_EQ(0, WriteRemoteLoginUsers(users));
    ASSERT_EQ(0, Start());
    ASSERT_TRUE(PumpPlainUntil([&] { return app->GetServerWnd() != nullptr; }, 8000));
    HWND serverWnd = app->GetServerWnd();
    // The peer may write its log after its window shows.
    std::string log;
    PumpPlainUntil(
        [&] {
            log = PeerLog();
            return log.find("server-command-line") != std::string::npos &&
                   log.find("server-user op1\n") != std::string::npos;
        },
        5000);
    EXPECT_NE(std::string::npos, log.find("server-command-line")) << log;
    EXPECT_NE(std::string::npos,
              log.find(" /L1 /H" + std::to_string(reinterpret_cast<uintptr_t>(app->m_hWnd))));
    EXPECT_NE(std::string::npos, log.find("server-user op1\n"));
    EXPECT_EQ(std::string::npos, log.find("162636")); // the peer never logs a password
    ASSERT_TRUE(PumpPlainUntil([&] { return !reports.empty(); }, 3000));
    EXPECT_EQ((std::vector<uint16_t>{1}), States());

    PostMessageW(serverWnd, WM_APP + 22, 0, 0);
    ASSERT_TRUE(PumpPlainUntil([&] { return app->IsRemoteConnected() == 1; }, 3000));
    PostMessageW(serverWnd, WM_APP + 21, 1, 1);
    PostMessageW(serverWnd, WM_APP + 23, 0, 0);
    ASSERT_TRUE(PumpPlainUntil([&] { return injected.calls.size() == 2; }, 3000));
    EXPECT_EQ(0x9D, injected.calls[1][0].ki.wVk);
    EXPECT_EQ((std::vector<uint16_t>{1, 3}), States());

    app->EndServer();
    EXPECT_FALSE(app->IsLivenessRunning());
    EXPECT_EQ((std::vector<uint16_t>{1, 3, 0}), States());
    EXPECT_TRUE(PumpPlainUntil([&] { return PeerLog().find("server-end") != std::string::npos; }, 5000));
    log = PeerLog();
    EXPECT_NE(std::string::npos, log.find("server-code 5 0"));
    EXPECT_NE(std::string::npos, log.find("server-code 3 4"));
    EXPECT_EQ(std::string::npos, ReadBytes(kRemoteSettingsPath).find("username_001"));
}

TEST_F(StartedRemoteServer, AHungServerRunsOutTheWatchdogWhileThePendantAnswers) {
    ASSERT_EQ(0, Start());
    ASSERT_TRUE(PumpPlainUntil([&] { return app->GetServerWnd() != nullptr; }, 8000));
    ASSERT_TRUE(PumpPlainUntil([&] { return !reports.empty(); }, 3000));
    PostMessageW(app->GetServerWnd(), WM_APP + 24, 0, 0);
    const ULONGLONG start = GetTickCount64();
    EXPECT_TRUE(PumpPlainUntil([&] { return States().back() == 0; }, 5000));
    EXPECT_LT(GetTickCount64() - start, 3000u);
    EXPECT_FALSE(app->IsLivenessRunning());
    // The pendant's window still answers at once.
    DWORD_PTR answer = 0;
    EXPECT_NE(0, SendMessageTimeoutW(app->m_hWnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &answer));
    app->EndServer();
}

} // namespace
