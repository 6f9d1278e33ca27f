// The debug console is no second way to end the pendant: its Close is removed from the console's window,
// keys typed into it are ignored, and a close Windows sends anyway asks the program's window to close and
// returns only once the program is done with the console. Under Wine the console's window belongs to
// another process and has no system menu, so a window of the test's own stands in for it.
#include "tests/VpxMain/app/DebugConsoleForTest.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A top-level window with a system menu; the WM_CLOSE messages such windows receive are counted.
struct NotingWindow {
    HWND hwnd = nullptr;
    static inline int closes = 0;
    NotingWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_CLOSE) {
                ++closes;
                return 0;
            }
            return DefWindowProcW(w, m, wp, lp);
        };
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"DebugConsoleTestWindow";
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"console", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                               nullptr, wc.hInstance, nullptr);
        closes = 0;
    }
    ~NotingWindow() { DestroyWindow(hwnd); }
};

// One console for the whole test, opened and freed once as the pendant does: under Wine a second console of
// one process left FreeConsole closing a handle the process had since opened (a thread's: measured).
TEST(DebugConsole, IsNoSecondWayToEndThePendant) {
    NotingWindow console, program;
    ASSERT_NE(GetMenuState(GetSystemMenu(console.hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND),
              static_cast<UINT>(-1));
    SetConsoleWindowForTest(console.hwnd);
    SetConsoleCloseWindow(program.hwnd);
    OpenDebugConsoleKeepingOutput();
    ASSERT_TRUE(IsDebugConsoleOpen());

    // Its window has no Close left (the console host greys the caption's button with it).
    EXPECT_EQ(GetMenuState(GetSystemMenu(console.hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1))
        << "the console can still be closed from its window";

    // Keys typed into it (Ctrl+C, Ctrl+Break): its handler is in the process's list, ahead of the system's
    // default one, which would end the process, and takes them, asking nothing to close. It is called as the
    // system calls it: Wine refuses GenerateConsoleCtrlEvent in a test program, which a console of Wine's
    // own serves (ERROR_INVALID_ACCESS, measured).
    EXPECT_TRUE(SetConsoleCtrlHandler(&OnConsoleSignal, FALSE)) << "the handler was not registered";
    SetConsoleCtrlHandler(&OnConsoleSignal, TRUE);
    for (DWORD key : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) EXPECT_TRUE(OnConsoleSignal(key)) << key;
    PumpPlain();
    EXPECT_EQ(NotingWindow::closes, 0);
    EXPECT_FALSE(IsConsoleClosing());

    // A close it could not refuse (a terminal's tab, End task): the program's window is asked to close, and
    // the signal returns, after which Windows ends the process, only once the program is done with it.
    std::atomic<bool> freed{false};
    bool returnedAfterTheEnd = false;
    BOOL handled = FALSE;
    std::thread signal([&] {
        handled = OnConsoleSignal(CTRL_CLOSE_EVENT);
        returnedAfterTheEnd = freed;
    });
    EXPECT_TRUE(PumpPlainUntil([] { return NotingWindow::closes > 0; }, 10000))
        << "the program was not asked";
    EXPECT_TRUE(IsConsoleClosing());
    freed = true;
    CloseDebugConsole(); // as the program's end does
    signal.join();
    EXPECT_TRUE(handled);
    EXPECT_TRUE(returnedAfterTheEnd) << "the close returned before the program's end: Windows ends it then";
    EXPECT_EQ(NotingWindow::closes, 1);
    SetConsoleCloseWindow(nullptr);
    SetConsoleWindowForTest(nullptr);
}

} // namespace
