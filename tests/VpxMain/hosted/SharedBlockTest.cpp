// The shared blocks against a second party: the mailbox as a program sees it through its own view, a block
// made smaller by someone else, and the mutex waits (bounded, abandoned, taking sent messages meanwhile),
// and the wait that takes sent messages itself.
#include "VpxMain/hosted/CExeWrapper.h"
#include "VpxMain/hosted/CSharedBlock.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "shared/HostedProgramProtocol.h"
#include "shared/LadderImageLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

// The program's side: its own view of the mailbox, written as the program would.
struct ProgramView {
    HANDLE mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, L"ExternalMapFile-test");
    uint32_t* words =
        mapping ? static_cast<uint32_t*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    ~ProgramView() {
        if (words) ::UnmapViewOfFile(words);
        if (mapping) ::CloseHandle(mapping);
    }
};

TEST(SharedBlock, MailboxBetweenTwoViews) {
    CExeWrapper box;
    ASSERT_EQ(box.MapFile(L"ExternalMapFile-test", kMailboxCapacity), 1);
    EXPECT_EQ(box.GetSize(), kMailboxHeaderBytes + kMailboxCapacity);
    ProgramView program;
    ASSERT_TRUE(program.words);

    const uint8_t first[] = {1, 2, 3, 4};
    ASSERT_TRUE(box.Write(15, first, sizeof first));
    EXPECT_FALSE(box.Write(14, first, 1)); // the program has not read the first yet
    EXPECT_EQ(program.words[0], 1u);
    EXPECT_EQ(program.words[2], 8u);
    EXPECT_EQ(program.words[3], 15u);
    EXPECT_EQ(std::memcmp(program.words + 4, first, 4), 0);

    // The program takes it and answers.
    std::memset(program.words, 0, kMailboxHeaderBytes + kMailboxCapacity);
    program.words[1] = 1;
    program.words[2] = 4 + 2;
    program.words[3] = 10;
    program.words[4] = 0x4241;
    program.words[0] = 1;
    auto message = box.Read();
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, (std::vector<uint8_t>{10, 0, 0, 0, 0x41, 0x42}));
    EXPECT_EQ(program.words[0] | program.words[1] | program.words[2], 0u);

    // A broken header the program left is reset by the next read.
    program.words[0] = 1;
    program.words[1] = 1;
    program.words[2] = 0x7FFFFFFF;
    EXPECT_FALSE(box.Read());
    EXPECT_EQ(program.words[0] | program.words[1] | program.words[2], 0u);
    box.Unmap();
    EXPECT_FALSE(box.Write(1, first, 1));
}

TEST(SharedBlock, ExistingSmallerBlockIsNotUsed) {
    // Someone made the name first with one page: a view of it cannot hold the ladder block.
    HANDLE small =
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"LadderMapFile-test");
    ASSERT_TRUE(small);
    CSharedBlock block;
    EXPECT_EQ(block.Open(L"LadderMapFile-test", ladder_image::kMapFileBytes, L"Kelvadra-test"), -1);
    EXPECT_EQ(block.GetView(), nullptr);
    ::CloseHandle(small);
    ASSERT_EQ(block.Open(L"LadderMapFile-test", ladder_image::kMapFileBytes, L"Kelvadra-test"), 0);
    EXPECT_EQ(block.GetSize(), ladder_image::kMapFileBytes);
    EXPECT_EQ(block.GetView()[ladder_image::kMapFileBytes - 1], 0);
    // A second opener of the same size shares it.
    CSharedBlock peer;
    ASSERT_EQ(peer.Open(L"LadderMapFile-test", ladder_image::kMapFileBytes, L"Kelvadra-test"), 0);
    block.GetView()[5] = 0x5A;
    EXPECT_EQ(peer.GetView()[5], 0x5A);
}

TEST(SharedBlock, MutexWaits) {
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, L"Kelvadra-wait-test");
    ASSERT_TRUE(mutex);
    // Held elsewhere past the bound: not taken, and the wait ends.
    HANDLE held = ::CreateEventW(nullptr, TRUE, FALSE, nullptr),
           done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        ::WaitForSingleObject(mutex, INFINITE);
        ::SetEvent(held);
        ::WaitForSingleObject(done, INFINITE);
        ::ReleaseMutex(mutex);
    });
    ::WaitForSingleObject(held, INFINITE);
    DWORD start = ::GetTickCount();
    {
        CSharedBlockLock lock(mutex, 300);
        EXPECT_FALSE(lock.IsTaken());
    }
    EXPECT_LT(::GetTickCount() - start, 2000u);
    ::SetEvent(done);
    holder.join();

    // Its holder died with it: taken, and said so.
    std::thread dying([&] { ::WaitForSingleObject(mutex, INFINITE); });
    dying.join();
    {
        CSharedBlockLock lock(mutex, 1000);
        EXPECT_TRUE(lock.IsTaken());
        EXPECT_TRUE(lock.WasAbandoned());
    }

    // The holder sends us a message before it lets go: the wait answers it, so both get on.
    HWND window = ::CreateWindowW(L"STATIC", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ::ResetEvent(held);
    std::thread sender([&] {
        ::WaitForSingleObject(mutex, INFINITE);
        ::SetEvent(held);
        ::SendMessageW(window, WM_NULL, 0, 0);
        ::ReleaseMutex(mutex);
    });
    ::WaitForSingleObject(held, INFINITE);
    {
        CSharedBlockLock lock(mutex, 2500);
        EXPECT_TRUE(lock.IsTaken());
    }
    sender.join();
    ::DestroyWindow(window);
    ::CloseHandle(held);
    ::CloseHandle(done);
    ::CloseHandle(mutex);
}

int g_taken = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) return ++g_taken;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The wait takes what other threads send while it lasts, leaves posted messages queued, and ends at its
// bound (false) or once its handle is signalled (true), which it looks at even with no time left.
TEST(SentMessageWait, TakesSendsLeavesPostsAndEndsOnItsHandleOrBound) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SentMessageWaitTest";
    ::RegisterClassW(&wc);
    HWND window =
        ::CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(window);
    g_taken = 0;
    ::PostMessageW(window, WM_APP + 1, 0, 0);
    HANDLE go = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread sender([&] {
        ::WaitForSingleObject(go, INFINITE);
        ::SendMessageW(window, WM_APP, 0, 0);
    });
    ::SetEvent(go);
    EXPECT_FALSE(WaitTakingSentMessages(500));
    sender.join();
    EXPECT_EQ(g_taken, 1);

    // A thread that sends before it ends: its end ends the wait.
    HANDLE ending = ::CreateThread(
        nullptr, 0,
        [](void* target) -> DWORD {
            ::SendMessageW(static_cast<HWND>(target), WM_APP, 0, 0);
            return 0;
        },
        window, 0, nullptr);
    ASSERT_TRUE(ending);
    EXPECT_TRUE(WaitTakingSentMessages(20000, ending));
    EXPECT_EQ(g_taken, 2);
    ::CloseHandle(ending);

    bool abandoned = true;
    EXPECT_TRUE(WaitTakingSentMessages(0, go, &abandoned));
    EXPECT_FALSE(abandoned);
    ::ResetEvent(go);
    EXPECT_FALSE(WaitTakingSentMessages(0, go));

    MSG posted;
    EXPECT_TRUE(::PeekMessageW(&posted, window, WM_APP + 1, WM_APP + 1, PM_REMOVE));
    ::CloseHandle(go);
    ::DestroyWindow(window);
}

} // namespace
