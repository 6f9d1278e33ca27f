// Times the main program's start-up: from CreateProcess to its main dialog being visible, over a number
// of runs, and prints each run, the median and the maximum in milliseconds. Each run then closes the
// pendant (started offline, so the close asks nothing) and waits for it to end.
//
//   vpxmain_startup_bench <VpxMain.exe> [runs]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// In/out record for one window search: the caller sets pid and leaves hwnd null, and FindVisible
// fills hwnd on a match.
struct Found {
    DWORD pid;
    HWND hwnd;
};

// EnumWindows calls this for each top-level window. A match needs the right process, the visible
// flag and a title that starts with "XQB ", so other windows of the same process don't stop the
// clock early. Returning FALSE ends the enumeration at the first match.
BOOL CALLBACK FindVisible(HWND hwnd, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t title[64] = {};
    if (pid == found->pid && IsWindowVisible(hwnd) && GetWindowTextW(hwnd, title, 64) &&
        wcsncmp(title, L"XQB ", 4) == 0) {
        found->hwnd = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Ticks divided by ticks per second give seconds. With a frequency of 10,000,000, a difference of
// 2,500,000 ticks gives 250.0 ms.
double Milliseconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency) {
    return 1000.0 * static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: vpxmain_startup_bench <VpxMain.exe> [runs]\n");
        return 2;
    }
    int runs = argc > 2 ? _wtoi(argv[2]) : 10;
    // The quotes keep a program path with spaces together as one argument.
    std::wstring command = std::wstring(L"\"") + argv[1] + L"\" /D 127.0.0.2 /S 127.0.0.1 /M1 /NBENCH";
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        // CreateProcessW may write into its command line, so each run gets a fresh, writable,
        // zero-terminated copy.
        std::vector<wchar_t> line(command.begin(), command.end());
        line.push_back(0);
        LARGE_INTEGER start, shown;
        QueryPerformanceCounter(&start);
        if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
            std::fprintf(stderr, "cannot start the program (%lu)\n", GetLastError());
            return 1;
        }
        Found found{pi.dwProcessId, nullptr};
        for (;;) {
            EnumWindows(FindVisible, reinterpret_cast<LPARAM>(&found));
            if (found.hwnd) break;
            // The 1 ms wait paces the polling and also notices a process that ends early, which
            // would otherwise leave this loop running forever.
            if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) {
                std::fprintf(stderr, "the program ended before its window was shown\n");
                return 1;
            }
        }
        QueryPerformanceCounter(&shown);
        double ms = Milliseconds(start, shown, frequency);
        times.push_back(ms);
        std::printf("run %2d: %7.1f ms\n", run + 1, ms);
        std::fflush(stdout);
        // Posted, not sent, so a hanging program can't block the bench; the wait below gives it 20
        // seconds before it is terminated. The run's time is already recorded and still counts.
        PostMessageW(found.hwnd, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi.hProcess, 20000) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 1);
            std::fprintf(stderr, "the program did not end after WM_CLOSE\n");
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    size_t n = sorted.size();
    // With 10 runs this is the mean of sorted[4] and sorted[5]; with 9 it is sorted[4].
    double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("start-up to window shown over %zu runs: median %.1f ms, max %.1f ms\n", n, median,
                sorted.back());
    return 0;
}
