#include "Vpx/LauncherTrace.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>
#include <iterator>

namespace {
LauncherTraceSink g_sink = nullptr;
}

void TraceLauncher(const wchar_t* format, ...) {
    wchar_t line[512] = L"launcher: ";
    const size_t prefix = std::wcslen(line);
    va_list args;
    va_start(args, format);
    int n = std::vswprintf(line + prefix, std::size(line) - prefix - 1, format, args);
    va_end(args);
    if (n < 0) return;
    std::wcscat(line, L"\n");
    ::OutputDebugStringW(line);
    if (g_sink) g_sink(line);
}

void SetLauncherTraceSinkForTest(LauncherTraceSink sink) { g_sink = sink; }
