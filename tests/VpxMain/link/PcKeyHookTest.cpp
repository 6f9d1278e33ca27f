// The keyboard hook under the system's own keyboard input: taps of the pendant's keys reach the latch and
// wake the link, keys pressed while another program is in front do not count; no message posted to its
// thread ends it, a hook whose thread has gone is put back within a second, one that may have been
// dropped after a slow call is set anew, and the stop ends the thread even while its queue is flooded.
#include "VpxMain/link/CPcKeyHook.h"
#include "VpxMain/link/ControllerLink.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>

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

Bytes ReadLatch(CPcKeyLatch& latch) {
    uint8_t out[8];
    latch.Read(out, 0, true, [](uint32_t) { return false; });
    Bytes bytes;
    std::copy(out, out + 8, bytes.begin());
    return bytes;
}

bool HasThread(DWORD id) {
    const std::vector<DWORD> ids = ThreadIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Polls the condition (as link thread 1 would look) until it holds or the bound passes.
template <typename Condition> bool WaitUntil(Condition condition, std::chrono::milliseconds bound) {
    for (const auto end = Clock::now() + bound; !condition(); Sleep(5))
        if (Clock::now() > end) return false;
    return true;
}

// A second low-level hook, set before the one under test and so called after it: once a key came
// through here, the hook under test has taken it.
class KeyFollower {
public:
    KeyFollower() : m_seen(CreateEventW(nullptr, FALSE, FALSE, nullptr)), m_thread([this] { Run(); }) {
        WaitForSingleObject(m_seen, INFINITE); // set once the hook is in place
    }
    ~KeyFollower() {
        PostThreadMessageW(m_id, WM_QUIT, 0, 0); // our own thread: its queue exists from its start
        m_thread.join();
        CloseHandle(m_seen);
    }
    void Expect(DWORD key) {
        m_released = 0;
        m_awaited = key;
    }
    // The release of the key given to Expect came through.
    bool Released() {
        while (m_released != m_awaited)
            if (WaitForSingleObject(m_seen, 10000) != WAIT_OBJECT_0) return false;
        return true;
    }

private:
    static LRESULT CALLBACK Proc(int code, WPARAM message, LPARAM data) {
        const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(data);
        if (code == HC_ACTION && (key->flags & LLKHF_UP) && key->vkCode == s_follower->m_awaited) {
            s_follower->m_released = key->vkCode;
            SetEvent(s_follower->m_seen);
        }
        return CallNextHookEx(nullptr, code, message, data);
    }
    void Run() {
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        m_id = GetCurrentThreadId();
        s_follower = this;
        HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, Proc, GetModuleHandleW(nullptr), 0);
        SetEvent(m_seen);
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        UnhookWindowsHookEx(hook);
    }

    static inline KeyFollower* s_follower = nullptr;
    HANDLE m_seen;
    std::atomic<DWORD> m_awaited{0}, m_released{0};
    std::atomic<DWORD> m_id{0};
    std::thread m_thread;
};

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
        m_hook = std::make_unique<CPcKeyHook>();
        ASSERT_TRUE(m_hook->Start(m_latch, m_root, m_wake));
        ASSERT_TRUE(m_hook->Running());
        m_hookThread = NewThread();
        ASSERT_NE(m_hookThread, 0u);
    }
    void TearDown() override {
        m_hook.reset();
        EXPECT_EQ(ThreadIds().size(), m_before.size()) << "the hook's thread was left behind";
        CloseHandle(m_wake);
        DestroyWindow(m_window);
    }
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

    const auto stopped = Clock::now();
    m_hook.reset();
    EXPECT_LT(Clock::now() - stopped, std::chrono::seconds(1)) << "the stop waited";
    DestroyWindow(elsewhere);
}

TEST_F(PcKeyHook, PostedQuitLeavesTheHookInPlace) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(PostThreadMessageW(m_hookThread, WM_QUIT, 0, 0))
            << "the thread has gone, round " << round;
        ASSERT_TRUE(TapTaken('5'));
        EXPECT_EQ(ReadLatch(m_latch), kFive) << "round " << round;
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
    auto keep = [this] { m_hook->Keep(LinkClockUs() / 1000); };
    keep(); // a look at the thread now: the next one is its period later
    ASSERT_TRUE(PostThreadMessageW(m_hookThread, kEndThread, 0, 0));
    ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0) << "the thread did not end";
    const auto gone = Clock::now();
    UnhookWindowsHookEx(ender);
    CloseHandle(thread);

    DWORD putBack = 0;
    const bool back = WaitUntil(
        [&] {
            keep();
            for (DWORD id : ThreadIds())
                if (id != m_hookThread && std::find(m_before.begin(), m_before.end(), id) == m_before.end())
                    putBack = id;
            return m_hook->Running() && putBack != 0;
        },
        std::chrono::seconds(5));
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gone);
    ASSERT_TRUE(back) << "no hook after " << took.count() << " ms";
    EXPECT_LT(took.count(), 1000);
    m_hook.reset();
    EXPECT_EQ(WaitUntil([&] { return !HasThread(putBack); }, std::chrono::seconds(1)), true)
        << "the stop left the hook put back running";
    m_before = ThreadIds(); // Wine lists the ended thread for as long as its hook is kept
}

TEST_F(PcKeyHook, ACallLaterThanTheSystemWaitsSetsTheHookAnew) {
    // A key stamped two seconds ago: its call ends later than any time-out of the system.
    m_follower.Expect('7');
    Tap('7', GetTickCount() - 2000);
    ASSERT_TRUE(m_follower.Released());
    EXPECT_TRUE(WaitUntil([this] { return m_hook->Running(); }, std::chrono::seconds(5)))
        << "the hook was not set anew";
    ReadLatch(m_latch);
    ASSERT_TRUE(TapTaken('5'));
    EXPECT_EQ(ReadLatch(m_latch), kFive) << "the hook set anew takes no keys";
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
    const auto stopping = Clock::now();
    m_hook->Stop();
    const auto took = Clock::now() - stopping;
    flooding = false;
    flooder.join();
    EXPECT_LT(took, std::chrono::seconds(1));
}

} // namespace
