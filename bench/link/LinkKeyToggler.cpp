// Posts clicks of one strip switch to the main dialog at random gaps and prints the wall-clock time of
// each post (seconds since 1970), for the key-latency benchmark:
//   LinkKeyToggler <dialog hwnd> <control id> <count> <min gap ms> <max gap ms>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {
double WallClock() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    return (static_cast<double>(t.QuadPart) - 116444736000000000.0) / 1e7;
}
} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: LinkKeyToggler <hwnd> <id> <count> <min gap ms> <max gap ms>\n");
        return 2;
    }
    HWND dialog = reinterpret_cast<HWND>(static_cast<intptr_t>(_wcstoi64(argv[1], nullptr, 0)));
    int id = _wtoi(argv[2]);
    int count = _wtoi(argv[3]);
    int minGap = _wtoi(argv[4]);
    int maxGap = _wtoi(argv[5]);
    if (!IsWindow(dialog) || count <= 0 || minGap < 0 || maxGap < minGap) return 2;
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> gap(minGap, maxGap);
    HWND control = GetDlgItem(dialog, id);
    for (int i = 1; i <= count; ++i) {
        Sleep(static_cast<DWORD>(gap(random)));
        double when = WallClock();
        if (!PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control)))
            return 1;
        std::printf("toggle %d %.6f\n", i, when);
    }
    std::fflush(stdout);
    return 0;
}
