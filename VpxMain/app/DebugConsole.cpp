#include "VpxMain/app/DebugConsole.h"

#include "classlib/AfxWin.h"

#include <atomic>
#include <cstdio>

namespace {

bool g_open = false;
std::atomic<HWND> g_closeWindow{nullptr};
std::atomic<bool> g_closing{false};
HWND g_testWindow = nullptr;

// Set once the program no longer needs the console (its end is done), so that a close waiting for it
// returns.
HANDLE Freed() {
    static HANDLE freed = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return freed;
}

// The console host greys its caption's close button with its menu's Close.
void RemoveClose() {
    HWND console = g_testWindow ? g_testWindow : ::GetConsoleWindow();
    HMENU menu = console ? ::GetSystemMenu(console, FALSE) : nullptr;
    if (menu) ::DeleteMenu(menu, SC_CLOSE, MF_BYCOMMAND);
}

// How long Windows lets a process run on after its console was closed: the hung-application time-out,
// 5 s unless set otherwise (Wine answers 0).
DWORD CloseGrace() {
    DWORD milliseconds = 0;
    if (!::SystemParametersInfoW(SPI_GETHUNGAPPTIMEOUT, 0, &milliseconds, 0) || milliseconds == 0)
        milliseconds = 5000;
    return milliseconds;
}

} // namespace

void OpenDebugConsole() {
    g_closing = false;
    ::ResetEvent(Freed());
    AllocConsole();
    RemoveClose();
    ::SetConsoleCtrlHandler(&OnConsoleSignal, TRUE);
    FILE* out = nullptr;
    freopen_s(&out, "CONOUT$", "w", stdout);
    std::printf("Pendant DEBUG CONSOLE Open\n");
    std::fflush(stdout);
    g_open = true;
}

void CloseDebugConsole() {
    g_closing = false;
    ::SetEvent(Freed());
    ::SetConsoleCtrlHandler(&OnConsoleSignal, FALSE);
    FreeConsole();
    g_open = false;
}

bool IsDebugConsoleOpen() { return g_open; }

void SetConsoleCloseWindow(HWND window) { g_closeWindow = window; }

bool IsConsoleClosing() { return g_closing; }

BOOL WINAPI OnConsoleSignal(DWORD signal) {
    switch (signal) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        // Keys typed into the console: the pendant ends only through its own window.
        return TRUE;
    case CTRL_CLOSE_EVENT:
        // Windows ends the process once this returns, or when its grace runs out: the close sequence (the
        // disconnection, [POS], the launcher's reports) runs meanwhile on the dialog's thread. The close is
        // taken inside whatever modal loop runs there: the dialog ends every modal dialog first.
        g_closing = true;
        if (HWND window = g_closeWindow) ::PostMessageW(window, WM_CLOSE, 0, 0);
        ::WaitForSingleObject(Freed(), CloseGrace());
        return TRUE;
    default:
        // Log-off and shutdown reach an interactive program through its windows.
        return FALSE;
    }
}

void SetConsoleWindowForTest(HWND window) { g_testWindow = window; }
