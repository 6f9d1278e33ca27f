// The keyboard hook under the system's own keyboard input: taps of the pendant's keys reach the latch and
// wake the link, keys pressed while another program is in front do not count, and the stop ends the
// hook's thread, which returns by itself.
#include "VpxMain/link/CPcKeyHook.h"
#include "tests/support/ProcessThreads.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>

namespace {

using Bytes = std::array<uint8_t, 8>;

void Tap(BYTE key) {
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)), 0, 0);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP, 0);
}

Bytes ReadLatch(CPcKeyLatch& latch) {
    uint8_t out[8];
    latch.Read(out, 0, true, [](uint32_t) { return false; });
    Bytes bytes;
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = out[i];
    return bytes;
}

TEST(PcKeyHook, TapsInFrontReachTheLatchAndTheStopEndsTheThread) {
    HWND window = CreateWindowExW(0, L"STATIC", L"pendant", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    ASSERT_EQ(GetForegroundWindow(), window);
    HWND elsewhere = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(elsewhere, nullptr);

    const int before = ProcessThreads();
    CPcKeyLatch latch;
    // The pendant's root is another window first: the foreground is not the pendant's.
    std::atomic<HWND> root{elsewhere};
    HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    auto hook = std::make_unique<CPcKeyHook>();
    ASSERT_TRUE(hook->Start(latch, root, wake));
    ASSERT_TRUE(hook->Running());

    Tap('5');
    root = window;
    // The hook takes the keys in their order: once the 6 woke the link, the 5 was taken too (not counted).
    Tap('6');
    ASSERT_EQ(WaitForSingleObject(wake, 10000), WAIT_OBJECT_0) << "the hook saw no tap";
    const Bytes six{0, 0, 0, 0, 0, 0x08, 0, 0};
    EXPECT_EQ(ReadLatch(latch), six) << "a tap in front goes out once, one elsewhere never";
    EXPECT_EQ(ReadLatch(latch), Bytes{}) << "a tap goes out once";
    EXPECT_FALSE(latch.AnyHeld());

    const auto stopped = std::chrono::steady_clock::now();
    hook.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::seconds(2)) << "the stop waited";
    EXPECT_EQ(ProcessThreads(), before) << "the hook's thread was left behind";
    CloseHandle(wake);
    DestroyWindow(elsewhere);
    DestroyWindow(window);
}

} // namespace
