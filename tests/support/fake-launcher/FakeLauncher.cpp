// A stand-in of the launcher's frame window for tests: logs every WM_COPYDATA it receives, one line
// each ("code=<n> size=<n> from=<hwnd> data=<hex>"), to the file given on its command line, and writes
// its own window handle (decimal) to a second file so that a test can pass it with /H.
//
//   FakeLauncher.exe <log file> <handle file> [--no-answer] [--title <text>]
//
// --no-answer makes it take 300 ms over every WM_COPYDATA, longer than the main program waits.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

FILE* g_log = nullptr;
bool g_slow = false;

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA: {
        auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        std::fprintf(g_log,
                     "code=%llu size=%lu from=%llu data=", static_cast<unsigned long long>(cds->dwData),
                     cds->cbData, static_cast<unsigned long long>(wParam));
        const auto* bytes = static_cast<const unsigned char*>(cds->lpData);
        for (DWORD i = 0; bytes && i < cds->cbData; ++i) std::fprintf(g_log, "%02x", bytes[i]);
        std::fprintf(g_log, "\n");
        std::fflush(g_log);
        if (g_slow) Sleep(300);
        return TRUE;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: FakeLauncher <log file> <handle file> [--no-answer] [--title <text>]\n");
        return 2;
    }
    std::wstring title = L"Fake Launcher";
    for (int i = 3; i < argc; ++i) {
        if (std::wstring(argv[i]) == L"--no-answer")
            g_slow = true;
        else if (std::wstring(argv[i]) == L"--title" && i + 1 < argc)
            title = argv[++i];
    }
    g_log = _wfopen(argv[1], L"w");
    if (!g_log) return 3;

    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"FakeLauncherWindow";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                nullptr, nullptr, wc.hInstance, nullptr);
    if (!hwnd) return 4;

    // Written last, so that a test that sees the file can send to the window at once.
    std::wstring temp = std::wstring(argv[2]) + L".tmp";
    if (FILE* f = _wfopen(temp.c_str(), L"w")) {
        std::fprintf(f, "%llu\n", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
        std::fclose(f);
        MoveFileExW(temp.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING);
    }

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    std::fclose(g_log);
    return 0;
}
