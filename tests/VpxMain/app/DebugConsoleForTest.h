// Opens the pendant's debug console in a test program and gives the test's output back its own standard
// output, which the console takes. Measured under Wine: a stream reopened on the console keeps failing once
// the console is freed, so the stream is opened afresh and its descriptor put back on the test's; and
// FreeConsole closes the handle the process's standard output then names, which putting the descriptor
// back made the test's own, so the console's handle is named there again.
#pragma once
#include "VpxMain/app/DebugConsole.h"

#include <windows.h>

#include <cstdio>

#include <io.h>

inline void OpenDebugConsoleKeepingOutput() {
    std::fflush(stdout);
    const int own = _dup(_fileno(stdout));
    OpenDebugConsole();
    std::fflush(stdout);
    HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
    FILE* reopened = nullptr;
    freopen_s(&reopened, "NUL", "w", stdout);
    _dup2(own, _fileno(stdout));
    _close(own);
    ::SetStdHandle(STD_OUTPUT_HANDLE, console);
}
