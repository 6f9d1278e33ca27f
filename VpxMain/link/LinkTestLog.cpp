/*
 * Appends time-stamped lines to a log file named by the environment. The first call from any
 * thread opens the file, once; if that fails, logging stays off for the rest of the run.
 */
#include "VpxMain/link/LinkTestLog.h"

#include "classlib/AfxWin.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::once_flag g_once;
HANDLE g_file = INVALID_HANDLE_VALUE;
std::mutex g_lock;

void OpenLog() {
    wchar_t path[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"VPXMAIN_LINK_LOG", path, MAX_PATH);
    // 0 means unset or empty; MAX_PATH or more means the path did not fit and the buffer is
    // unusable.
    if (n == 0 || n >= MAX_PATH) return;
    g_file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Seconds since 1970, to the microsecond: comparable with the scenario's own clock.
double WallClock() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    // FILETIME counts 100 ns ticks from 1601; the constant is the ticks up to 1970.
    return (static_cast<double>(t.QuadPart) - 116444736000000000.0) / 1e7;
}
} // namespace

bool LinkTestLogEnabled() {
    std::call_once(g_once, OpenLog);
    return g_file != INVALID_HANDLE_VALUE;
}

void LinkTestLog(const char* format, ...) {
    if (!LinkTestLogEnabled()) return;
    char line[20000];
    int n = std::snprintf(line, sizeof line, "%.6f ", WallClock());
    va_list args;
    va_start(args, format);
    int m = std::vsnprintf(line + n, sizeof line - n - 2, format, args);
    va_end(args);
    if (m < 0) return;
    // vsnprintf returns the length it wanted, so a cut line counts only what was stored, leaving
    // room for the line end.
    n += m < static_cast<int>(sizeof line - n - 2) ? m : static_cast<int>(sizeof line - n - 3);
    line[n++] = '\n';
    // Formatting uses the caller's own stack buffer, so only the write is serialised.
    std::lock_guard<std::mutex> hold(g_lock);
    DWORD written;
    WriteFile(g_file, line, static_cast<DWORD>(n), &written, nullptr);
}
