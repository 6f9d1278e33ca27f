// Write of a maximum-size ladder from the ladder editor under Wine: from the click on the write item of the
// main menu's edit group to the editor's save request (code 22) at the host, which covers the compile and
// the copy of the image into the shared block (both sections full, a ladder that compiles). Each write is
// answered 0 and its alert closed before the next. Prints every write, the median and the maximum.
//   ladder_editor_write_bench EDITOR RQD32_DLL [writes (default 20)]
#include "bench/ladder-compile/CompilingLadder.h"
#include "tests/support/ladder-host/LadderHostStandIn.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// The menus' own click message: to the top panel {item, 0}, to a sub-menu {0, item + 1}.
constexpr UINT kButtonClick = 0x8104;
constexpr int kEditGroup = 100, kWriteItem = 111;

// Shown by its own style, whatever its ancestors.
bool Shown(HWND hwnd) { return (::GetWindowLongW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

struct Search {
    const wchar_t* title;
    bool visibleOnly;
    HWND found;
};

BOOL CALLBACK Match(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    wchar_t text[64] = L"";
    ::GetWindowTextW(hwnd, text, 64);
    if (std::wcscmp(text, s->title) != 0 || (s->visibleOnly && !Shown(hwnd))) return TRUE;
    s->found = hwnd;
    return FALSE;
}

HWND FindChild(HWND parent, const wchar_t* title, bool visibleOnly) {
    Search s{title, visibleOnly, nullptr};
    ::EnumChildWindows(parent, Match, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// The editor's alert, a dialog of its own thread.
BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    wchar_t cls[16] = L"";
    ::GetClassNameW(hwnd, cls, 16);
    if (std::wcscmp(cls, L"#32770") != 0 || !Shown(hwnd)) return TRUE;
    s->found = hwnd;
    return FALSE;
}

HWND FindAlert(DWORD thread) {
    Search s{nullptr, true, nullptr};
    ::EnumThreadWindows(thread, MatchDialog, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

BOOL CALLBACK PrintText(HWND hwnd, LPARAM) {
    wchar_t text[256] = L"";
    ::GetWindowTextW(hwnd, text, 256);
    if (*text) std::printf("the editor shows: %ls\n", text);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace ladder_host;
    if (argc < 3) return 2;
    const int writes = argc > 3 ? std::max(1, static_cast<int>(std::wcstol(argv[3], nullptr, 10))) : 20;
    if (!RegisterLadderControl(argv[2])) return 3;
    StandIn host;
    if (!host.Start(argv[1], 1, 3, 2) || !host.WaitFor(kNotify, kWindow, 15000)) return 4;
    host.PlaceUndocked(0, 0, 642, 402); // the menus act only while shown
    host.SendWord(kSharedMemory, 0);
    if (!host.WaitFor(kNotify, kLoad, 10000)) return 5;
    compiling_ladder::LadderWriter writer;
    host.AnswerLoad(compiling_ladder::FullImage(writer));
    if (!host.WaitFor(kNotify, kMonitorStart, 20000)) return 6;
    host.SendWord(kActive, 3);
    host.Pump(200);
    const DWORD thread = ::GetWindowThreadProcessId(host.Editor(), nullptr);
    HWND topPanel = FindChild(host.Editor(), L"MainMenu", false);
    if (!topPanel) return 7;

    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    for (int i = -2; i < writes; ++i) { // two warm-up writes
        ::PostMessageW(topPanel, kButtonClick, kEditGroup, 0);
        HWND sub = nullptr;
        for (DWORD waited = 0; !sub && waited < 5000; waited += 10) {
            host.Pump(10);
            sub = FindChild(host.Editor(), L"MainMenu SubMenu", true);
        }
        if (!sub) return 8;
        const size_t before = host.Count(kNotify, kSave);
        LARGE_INTEGER start, now;
        ::QueryPerformanceCounter(&start);
        ::PostMessageW(sub, kButtonClick, 0, kWriteItem + 1);
        const DWORD deadline = ::GetTickCount() + 30000;
        while (host.Count(kNotify, kSave) == before) {
            host.Pump(0);
            ::Sleep(0);
            if (static_cast<LONG>(deadline - ::GetTickCount()) > 0) continue;
            // No request: whatever the editor shows instead (a compile error, a refusal) says why.
            if (HWND alert = FindAlert(thread)) ::EnumChildWindows(alert, PrintText, 0);
            return 9;
        }
        ::QueryPerformanceCounter(&now);
        const double elapsed =
            1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / frequency.QuadPart;
        if (i >= 0) {
            ms.push_back(elapsed);
            std::printf("write %2d: %8.1f ms\n", i + 1, elapsed);
        }
        if (!host.AnswerSave(L"NUL", 0)) return 10;
        HWND alert = nullptr;
        for (DWORD waited = 0; !alert && waited < 5000; waited += 10) {
            host.Pump(10);
            alert = FindAlert(thread);
        }
        if (!alert) return 11;
        ::PostMessageW(alert, WM_COMMAND, IDOK, 0);
        for (DWORD waited = 0; FindAlert(thread) && waited < 5000; waited += 10) host.Pump(10);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("median %.1f ms, max %.1f ms over %d writes\n", ms[ms.size() / 2], ms.back(), writes);
    host.Send(kClose, nullptr, 0);
    host.Pump(200);
    ::PostMessageW(host.Editor(), WM_CLOSE, 0, 0);
    host.WaitForExit(5000);
    return 0;
}
