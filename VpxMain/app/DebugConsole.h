// The debug console that [Settings] DebugPrint=1 opens. Windows ends every program attached to a console
// that is closed, so the console must not be a second way to end the pendant, past its close sequence:
// its Close is removed where its window has one (the console host), and where the close cannot be taken
// away (a terminal's tab, End task in the Task Manager) the close runs the pendant's close sequence,
// unasked, within the few seconds Windows waits. Ctrl+C and Ctrl+Break typed into it are ignored.
#pragma once
#include <windows.h>

void OpenDebugConsole();
// Frees the console; a close of it that waits for the pendant's end (OnConsoleSignal) may return then.
void CloseDebugConsole();
bool IsDebugConsoleOpen();

// The window a close of the console asks to close (the main dialog while it is up; nullptr: none).
void SetConsoleCloseWindow(HWND window);
// True once the console was closed, until it is freed: the close sequence then asks the operator nothing,
// since Windows ends the process a few seconds later whatever it does.
bool IsConsoleClosing();

// The handler of the console's signals, which the system calls on a thread of its own; a test calls it as
// the system does.
BOOL WINAPI OnConsoleSignal(DWORD signal);
// The window whose Close the console loses (GetConsoleWindow); a test gives one of its own, since under
// Wine the console's window belongs to another process and gives no system menu. nullptr: the system's.
void SetConsoleWindowForTest(HWND window);
