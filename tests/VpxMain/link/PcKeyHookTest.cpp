// The keyboard hook under the system's own keyboard input: taps of the pendant's keys reach the latch and
// wake the link, keys pressed while another program is in front do not count; no message posted to its
// thread ends it, a hook whose thread has gone is put back within a second, a thread held from its wait
// counts as no hook until it comes back, a run of slow calls sets the hook anew once, a hook dropped
// behind the object's back takes keys again after a resume, an unlock or the routine cadence (and the
// trace says which renewals found it dropped), a call waiting for the old hook is taken before that hook is
// removed, a WM_CLOSE from another process leaves the notice window, a session registration that failed
// is tried again on the cadence once the session service is ready, and the stop ends the thread even
// while its queue is flooded. Bounds of seconds in the waits only tell a hang from progress.
#include "VpxMain/link/CPcKeyHook.h"
#include "VpxMain/link/CSessionWakeWindow.h"
#include "VpxMain/link/ControllerLink.h"
#include "tests/support/KeyFollower.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, 8>;
using Clock = std::chrono::steady_clock;
const Bytes kFive{0, 0, 0, 0, 0, 0x04, 0, 0};
const Bytes kSix{0, 0, 0, 0, 0, 0x08, 0, 0};
constexpr UINT kEndThread = WM_APP + 7;

void Send(BYTE key, bool up, DWORD time = 0) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    input.ki.time = time;
    SendInput(1, &input, sizeof input);
}

void Tap(BYTE key, DWORD time = 0) {
    Send(key, false, time);
    Send(key, true, time);
}

// A read of the link thread, a key slot after the one before.
Bytes ReadLatch(CPcKeyLatch& latch) {
    static uint64_t slotMs = 0;
    slotMs += CPcKeyLatch::kShowMs;
    uint8_t out[8];
    latch.Read(out, slotMs, true, [](uint32_t) { return false; });
    Bytes bytes;
    std::copy(out, out + 8, bytes.begin());
    return bytes;
}

// The pendant's trace goes to a file of this test program's own, named before anything is traced (the
// trace looks at its switch once per process).
const std::wstring g_tracePath = [] {
    wchar_t folder[MAX_PATH], file[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"pkh", 0, file);
    SetEnvironmentVariableW(L"VPXMAIN_LINK_LOG", file);
    return std::wstring(file);
}();

std::string TraceText() {
    HANDLE file = CreateFileW(g_tracePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    std::string text;
    if (file == INVALID_HANDLE_VALUE) return text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got) text.append(chunk, got);
    CloseHandle(file);
    return text;
}

// The hook's trace lines written after `from` (a length of the trace), without their time.
std::vector<std::string> HookLinesSince(size_t from) {
    const std::string text = TraceText();
    std::vector<std::string> lines;
    for (size_t at = from, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const size_t kind = text.find(" pchook ", at);
        if (kind < end) lines.push_back(text.substr(kind + 8, end - kind - 8));
    }
    return lines;
}

// Every hook the object sets goes through here: the test counts them and may drop the last one.
std::atomic<int> g_hooksSet{0};
std::atomic<HHOOK> g_lastHook{nullptr};

// Armed by a test, the next renewal first has a key pressed by another thread and waits until the
// system's call for it waits in the hook thread's queue (the old hook's call); the removal of the old hook
// that follows records whether the latch had the press by then.
std::atomic<CPcKeyLatch*> g_latchAtRenewal{nullptr};
std::atomic<bool> g_callWaited{false}, g_pressTakenAtRemoval{false}, g_removed{false};
std::thread g_presser;

bool SentMessageWaiting() { return (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) != 0; }

HHOOK CountedSetHook(HOOKPROC proc) {
    if (g_latchAtRenewal.load() && !g_presser.joinable()) {
        g_presser = std::thread([] { Send('5', false); });
        for (const auto end = Clock::now() + std::chrono::seconds(5); !SentMessageWaiting(); Sleep(1))
            if (Clock::now() > end) break;
        g_callWaited = SentMessageWaiting();
    }
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, proc, GetModuleHandleW(nullptr), 0);
    if (hook) {
        g_lastHook = hook;
        ++g_hooksSet;
    }
    return hook;
}

BOOL CountedUnhook(HHOOK hook) {
    if (CPcKeyLatch* latch = g_latchAtRenewal.exchange(nullptr)) {
        g_pressTakenAtRemoval = latch->AnyHeld();
        g_removed = true;
    }
    return UnhookWindowsHookEx(hook);
}

bool HasThread(DWORD id) {
    const std::vector<DWORD> ids = ThreadIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Polls the condition (as link thread 1 would look) until it holds or the bound passes; the bounds given
// are seconds, far past any wait of the hook's, and only tell a hang from progress.
template <typename Condition> bool WaitUntil(Condition condition, std::chrono::milliseconds bound) {
    for (const auto end = Clock::now() + bound; !condition(); Sleep(5))
        if (Clock::now() > end) return false;
    return true;
}

// A pendant window in front and the hook started over it; the hook's thread found as the one it added.
class PcKeyHook : public testing::Test {
protected:
    void SetUp() override {
        m_window = CreateWindowExW(0, L"STATIC", L"pendant", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(m_window, nullptr);
        SetForegroundWindow(m_window);
        ASSERT_EQ(GetForegroundWindow(), m_window);
        m_root = m_window;
        m_wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
        m_before = ThreadIds();
        CPcKeyHook::SetHookForTest(CountedSetHook, CountedUnhook);
        m_hook = std::make_unique<CPcKeyHook>(RenewMs());
        ASSERT_TRUE(m_hook->Start(m_latch, m_root, m_wake));
        ASSERT_TRUE(m_hook->Running());
        m_hookThread = NewThread();
        ASSERT_NE(m_hookThread, 0u);
    }
    void TearDown() override {
        m_hook.reset();
        CPcKeyHook::SetHookForTest(nullptr);
        EXPECT_EQ(ThreadIds().size(), m_before.size()) << "the hook's thread was left behind";
        CloseHandle(m_wake);
        DestroyWindow(m_window);
    }
    virtual uint64_t RenewMs() const { return CPcKeyHook::kRenewMs; }
    // The thread the hook has now that was not there before it started, or 0.
    DWORD NewThread() const {
        for (DWORD id : ThreadIds())
            if (std::find(m_before.begin(), m_before.end(), id) == m_before.end()) return id;
        return 0;
    }
    // Taps the key and waits until the hook has taken its release.
    ::testing::AssertionResult TapTaken(BYTE key) {
        m_follower.Expect(key);
        Tap(key);
        if (m_follower.Released()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the tap of " << key << " never came through";
    }

    KeyFollower m_follower; // before the hook: called after it
    HWND m_window = nullptr;
    std::atomic<HWND> m_root{nullptr};
    HANDLE m_wake = nullptr;
    std::vector<DWORD> m_before;
    CPcKeyLatch m_latch;
    std::unique_ptr<CPcKeyHook> m_hook;
    DWORD m_hookThread = 0;
};

TEST_F(PcKeyHook, TapsInFrontReachTheLatchAndTheStopEndsTheThread) {
    HWND elsewhere = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(elsewhere, nullptr);
    m_root = elsewhere; // the foreground is not the pendant's
    ASSERT_TRUE(TapTaken('5'));
    m_root = m_window;
    ASSERT_TRUE(TapTaken('6'));
    EXPECT_EQ(WaitForSingleObject(m_wake, 0), WAIT_OBJECT_0) << "the tap in front did not wake the link";
    EXPECT_EQ(ReadLatch(m_latch), kSix) << "a tap in front goes out once, one elsewhere never";
    EXPECT_EQ(ReadLatch(m_latch), Bytes{}) << "a tap goes out once";
    EXPECT_FALSE(m_latch.AnyHeld());
    EXPECT_TRUE(m_hook->Running()) << "a key of its time was taken for a slow call";

    // The stop ends the thread itself: the thread has ended by the time it returns, on its own stop, with
    // no resume of the stop's (the thread was never suspended) and no other hand in it.
    HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, m_hookThread);
    ASSERT_NE(thread, nullptr);
    m_hook.reset();
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "the stop returned with its thread running";
    DWORD exitCode = STILL_ACTIVE;
    GetExitCodeThread(thread, &exitCode);
    EXPECT_EQ(exitCode, 0u) << "the thread did not end by returning";
    CloseHandle(thread);
    DestroyWindow(elsewhere);
}

TEST_F(PcKeyHook, PostedQuitLeavesTheHookInPlace) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PostThreadMessageW(m_hookThread, WM_QUIT, 0, 0))
            << "the thread has gone, round " << round;
        ASSERT_TRUE(TapTaken('5'));
        EXPECT_EQ(ReadLatch(m_latch), kFive) << "round " << round;
        EXPECT_EQ(ReadLatch(m_latch), Bytes{}) << "round " << round;
    }
    EXPECT_TRUE(m_hook->Running());
}

// The thread ends from inside, as a fault or another module's code on it would end it: a message hook of
// the test on that thread ends it when it takes a marker.
LRESULT CALLBACK EndThreadOnMarker(int code, WPARAM removed, LPARAM data) {
    if (code == HC_ACTION && reinterpret_cast<const MSG*>(data)->message == kEndThread) ExitThread(0);
    return CallNextHookEx(nullptr, code, removed, data);
}

// Wine 8 keeps the low-level hook of a thread that ended without removing it, and the desktop's keys then
// wait for it (none reached any hook for 10 s): the case looks for the hook put back, and taps nothing.
TEST_F(PcKeyHook, AHookWhoseThreadHasGoneIsPutBackWithinASecond) {
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, m_hookThread);
    ASSERT_NE(thread, nullptr);
    HHOOK ender = SetWindowsHookExW(WH_GETMESSAGE, EndThreadOnMarker, nullptr, m_hookThread);
    ASSERT_NE(ender, nullptr);
    // A look at the thread now: the next one is at most its period later, on the clock Keep() is given.
    const uint64_t lookedMs = LinkClockUs() / 1000;
    m_hook->Keep(lookedMs);
    ASSERT_TRUE(PostThreadMessageW(m_hookThread, kEndThread, 0, 0));
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the thread did not end";
    const auto gone = Clock::now();
    UnhookWindowsHookEx(ender);
    CloseHandle(thread);

    // However late each pass comes, the first one past the period starts a thread at once; its hook is in
    // place when the system has run it.
    DWORD putBack = 0;
    uint64_t lateMs = 0; // a pass past the period after which no thread was started
    const bool back = WaitUntil(
        [&] {
            const uint64_t now = LinkClockUs() / 1000;
            m_hook->Keep(now);
            for (DWORD id : ThreadIds())
                if (id != m_hookThread && std::find(m_before.begin(), m_before.end(), id) == m_before.end())
                    putBack = id;
            if (putBack == 0 && now >= lookedMs + CPcKeyHook::kCheckMs && lateMs == 0)
                lateMs = now - lookedMs;
            return m_hook->Running() && putBack != 0;
        },
        std::chrono::seconds(5));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gone);
    ASSERT_TRUE(back) << "no hook after " << took.count() << " ms";
    EXPECT_EQ(lateMs, 0u) << "no thread started by a pass " << lateMs << " ms after the look";
    std::printf("the thread gone, a hook back after %lld ms\n", static_cast<long long>(took.count()));
    HANDLE putBackThread = OpenThread(SYNCHRONIZE, FALSE, putBack);
    ASSERT_NE(putBackThread, nullptr);
    m_hook.reset();
    EXPECT_EQ(WaitForSingleObject(putBackThread, 0), WAIT_OBJECT_0)
        << "the stop left the hook put back running";
    CloseHandle(putBackThread);
    m_before = ThreadIds(); // Wine lists the ended thread for as long as its hook is kept
}

// Keys stamped two seconds ago, as a program that injects keys with an old time makes them: each call
// ends later than any time-out of the system. The first sets the hook anew; the rest of the run do not.
TEST_F(PcKeyHook, ARunOfLateCallsSetsTheHookAnewOnce) {
    const int setBefore = g_hooksSet;
    const HHOOK first = g_lastHook;
    const size_t traced = TraceText().size();
    for (BYTE key : {'7', '8', '9'}) {
        m_follower.Expect(key);
        Tap(key, GetTickCount() - 2000);
        ASSERT_TRUE(m_follower.Released());
        // As the link looks: the keys are read at the key slots until the hook is set anew.
        ASSERT_TRUE(WaitUntil([this] { return m_hook->Running(); }, std::chrono::seconds(5)))
            << "the hook was not set anew after the late tap of " << key;
    }
    ReadLatch(m_latch);
    ASSERT_TRUE(TapTaken('5')); // a call in time ends the run; every late one was handled before it
    EXPECT_EQ(ReadLatch(m_latch), kFive) << "the hook set anew takes no keys";
    EXPECT_EQ(g_hooksSet - setBefore, 1) << "a run of late calls sets the hook anew once";
    EXPECT_NE(g_lastHook.load(), first);
    const std::vector<std::string> lines = HookLinesSince(traced);
    ASSERT_EQ(lines.size(), 1u) << "one trace line per run";
    EXPECT_EQ(lines[0].rfind("renewed cause=slow-call dropped=0 late=", 0), 0u) << lines[0];
}

TEST_F(PcKeyHook, TheStopEndsTheThreadWhileAnotherFloodsItsQueue) {
    std::atomic<bool> flooding{true};
    std::atomic<int> posted{0};
    std::thread flooder([&] {
        for (UINT message = WM_USER; flooding; message = message == WM_USER ? WM_QUIT : WM_USER)
            if (PostThreadMessageW(m_hookThread, message, 0, 0)) ++posted;
    });
    ASSERT_TRUE(WaitUntil([&] { return posted > 1000; }, std::chrono::seconds(10)));
    ASSERT_TRUE(TapTaken('5')) << "the flood held the keys back";
    EXPECT_EQ(ReadLatch(m_latch), kFive) << "the flood kept the key from the latch";
    EXPECT_TRUE(HasThread(m_hookThread) && m_hook->Running()) << "the flood ended the hook before the stop";
    // The flood goes on until the stop has returned, or for a time far past any stop's.
    const auto stopping = Clock::now();
    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        m_hook->Stop();
        stopped = true;
    });
    const bool during = WaitUntil([&] { return stopped.load(); }, std::chrono::seconds(10));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - stopping);
    flooding = false;
    flooder.join();
    stopper.join();
    EXPECT_TRUE(during) << "the stop did not end the thread while the flood went on";
    std::printf("the stop during the flood took %lld ms\n", static_cast<long long>(took.count()));
}

// Another program suspends the hook's thread: its hook takes no key, so it counts as none (the link then
// reads the system's keys at every key slot) within about a second; resumed, it is back and takes keys
// again.
TEST_F(PcKeyHook, AThreadHeldFromItsWaitCountsAsNoHookUntilItComesBack) {
    HANDLE thread = OpenThread(THREAD_SUSPEND_RESUME, FALSE, m_hookThread);
    ASSERT_NE(thread, nullptr);
    const size_t traced = TraceText().size();
    auto keep = [this] { m_hook->Keep(LinkClockUs() / 1000); };
    ASSERT_NE(SuspendThread(thread), DWORD(-1));
    const auto held = Clock::now();
    // The thread's last beat is from before now: however late each pass comes, one more than kStallMs
    // after it on the clock Keep() is given finds no hook.
    const uint64_t heldMs = LinkClockUs() / 1000;
    uint64_t lateMs = 0; // a pass past the stall's bound that still found a hook
    const bool lost = WaitUntil(
        [&] {
            const uint64_t now = LinkClockUs() / 1000;
            m_hook->Keep(now);
            const bool running = m_hook->Running();
            if (running && now > heldMs + CPcKeyHook::kStallMs && lateMs == 0) lateMs = now - heldMs;
            return !running;
        },
        std::chrono::seconds(5));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - held);
    keep();
    EXPECT_TRUE(lost) << "a suspended thread still counts as a hook";
    EXPECT_EQ(lateMs, 0u) << "still a hook at a pass " << lateMs << " ms after the suspension";
    std::printf("the thread suspended, no hook after %lld ms\n", static_cast<long long>(took.count()));
    EXPECT_FALSE(m_hook->Running()) << "counted as back while still suspended";
    // A key pressed meanwhile reaches the system's state, which the link reads without a hook, and never
    // the latch. The press waits for the held hook's time-out (2 s under Wine 8; Windows waits up to 1 s
    // and then drops the hook), so it is sent from a thread of its own.
    auto change = [](BYTE key, bool up) {
        std::thread sender([=] { Send(key, up); });
        const bool seen = WaitUntil([=] { return ((GetAsyncKeyState(key) & 0x8000) == 0) == up; },
                                    std::chrono::seconds(10));
        sender.join();
        return seen;
    };
    EXPECT_TRUE(change('5', false)) << "the system never saw the press";
    EXPECT_TRUE(change('5', true)) << "the system never saw the release";
    keep();
    EXPECT_FALSE(m_hook->Running());
    ASSERT_EQ(ResumeThread(thread), 1u);
    CloseHandle(thread);
    EXPECT_TRUE(WaitUntil(
        [&] {
            keep();
            return m_hook->Running();
        },
        std::chrono::seconds(5)))
        << "the resumed thread does not count as a hook";
    EXPECT_EQ(ReadLatch(m_latch), Bytes{}) << "the latch kept a key from the time nothing read it";
    ASSERT_TRUE(TapTaken('6'));
    EXPECT_EQ(ReadLatch(m_latch), kSix) << "the resumed hook takes no keys";
    EXPECT_EQ(HookLinesSince(traced), (std::vector<std::string>{"lost cause=stalled", "back cause=stalled"}));
}

// The system drops the hook without a word (the test removes it behind the object's back): keys no longer
// reach the latch, until the hook is set anew on a resume from sleep, on the session's unlock, or on the
// routine cadence, which find the old one gone and say so once. With the hook in place a notice's renewal
// is traced as such, a routine one not at all.
struct Renewal {
    const char* name;
    UINT notice; // sent to the hook's notice window; 0: none, the cadence sets the hook anew
    WPARAM what;
    uint64_t renewMs;
    bool dropped;       // the test drops the hook first
    const char* traced; // the one trace line, or null for none
};

void PrintTo(const Renewal& renewal, std::ostream* out) { *out << renewal.name; }

class PcKeyHookRenewal : public PcKeyHook, public testing::WithParamInterface<Renewal> {
protected:
    uint64_t RenewMs() const override { return GetParam().renewMs; }
};

TEST_P(PcKeyHookRenewal, ADroppedHookTakesKeysAgainOnceSetAnew) {
    const Renewal& renewal = GetParam();
    const int setBefore = g_hooksSet;
    const size_t traced = TraceText().size();
    if (renewal.dropped) {
        ASSERT_TRUE(UnhookWindowsHookEx(g_lastHook.load())) << "the test could not drop the hook";
        ASSERT_TRUE(TapTaken('5'));
        EXPECT_EQ(ReadLatch(m_latch), Bytes{}) << "the dropped hook still took a key: nothing was shown";
    }

    if (renewal.notice) {
        HWND notices = FindWindowExW(HWND_MESSAGE, nullptr, CSessionWakeWindow::kClassName, nullptr);
        ASSERT_NE(notices, nullptr) << "the hook's thread has no notice window";
        SendMessageW(notices, renewal.notice, renewal.what, 0);
    }
    ASSERT_TRUE(WaitUntil([&] { return g_hooksSet > setBefore; }, std::chrono::seconds(5)))
        << "the hook was not set anew";
    ASSERT_TRUE(TapTaken('6'));
    EXPECT_EQ(ReadLatch(m_latch), kSix) << "the hook set anew takes no keys";
    EXPECT_TRUE(m_hook->Running());
    EXPECT_EQ(HookLinesSince(traced),
              renewal.traced ? std::vector<std::string>{renewal.traced} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PcKeyHookRenewal,
    testing::Values(Renewal{"resume", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, CPcKeyHook::kRenewMs, true,
                            "renewed cause=resume dropped=1"},
                    Renewal{"unlock", WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, CPcKeyHook::kRenewMs, true,
                            "renewed cause=unlock dropped=1"},
                    Renewal{"cadence", 0, 0, 2000, true, "renewed cause=cadence dropped=1"},
                    Renewal{"resumeWithTheHookInPlace", WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC,
                            CPcKeyHook::kRenewMs, false, "renewed cause=resume dropped=0"},
                    Renewal{"cadenceWithTheHookInPlace", 0, 0, 2000, false, nullptr}),
    [](const testing::TestParamInfo<Renewal>& info) { return info.param.name; });

// The renewal's set comes while the system's call for a key waits in the thread's queue, made for the old
// hook: the call is taken before the old hook is removed (whether the system still makes a call whose
// hook has gone is not documented), and the press reaches the latch.
TEST_F(PcKeyHook, ACallWaitingForTheOldHookIsTakenBeforeItIsRemoved) {
    HWND notices = FindWindowExW(HWND_MESSAGE, nullptr, CSessionWakeWindow::kClassName, nullptr);
    ASSERT_NE(notices, nullptr) << "the hook's thread has no notice window";
    g_callWaited = g_pressTakenAtRemoval = g_removed = false;
    g_latchAtRenewal = &m_latch;
    SendMessageW(notices, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0);
    const bool removed = WaitUntil([] { return g_removed.load(); }, std::chrono::seconds(10));
    g_latchAtRenewal = nullptr;
    if (g_presser.joinable()) g_presser.join();
    m_follower.Expect('5');
    Send('5', true);
    ASSERT_TRUE(m_follower.Released());
    ASSERT_TRUE(removed) << "the hook was not set anew";
    ASSERT_TRUE(g_callWaited) << "the key's call never waited in the queue: nothing was shown";
    EXPECT_TRUE(g_pressTakenAtRemoval) << "the old hook was removed while its call waited";
    EXPECT_EQ(ReadLatch(m_latch), kFive) << "the press never reached the latch";
}

// Any program can post to the notice window. A WM_CLOSE from another process ends nothing: a notice
// posted after it still sets the hook anew, through the same window.
TEST_F(PcKeyHook, AWmCloseFromAnotherProcessLeavesTheNoticeWindow) {
    HWND notices = FindWindowExW(HWND_MESSAGE, nullptr, CSessionWakeWindow::kClassName, nullptr);
    ASSERT_NE(notices, nullptr) << "the hook's thread has no notice window";
    std::wstring line = L"WindowProbe close " + std::to_wstring(reinterpret_cast<UINT_PTR>(notices));
    STARTUPINFOW startup{sizeof startup};
    PROCESS_INFORMATION probe{};
    ASSERT_TRUE(CreateProcessW(WINDOW_PROBE_EXE, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &probe));
    DWORD exitCode = 1;
    const bool ended = WaitForSingleObject(probe.hProcess, 30000) == WAIT_OBJECT_0; // bounds a failure only
    GetExitCodeProcess(probe.hProcess, &exitCode);
    CloseHandle(probe.hThread);
    CloseHandle(probe.hProcess);
    ASSERT_TRUE(ended && exitCode == 0) << "the probe did not post the close (exit " << exitCode << ")";
    const int setBefore = g_hooksSet;
    ASSERT_TRUE(PostMessageW(notices, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0))
        << "the close ended the window";
    EXPECT_TRUE(WaitUntil([&] { return g_hooksSet > setBefore; }, std::chrono::seconds(5)))
        << "the notice posted after the close was never heard";
    EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, CSessionWakeWindow::kClassName, nullptr), notices);
}

// Early at logon the session service may not be ready: the registration fails (RPC_S_INVALID_BINDING),
// and a call made before the service is ready may wait for it. The first registration comes before any
// hook of the thread is set; while the service's event says it is not ready, the routine renewals call
// nothing (the thread answers the desktop's keys then); once it is ready, the next one tries again, and a
// registration that succeeded is not tried again. The stop undoes it once.
std::atomic<int> g_sessionRegistrations{0}, g_sessionUnregistrations{0}, g_readyLooks{0};
std::atomic<bool> g_serviceReady{false};
// Per registration: the hooks set by then, and whether the last look at the service found it ready.
std::mutex g_registrationsLock;
std::vector<std::pair<int, bool>> g_registrationRecord;
bool g_lastLookReady = false;

BOOL WINAPI FailTheFirstRegistration(HWND, DWORD) {
    {
        std::lock_guard<std::mutex> lock(g_registrationsLock);
        g_registrationRecord.emplace_back(g_hooksSet.load(), g_lastLookReady);
    }
    if (g_sessionRegistrations++ > 0) return TRUE;
    SetLastError(RPC_S_INVALID_BINDING);
    return FALSE;
}

BOOL WINAPI CountUnregistration(HWND) {
    ++g_sessionUnregistrations;
    return TRUE;
}

bool ServiceReadyForTest() {
    std::lock_guard<std::mutex> lock(g_registrationsLock);
    ++g_readyLooks;
    g_lastLookReady = g_serviceReady.load();
    return g_lastLookReady;
}

class PcKeyHookEarlyLogon : public PcKeyHook {
protected:
    void SetUp() override {
        g_sessionRegistrations = g_sessionUnregistrations = g_readyLooks = 0;
        g_serviceReady = false;
        g_lastLookReady = false;
        g_registrationRecord.clear();
        m_hooksBefore = g_hooksSet;
        static const CSessionWakeWindow::SessionCalls calls{FailTheFirstRegistration, CountUnregistration,
                                                            ServiceReadyForTest};
        CSessionWakeWindow::SetSessionCallsForTest(&calls);
        PcKeyHook::SetUp();
    }
    void TearDown() override {
        PcKeyHook::TearDown();
        CSessionWakeWindow::SetSessionCallsForTest(nullptr);
    }
    uint64_t RenewMs() const override { return 300; }
    std::vector<std::pair<int, bool>> Record() {
        std::lock_guard<std::mutex> lock(g_registrationsLock);
        return g_registrationRecord;
    }
    int m_hooksBefore = 0;
};

TEST_F(PcKeyHookEarlyLogon, AFailedSessionRegistrationIsTriedAgainOnlyOnceTheServiceIsReady) {
    ASSERT_EQ(Record(), (std::vector<std::pair<int, bool>>{{m_hooksBefore, false}}))
        << "the first registration came after the hook was set";
    // Renewals while the service is not ready: each looks, none calls.
    const int setBefore = g_hooksSet;
    ASSERT_TRUE(WaitUntil([&] { return g_hooksSet >= setBefore + 3; }, std::chrono::seconds(10)))
        << "no routine renewals";
    EXPECT_EQ(g_sessionRegistrations, 1) << "a registration was tried while the service was not ready";
    EXPECT_GE(g_readyLooks, 2) << "the renewals never looked at the service";
    g_serviceReady = true;
    EXPECT_TRUE(WaitUntil([] { return g_sessionRegistrations >= 2; }, std::chrono::seconds(10)))
        << "the failed registration was never tried again";
    const int looks = g_readyLooks;
    ASSERT_TRUE(WaitUntil([&] { return g_hooksSet >= setBefore + 6; }, std::chrono::seconds(10)))
        << "no further routine renewals";
    m_hook.reset(); // the thread has ended: every call it made is counted
    const std::vector<std::pair<int, bool>> record = Record();
    ASSERT_EQ(record.size(), 2u) << "a registration that succeeded was tried again";
    EXPECT_TRUE(record[1].second) << "the retry came without a look that found the service ready";
    EXPECT_EQ(g_readyLooks, looks) << "the service was looked at after the registration succeeded";
    EXPECT_EQ(g_sessionUnregistrations, 1);
}

} // namespace
