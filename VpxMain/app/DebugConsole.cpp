#include "VpxMain/app/DebugConsole.h"

#include "classlib/AfxWin.h"

#include <cstdio>

namespace {
bool g_open = false;
}

void OpenDebugConsole() {
    AllocConsole();
    FILE* out = nullptr;
    freopen_s(&out, "CONOUT$", "w", stdout);
    std::printf("Pendant DEBUG CONSOLE Open\n");
    std::fflush(stdout);
    g_open = true;
}

void CloseDebugConsole() {
    FreeConsole();
    g_open = false;
}

bool IsDebugConsoleOpen() { return g_open; }
