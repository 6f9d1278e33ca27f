// Looks at and pokes the windows of programs under test. One command per run; the answer is one JSON
// object per line on standard output. Exit code 0 on success, 1 when the window was not found in time,
// 2 for a usage error, 3 when a click was refused: the window is not visible (a posted click must not
// pass for one that an operator could make), or for input-click another window lies over the point.
//
//   WindowProbe find <title> [timeout ms]        the first top-level window with exactly this title
//   WindowProbe wait-gone <title> [timeout ms]   waits until no such window exists
//   WindowProbe info <hwnd>                      rectangle, client rectangle, visibility, text, class, style,
//                                                parent, owner, process and thread,
//                                                and "answered": false when the window's thread did not
//                                                answer within 1 s (its text is then the one the system
//                                                keeps)
//   WindowProbe children <hwnd>                  every descendant window, one line each (as info)
//   WindowProbe list                             every top-level window (as info)
//   WindowProbe close <hwnd>                     posts WM_CLOSE
//   WindowProbe click <hwnd> <x> <y>             posts a left click at client x, y
//   WindowProbe input-click <hwnd> <x> <y>       a real left click (SendInput) at the screen position of
//                                                client x, y, once the window there is hwnd; prints
//                                                {"clicked": [screen x, screen y]}
//   WindowProbe input-press <hwnd> <x> <y> [ctrl]   the same press alone (with the Ctrl key pressed first)
//   WindowProbe input-release <hwnd> [ctrl]      the left button's release (then Ctrl's) where the cursor is
//   WindowProbe drag <hwnd> <x1> <y1> <x2> <y2>  posts a press at x1, y1, moves with the button held
//                                                to x2, y2 in four steps, and the release there
//   WindowProbe key <hwnd> <virtual key>         posts key down and key up
//   WindowProbe shift-key <hwnd> <virtual key> [ms]   the same with Shift held in the window thread's
//                                                key state (its input joined to the probe's) for ms
//                                                milliseconds after the posts, 2000 unless given
//   WindowProbe command <hwnd> <id>              posts WM_COMMAND with the control id (BN_CLICKED)
//   WindowProbe commands <hwnd> <id>             the same once per line of standard input, answering
//                                                each with the time it was posted (seconds since 1970)
//   WindowProbe clicks <hwnd>                    a left click at client x, y once per line "x y" of
//                                                standard input, answering each with its posting time
//   WindowProbe pings <hwnd>                     sends WM_NULL once per line of standard input, answering
//                                                each with {"sent": t, "answered": t} (seconds since
//                                                1970), or {"sent": t, "answered": null} after 5 s
//   WindowProbe post <hwnd> <message> <wparam> <lparam>   posts, and prints {"posted": seconds since 1970}
//   WindowProbe post-flood <hwnd> <per second> <message> <wparam> <lparam> [<message> <wparam> <lparam> ...]
//                                                posts the messages given in turn, as many as are due at
//                                                that rate (a late wake-up is made up at once), from when it
//                                                prints {"flooding": true} until a line comes on standard
//                                                input or it closes; then prints {"posted": n, "refused": n,
//                                                "seconds": s} (posts the system took, and refused)
//   WindowProbe fill-queue <hwnd> <limit> <message> <wparam> <lparam> [<message> <wparam> <lparam> ...]
//                                                applies Windows' limit of posted messages (PostLimit.dll:
//                                                the queue of the window's thread takes at most <limit>,
//                                                the posts of its process and of the probe count) and
//                                                keeps the queue full with the messages given in turn:
//                                                every millisecond they go on until the queue refuses one.
//                                                Prints {"full": true, "seconds": s} once it first is, and
//                                                when a line comes on standard input or it closes {"posted":
//                                                n, "rounds": n, "seconds": s, "most": n, "lowest": n,
//                                                "ownRefused": n} (the most the queue held, the least at a
//                                                round's start, the posts of the window's process refused);
//                                                the rule is then off
//   WindowProbe hold-queue <hwnd> <limit> <message> <wparam> <lparam> [...]
//                                                fill-queue, with the queue held full without a gap: from
//                                                its first print on every post of the window's process is
//                                                refused, whatever its thread took meanwhile
//   WindowProbe console-text <pid>               the text of the console that process pid has open
//   WindowProbe send <hwnd> <message> <wparam> <lparam>   sends and prints {"result": n}
//   WindowProbe list-items <hwnd> <columns>      the texts of a list view's rows, one row per line
//   WindowProbe exstyle <hwnd> [value]           prints {"exstyle": n}, after setting it when given
//   WindowProbe show <hwnd> <command>            ShowWindow with the SW_ number
//   WindowProbe region <hwnd> [x y]              {"region": bool, "box": [l, t, r, b]} of the window's
//                                                region, and "inside" for the point when given
//   WindowProbe capture <hwnd>                   {"capture": hwnd} the mouse capture of hwnd's thread
//   WindowProbe focus <hwnd>                     {"focus": hwnd} the keyboard focus of hwnd's thread
//   WindowProbe locale                            {"language": the system's default language id,
//                                                "codepage": the ANSI code page} as Wine answers them
//   WindowProbe screen                           {"size": [width, height] of the primary screen,
//                                                "foreground": the foreground window}
//   WindowProbe readback <hwnd> <file>           the window's pixels as its own process reads them back
//                                                (WindowReadBack.dll, loaded there by a message hook),
//                                                written to file as a bitmap; prints {"readback": [left,
//                                                top, right, bottom]} of the window on the screen
//   WindowProbe hold-mutex <name> <ms> [denied]  owns the named mutex for ms milliseconds, printing
//                                                {"held": true} once it does (a stand-in of a program
//                                                that holds it); with "denied" its security denies every
//                                                other program all access, as another user's lock does
//   WindowProbe quit-windowless <hwnd>           posts WM_QUIT to every thread of the window's process
//                                                that owns no window, as any program of the desktop can;
//                                                prints {"threads": n, "posted": [thread id, ...]} (the
//                                                threads listed, and those whose post the system took)
//   WindowProbe hold-key <virtual key> [elsewhere]   presses the key on the keyboard (SendInput) and holds it
//                                                until a line comes on standard input, then releases it;
//                                                with "elsewhere" a window of the probe's own is brought to
//                                                the front first. Prints {"down": bool, "front": hwnd} (the
//                                                key's state as the system reads it, the foreground window)
//                                                after the press, {"released": true} after the release
//   WindowProbe hold-thread <hwnd> <class>       suspends the thread of the window's process that owns the
//                                                message-only window of that class, as any program of the
//                                                desktop can, until a line (or the end) comes on standard
//                                                input, then resumes it. Prints {"thread": id} once it is
//                                                suspended (0 when none was found), {"resumed": true} after
//   WindowProbe hold-desktop                     keeps the session's desktop open until it is ended (the
//                                                Wine session starts it): Wine closes the desktop a moment
//                                                after the last program on it ends, and a program that starts
//                                                in that moment can be left on a desktop that nothing else
//                                                sees; prints "ready" once the desktop is up
#include "tests/support/PostedMessageLimit.h"
#include "tests/support/ProcessThreads.h"

#include <windows.h>

#include <chrono>

#include <commctrl.h>
#include <sddl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& w) {
    if (w.empty()) return {};
    int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string Json(const std::wstring& w) {
    std::string out = "\"";
    for (char c : Utf8(w)) {
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else
            out += c;
    }
    return out + "\"";
}

// The window's text; `answered` tells whether its thread answered within 1 s.
std::wstring Text(HWND hwnd, bool* answered = nullptr) {
    wchar_t buf[1024] = {};
    // WM_GETTEXT with a time-out: a hung window must not hang the probe.
    DWORD_PTR n = 0;
    bool took = SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                                    1000, &n) != 0;
    if (answered) *answered = took;
    if (took) return buf;
    // A window whose thread is busy (on a loaded machine a program's thread has taken over a second) still
    // has the text the system keeps for it: a busy window must not read as one without a title, nor as
    // none at all to a scenario that looks for it by its title. The listing marks it, so that a scenario
    // whose point is that a window answers does not take the kept title for an answer.
    buf[0] = 0;
    InternalGetWindowText(hwnd, buf, 1024);
    return buf;
}

void PrintInfo(HWND hwnd) {
    RECT r{}, c{};
    GetWindowRect(hwnd, &r);
    GetClientRect(hwnd, &c);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    wchar_t cls[256] = {};
    GetClassNameW(hwnd, cls, 256);
    DWORD pid = 0;
    const DWORD thread = GetWindowThreadProcessId(hwnd, &pid);
    bool answered = false;
    std::wstring text = Text(hwnd, &answered);
    std::printf(
        "{\"hwnd\": %llu, \"rect\": [%ld, %ld, %ld, %ld], \"client\": [%ld, %ld, %ld, %ld], "
        "\"visible\": %s, \"enabled\": %s, \"id\": %d, \"parent\": %llu, \"owner\": %llu, \"pid\": %lu, "
        "\"thread\": %lu, \"class\": %s, \"style\": %lu, \"text\": %s, \"answered\": %s}\n",
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)), r.left, r.top, r.right, r.bottom,
        origin.x, origin.y, origin.x + c.right, origin.y + c.bottom, IsWindowVisible(hwnd) ? "true" : "false",
        IsWindowEnabled(hwnd) ? "true" : "false", GetDlgCtrlID(hwnd),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetAncestor(hwnd, GA_PARENT))),
        static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER))), pid, thread,
        Json(cls).c_str(), static_cast<unsigned long>(GetWindowLongW(hwnd, GWL_STYLE)), Json(text).c_str(),
        answered ? "true" : "false");
    std::fflush(stdout);
}

// The threads of hold-desktop beside its main one, and what each runs: a window of the desktop and its
// messages.
constexpr int kDesktopHolders = 8;

DWORD WINAPI HoldDesktop(void*) {
    if (!CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) return 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

// Seconds since 1970, to the microsecond: comparable with the scenario's own clock.
double WallClock() {
    FILETIME ft;
    GetSystemTimePreciseAsFileTime(&ft);
    ULARGE_INTEGER t;
    t.LowPart = ft.dwLowDateTime;
    t.HighPart = ft.dwHighDateTime;
    return (static_cast<double>(t.QuadPart) - 116444736000000000.0) / 1e7;
}

HWND Handle(const wchar_t* text) {
    return reinterpret_cast<HWND>(static_cast<UINT_PTR>(_wcstoui64(text, nullptr, 0)));
}

struct FindState {
    std::wstring title;
    HWND found = nullptr;
};

BOOL CALLBACK FindProc(HWND hwnd, LPARAM lp) {
    auto* state = reinterpret_cast<FindState*>(lp);
    if (Text(hwnd) == state->title) {
        state->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindTopLevel(const std::wstring& title) {
    FindState state{title};
    EnumWindows(FindProc, reinterpret_cast<LPARAM>(&state));
    return state.found;
}

BOOL CALLBACK PrintProc(HWND hwnd, LPARAM) {
    PrintInfo(hwnd);
    return TRUE;
}

int Usage() {
    std::fprintf(stderr, "usage: see the comment at the top of WindowProbe.cpp\n");
    return 2;
}

// post-flood: the posts go on until the scenario says stop on standard input.
DWORD WINAPI WaitForStop(void* stop) {
    char line[64];
    std::fgets(line, sizeof line, stdin);
    static_cast<std::atomic<bool>*>(stop)->store(true);
    return 0;
}

struct Post {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The posts given as <message> <wparam> <lparam> triples from argv[first] on.
std::vector<Post> ReadPosts(int argc, wchar_t** argv, int first) {
    std::vector<Post> posts;
    for (int i = first; i + 2 < argc; i += 3)
        posts.push_back({static_cast<UINT>(wcstoul(argv[i], nullptr, 0)),
                         static_cast<WPARAM>(_wcstoui64(argv[i + 1], nullptr, 0)),
                         static_cast<LPARAM>(_wcstoi64(argv[i + 2], nullptr, 0))});
    return posts;
}

int PostFlood(HWND hwnd, int argc, wchar_t** argv) {
    const double rate = _wtof(argv[3]);
    const std::vector<Post> posts = ReadPosts(argc, argv, 4);
    if (rate <= 0 || posts.empty()) return Usage();
    static std::atomic<bool> stop{false};
    HANDLE waiter = CreateThread(nullptr, 0, WaitForStop, &stop, 0, nullptr);
    if (!waiter) return 1;
    std::printf("{\"flooding\": true}\n");
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    uint64_t tried = 0, posted = 0, refused = 0;
    while (!stop.load()) {
        for (const uint64_t due = static_cast<uint64_t>(rate * elapsed()); tried < due; ++tried) {
            const Post& p = posts[tried % posts.size()];
            if (PostMessageW(hwnd, p.message, p.wParam, p.lParam))
                ++posted;
            else
                ++refused;
        }
        Sleep(1); // the flood's pace: what fell due meanwhile goes out on the next round
    }
    const double seconds = elapsed();
    WaitForSingleObject(waiter, INFINITE);
    CloseHandle(waiter);
    std::printf("{\"posted\": %llu, \"refused\": %llu, \"seconds\": %.3f}\n",
                static_cast<unsigned long long>(posted), static_cast<unsigned long long>(refused), seconds);
    return 0;
}

// fill-queue: Windows' limit of posted messages on the window thread's queue (PostLimit.dll, loaded into
// the window's process by a message hook, and joined here), then the queue kept full: every millisecond the
// posts go on until the queue refuses one. `gapless`: the window's process finds it full at every instant,
// also between two rounds.
int FillQueue(HWND hwnd, int argc, wchar_t** argv, bool gapless) {
    namespace limit = posted_message_limit;
    const LONG queueLimit = _wtoi(argv[3]);
    const std::vector<Post> posts = ReadPosts(argc, argv, 4);
    if (queueLimit <= 0 || posts.empty()) return Usage();
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(hwnd, &process);
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(limit::Counts),
                           (L"WindowProbe.PostLimit." + std::to_wstring(process)).c_str());
    auto* counts =
        mapping
            ? static_cast<limit::Counts*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(limit::Counts)))
            : nullptr;
    if (!counts) return 1;
    counts->thread = static_cast<LONG>(thread);
    counts->process = static_cast<LONG>(process);
    counts->limit = queueLimit;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring library = self;
    library.resize(library.find_last_of(L'\\') + 1);
    HMODULE module = LoadLibraryW((library + L"PostLimit.dll").c_str());
    auto hook = module ? reinterpret_cast<HOOKPROC>(GetProcAddress(module, "PostLimitHook")) : nullptr;
    auto join = module ? reinterpret_cast<BOOL (*)(DWORD)>(GetProcAddress(module, "PostLimitJoin")) : nullptr;
    if (!hook || !join || !join(process)) {
        std::fprintf(stderr, "fill-queue: PostLimit.dll is missing beside the probe\n");
        return 1;
    }
    HHOOK installed = SetWindowsHookExW(WH_GETMESSAGE, hook, module, thread);
    // The hook's first call, at the thread's next message, applies the rule in the window's process.
    PostMessageW(hwnd, WM_NULL, 0, 0);
    for (int i = 0; installed && i < 1000 && !counts->ready; ++i) Sleep(10);
    if (!counts->ready) {
        std::fprintf(stderr, "fill-queue: the window's process took no part in the rule\n");
        return 1;
    }
    static std::atomic<bool> stop{false};
    HANDLE waiter = CreateThread(nullptr, 0, WaitForStop, &stop, 0, nullptr);
    if (!waiter) return 1;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    uint64_t tried = 0, posted = 0, rounds = 0;
    LONG64 lowest = queueLimit;
    while (!stop.load()) {
        if (rounds) lowest = std::min(lowest, limit::Held(*counts));
        for (; PostMessageW(hwnd, posts[tried % posts.size()].message, posts[tried % posts.size()].wParam,
                            posts[tried % posts.size()].lParam);
             ++tried)
            ++posted;
        if (rounds++ == 0) {
            counts->gapless = gapless ? 1 : 0;
            std::printf("{\"full\": true, \"seconds\": %.3f}\n", elapsed());
            std::fflush(stdout);
        }
        Sleep(1); // the next round: what the thread took meanwhile is posted again
    }
    const double seconds = elapsed();
    counts->gapless = 0;
    counts->limit = 0; // the rule off: the window's program posts as before, without the hook's count
    UnhookWindowsHookEx(installed);
    WaitForSingleObject(waiter, INFINITE);
    CloseHandle(waiter);
    std::printf("{\"posted\": %llu, \"rounds\": %llu, \"seconds\": %.3f, \"most\": %lld, \"lowest\": %lld, "
                "\"ownRefused\": %lld}\n",
                static_cast<unsigned long long>(posted), static_cast<unsigned long long>(rounds), seconds,
                static_cast<long long>(counts->most), static_cast<long long>(lowest),
                static_cast<long long>(counts->refusedOwn));
    return 0;
}

// Clicks go only to what an operator sees: a window that is hidden itself or under a hidden parent.
int RefuseHidden(HWND hwnd) {
    if (IsWindowVisible(hwnd)) return 0;
    std::fprintf(stderr, "refused: window %llu is not visible\n",
                 static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)));
    return 3;
}

INPUT MouseInput(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

INPUT CtrlInput(bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_CONTROL;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_CONTROL, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// The mouse as an operator moves it: the cursor to the point, the button through the system's input
// queue, so that the click lands on whatever window lies there, as on a real screen. `press` and `release`
// choose the halves of the click; with `ctrl` the Ctrl key goes down before the press and up after the
// release.
int InputClick(HWND hwnd, int x, int y, bool press, bool release, bool ctrl) {
    std::vector<INPUT> inputs;
    POINT at{};
    if (press) {
        if (int refused = RefuseHidden(hwnd)) return refused;
        at = {x, y};
        ClientToScreen(hwnd, &at);
        HWND there = WindowFromPoint(at);
        if (there != hwnd) {
            std::fprintf(stderr, "refused: window %llu lies over %ld, %ld\n",
                         static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(there)), at.x, at.y);
            return 3;
        }
        SetCursorPos(at.x, at.y);
        // Also moved through the input queue, which is where the system takes the button's place from.
        INPUT move = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
        move.mi.dx = static_cast<LONG>((at.x * 65535LL) / std::max(1, GetSystemMetrics(SM_CXSCREEN) - 1));
        move.mi.dy = static_cast<LONG>((at.y * 65535LL) / std::max(1, GetSystemMetrics(SM_CYSCREEN) - 1));
        inputs.push_back(move);
        if (ctrl) inputs.push_back(CtrlInput(false));
        inputs.push_back(MouseInput(MOUSEEVENTF_LEFTDOWN));
    } else {
        GetCursorPos(&at);
    }
    if (release) {
        inputs.push_back(MouseInput(MOUSEEVENTF_LEFTUP));
        if (ctrl) inputs.push_back(CtrlInput(true));
    }
    UINT n = static_cast<UINT>(inputs.size());
    if (SendInput(n, inputs.data(), sizeof(INPUT)) != n) return 1;
    std::printf("{\"clicked\": [%ld, %ld]}\n", at.x, at.y);
    return 0;
}

// A list view of another process answers LVM_GETITEMTEXTW into that process's memory: the item and its
// text buffer are placed there and read back.
bool PrintListItems(HWND list, int columns) {
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (!process) return false;
    constexpr int kChars = 256;
    SIZE_T size = sizeof(LVITEMW) + kChars * sizeof(wchar_t);
    auto* remote = static_cast<char*>(VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    bool ok = remote != nullptr;
    int rows = ok ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    for (int row = 0; ok && row < rows; ++row) {
        std::string line = "{\"row\": " + std::to_string(row) + ", \"texts\": [";
        for (int column = 0; ok && column < columns; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.cchTextMax = kChars;
            item.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
            wchar_t text[kChars] = {};
            ok = WriteProcessMemory(process, remote, &item, sizeof item, nullptr) &&
                 WriteProcessMemory(process, remote + sizeof(LVITEMW), text, sizeof text, nullptr);
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote));
            ok = ok && ReadProcessMemory(process, remote + sizeof(LVITEMW), text, sizeof text, nullptr);
            text[kChars - 1] = 0;
            line += (column ? ", " : "") + Json(text);
        }
        std::printf("%s]}\n", line.c_str());
    }
    if (remote) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return ok;
}

// Has the window's own process write its pixels to path: the hook library goes into the window's thread,
// which takes the request from its message queue and sets the done event once the file is written.
int ReadBack(HWND hwnd, const wchar_t* path) {
    const std::wstring full = [&] {
        wchar_t buffer[MAX_PATH + 1] = {};
        DWORD n = GetFullPathNameW(path, MAX_PATH, buffer, nullptr);
        return n && n < MAX_PATH ? std::wstring(buffer) : std::wstring();
    }();
    if (full.empty()) return Usage();
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring library = self;
    library.resize(library.find_last_of(L'\\') + 1);
    library += L"WindowReadBack.dll";
    HMODULE module = LoadLibraryW(library.c_str());
    auto hook = module ? reinterpret_cast<HOOKPROC>(GetProcAddress(module, "ReadBackHook")) : nullptr;
    if (!hook) {
        std::fprintf(stderr, "readback: WindowReadBack.dll is missing beside the probe\n");
        return 1;
    }
    const std::wstring pid = std::to_wstring(GetCurrentProcessId());
    HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, (MAX_PATH + 1) * sizeof(wchar_t),
                           (L"WindowProbe.ReadBack." + pid).c_str());
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, (L"WindowProbe.ReadBackDone." + pid).c_str());
    auto* view = mapping ? static_cast<wchar_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    if (!view || !done) return 1;
    wcsncpy(view, full.c_str(), MAX_PATH);
    DeleteFileW(full.c_str());
    HHOOK installed = SetWindowsHookExW(WH_GETMESSAGE, hook, module, GetWindowThreadProcessId(hwnd, nullptr));
    const UINT request = RegisterWindowMessageW(L"WindowProbe.ReadBack");
    bool written = installed && PostMessageW(hwnd, request, 0, static_cast<LPARAM>(GetCurrentProcessId())) &&
                   WaitForSingleObject(done, 10000) == WAIT_OBJECT_0;
    if (installed) UnhookWindowsHookEx(installed);
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(done);
    if (!written) {
        std::fprintf(stderr, "readback: the window's process wrote no picture\n");
        return 1;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    std::printf("{\"readback\": [%ld, %ld, %ld, %ld]}\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

BOOL CALLBACK AnyWindow(HWND, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

int QuitWindowless(HWND hwnd) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    const std::vector<DWORD> threads = ThreadIds(process);
    std::string posted;
    for (DWORD thread : threads) {
        bool owns = false;
        EnumThreadWindows(thread, AnyWindow, reinterpret_cast<LPARAM>(&owns));
        if (owns || !PostThreadMessageW(thread, WM_QUIT, 0, 0)) continue;
        posted += (posted.empty() ? "" : ", ") + std::to_string(thread);
    }
    std::printf("{\"threads\": %zu, \"posted\": [%s]}\n", threads.size(), posted.c_str());
    return threads.empty() ? 1 : 0;
}

int HoldThread(HWND hwnd, const wchar_t* className) {
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    DWORD thread = 0;
    for (HWND w = nullptr; !thread && (w = FindWindowExW(HWND_MESSAGE, w, className, nullptr));) {
        DWORD owner = 0;
        const DWORD id = GetWindowThreadProcessId(w, &owner);
        if (owner == process) thread = id;
    }
    HANDLE handle = thread ? OpenThread(THREAD_SUSPEND_RESUME, FALSE, thread) : nullptr;
    if (!handle || SuspendThread(handle) == DWORD(-1)) {
        std::printf("{\"thread\": 0}\n");
        return 1;
    }
    std::printf("{\"thread\": %lu}\n", thread);
    std::fflush(stdout);
    char line[64];
    std::fgets(line, sizeof line, stdin); // a line, or the end when the scenario has gone
    ResumeThread(handle);
    CloseHandle(handle);
    std::printf("{\"resumed\": true}\n");
    std::fflush(stdout);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    std::wstring cmd = argv[1];
    if ((cmd == L"find" || cmd == L"wait-gone") && argc >= 3) {
        DWORD timeout = argc >= 4 ? wcstoul(argv[3], nullptr, 10) : 10000;
        DWORD start = GetTickCount();
        for (;;) {
            HWND hwnd = FindTopLevel(argv[2]);
            if (cmd == L"find" && hwnd) {
                PrintInfo(hwnd);
                return 0;
            }
            if (cmd == L"wait-gone" && !hwnd) return 0;
            if (GetTickCount() - start >= timeout) return 1;
            Sleep(50);
        }
    }
    if (cmd == L"console-text" && argc >= 3) {
        FreeConsole();
        if (!AttachConsole(wcstoul(argv[2], nullptr, 10))) return 1;
        HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        if (out == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(out, &info)) return 1;
        std::wstring text;
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            std::vector<wchar_t> line(static_cast<size_t>(info.dwSize.X));
            DWORD n = 0;
            ReadConsoleOutputCharacterW(out, line.data(), static_cast<DWORD>(line.size()), COORD{0, y}, &n);
            std::wstring row(line.data(), n);
            row.erase(row.find_last_not_of(L' ') + 1);
            text += row + L"\n";
        }
        FreeConsole();
        std::printf("{\"text\": %s}\n", Json(text).c_str());
        return 0;
    }
    if (cmd == L"list") {
        EnumWindows(PrintProc, 0);
        return 0;
    }
    if (cmd == L"locale") {
        std::printf("{\"language\": %u, \"codepage\": %u}\n", GetSystemDefaultLangID(), GetACP());
        return 0;
    }
    if (cmd == L"screen") {
        std::printf("{\"size\": [%d, %d], \"foreground\": %llu}\n", GetSystemMetrics(SM_CXSCREEN),
                    GetSystemMetrics(SM_CYSCREEN),
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetForegroundWindow())));
        return 0;
    }
    // Until no process holds the named mutex any more (a program's single-instance lock outlives its
    // killed process for a moment under Wine): 0, or 2 after the given milliseconds.
    if (cmd == L"wait-mutex-gone" && argc >= 4) {
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(wcstoul(argv[3], nullptr, 10));
        for (;;) {
            HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, argv[2]);
            if (!mutex) return 0;
            CloseHandle(mutex);
            if (std::chrono::steady_clock::now() >= end) return 2;
            Sleep(20);
        }
    }
    if (cmd == L"hold-mutex" && argc >= 4) {
        SECURITY_ATTRIBUTES denied{sizeof denied, nullptr, FALSE};
        if (argc >= 5 && std::wstring(argv[4]) == L"denied" &&
            !ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;GA;;;WD)", SDDL_REVISION_1,
                                                                  &denied.lpSecurityDescriptor, nullptr))
            return 1;
        HANDLE mutex = CreateMutexW(denied.lpSecurityDescriptor ? &denied : nullptr, TRUE, argv[2]);
        if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
        std::printf("{\"held\": true}\n");
        std::fflush(stdout);
        Sleep(wcstoul(argv[3], nullptr, 10));
        ReleaseMutex(mutex);
        CloseHandle(mutex);
        return 0;
    }
    if (cmd == L"hold-key" && argc >= 3) {
        const WORD vk = static_cast<WORD>(wcstoul(argv[2], nullptr, 0));
        if (argc >= 4 && std::wstring(argv[3]) == L"elsewhere") {
            HWND own = CreateWindowExW(0, L"STATIC", L"hold-key", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                       100, nullptr, nullptr, nullptr, nullptr);
            if (!own) return 1;
            SetForegroundWindow(own);
        }
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = vk;
        key.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        if (SendInput(1, &key, sizeof key) != 1) return 1;
        std::printf("{\"down\": %s, \"front\": %llu}\n", (GetAsyncKeyState(vk) & 0x8000) ? "true" : "false",
                    static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetForegroundWindow())));
        std::fflush(stdout);
        char line[64];
        std::fgets(line, sizeof line, stdin);
        key.ki.dwFlags = KEYEVENTF_KEYUP;
        if (SendInput(1, &key, sizeof key) != 1) return 1;
        std::printf("{\"released\": true}\n");
        std::fflush(stdout);
        return 0;
    }
    if (cmd == L"hold-desktop") {
        // A message-only window joins the desktop without being listed among its windows.
        if (!CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
            return 1;
        // Wine's server closes a desktop (and no later program finds it again) once its users, counted by
        // thread, number no more than the desktop program's own threads: one thread of ours could be
        // outnumbered by that program's threads that are no users, and a session's programs were then left
        // on a desktop that the next ones did not see. Each of these threads is a user for as long as the
        // session runs.
        for (int i = 0; i < kDesktopHolders; ++i)
            CloseHandle(CreateThread(nullptr, 0, HoldDesktop, nullptr, 0, nullptr));
        std::printf("ready\n"); // the desktop is up: the session's programs may start
        std::fflush(stdout);
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
        return 0;
    }
    if (argc < 3) return Usage();
    HWND hwnd = Handle(argv[2]);
    if (!IsWindow(hwnd)) return 1;
    if (cmd == L"quit-windowless") return QuitWindowless(hwnd);
    if (cmd == L"post-flood" && argc >= 7) return PostFlood(hwnd, argc, argv);
    if (cmd == L"fill-queue" && argc >= 7) return FillQueue(hwnd, argc, argv, false);
    if (cmd == L"hold-queue" && argc >= 7) return FillQueue(hwnd, argc, argv, true);
    if (cmd == L"hold-thread" && argc >= 4) return HoldThread(hwnd, argv[3]);
    if (cmd == L"info") {
        PrintInfo(hwnd);
    } else if (cmd == L"children") {
        EnumChildWindows(hwnd, PrintProc, 0);
    } else if (cmd == L"close") {
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
    } else if (cmd == L"input-click" && argc >= 5) {
        return InputClick(hwnd, _wtoi(argv[3]), _wtoi(argv[4]), true, true, false);
    } else if (cmd == L"input-press" && argc >= 5) {
        return InputClick(hwnd, _wtoi(argv[3]), _wtoi(argv[4]), true, false,
                          argc >= 6 && std::wstring(argv[5]) == L"ctrl");
    } else if (cmd == L"input-release") {
        return InputClick(hwnd, 0, 0, false, true, argc >= 4 && std::wstring(argv[3]) == L"ctrl");
    } else if (cmd == L"click" && argc >= 5) {
        if (int refused = RefuseHidden(hwnd)) return refused;
        LPARAM at = MAKELPARAM(_wtoi(argv[3]), _wtoi(argv[4]));
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    } else if (cmd == L"drag" && argc >= 7) {
        if (int refused = RefuseHidden(hwnd)) return refused;
        int x1 = _wtoi(argv[3]), y1 = _wtoi(argv[4]), x2 = _wtoi(argv[5]), y2 = _wtoi(argv[6]);
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x1, y1));
        for (int step = 1; step <= 4; ++step)
            PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON,
                         MAKELPARAM(x1 + (x2 - x1) * step / 4, y1 + (y2 - y1) * step / 4));
        PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x2, y2));
    } else if (cmd == L"key" && argc >= 4) {
        WPARAM vk = wcstoul(argv[3], nullptr, 0);
        PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
        PostMessageW(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    } else if (cmd == L"shift-key" && argc >= 4) {
        // A posted key leaves the key state alone: Shift is set in the state the window's thread reads
        // with GetKeyState, shared with the probe while their inputs are joined.
        const DWORD target = GetWindowThreadProcessId(hwnd, nullptr);
        if (!AttachThreadInput(GetCurrentThreadId(), target, TRUE)) return 1;
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
        SetKeyboardState(keys);
        WPARAM vk = wcstoul(argv[3], nullptr, 0);
        PostMessageW(hwnd, WM_KEYDOWN, vk, 1);
        PostMessageW(hwnd, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
        Sleep(argc >= 5 ? wcstoul(argv[4], nullptr, 10) : 2000);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = 0;
        SetKeyboardState(keys);
        AttachThreadInput(GetCurrentThreadId(), target, FALSE);
    } else if (cmd == L"command" && argc >= 4) {
        int id = _wtoi(argv[3]);
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id)));
    } else if (cmd == L"commands" && argc >= 4) {
        // For timing against the wire: the scenario says when, without the cost of starting a probe.
        int id = _wtoi(argv[3]);
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
            double when = WallClock();
            if (!PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                              reinterpret_cast<LPARAM>(GetDlgItem(hwnd, id))))
                return 1;
            std::printf("{\"posted\": %.6f}\n", when);
            std::fflush(stdout);
        }
    } else if (cmd == L"clicks") {
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
            int x = 0, y = 0;
            if (std::sscanf(line, "%d %d", &x, &y) != 2) return 2;
            if (int refused = RefuseHidden(hwnd)) return refused;
            double when = WallClock();
            LPARAM at = MAKELPARAM(x, y);
            if (!PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at)) return 1;
            PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
            std::printf("{\"posted\": %.6f}\n", when);
            std::fflush(stdout);
        }
    } else if (cmd == L"pings") {
        // How soon the window's thread answers, timed without the cost of starting a probe.
        char line[64];
        while (std::fgets(line, sizeof line, stdin)) {
            double sent = WallClock();
            DWORD_PTR result = 0;
            if (SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result))
                std::printf("{\"sent\": %.6f, \"answered\": %.6f}\n", sent, WallClock());
            else
                std::printf("{\"sent\": %.6f, \"answered\": null}\n", sent);
            std::fflush(stdout);
        }
    } else if (cmd == L"post" && argc >= 6) {
        double when = WallClock();
        if (!PostMessageW(hwnd, wcstoul(argv[3], nullptr, 0),
                          static_cast<WPARAM>(_wcstoui64(argv[4], nullptr, 0)),
                          static_cast<LPARAM>(_wcstoi64(argv[5], nullptr, 0))))
            return 1;
        std::printf("{\"posted\": %.6f}\n", when);
    } else if (cmd == L"send" && argc >= 6) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(
                hwnd, wcstoul(argv[3], nullptr, 0), static_cast<WPARAM>(_wcstoui64(argv[4], nullptr, 0)),
                static_cast<LPARAM>(_wcstoi64(argv[5], nullptr, 0)), SMTO_ABORTIFHUNG, 5000, &result))
            return 1;
        std::printf("{\"result\": %lld}\n", static_cast<long long>(static_cast<LONG_PTR>(result)));
    } else if (cmd == L"list-items" && argc >= 4) {
        if (!PrintListItems(hwnd, _wtoi(argv[3]))) return 1;
    } else if (cmd == L"exstyle") {
        if (argc >= 4)
            SetWindowLongPtrW(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(_wcstoui64(argv[3], nullptr, 0)));
        std::printf("{\"exstyle\": %llu}\n",
                    static_cast<unsigned long long>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    } else if (cmd == L"show" && argc >= 4) {
        ShowWindow(hwnd, _wtoi(argv[3]));
    } else if (cmd == L"capture") {
        // Which window of the thread that owns hwnd holds the mouse capture (0 when none).
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return 1;
        std::printf("{\"capture\": %llu}\n",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.hwndCapture)));
    } else if (cmd == L"focus") {
        // Which window of the thread that owns hwnd has the keyboard focus (0 when none).
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return 1;
        std::printf("{\"focus\": %llu}\n",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(info.hwndFocus)));
    } else if (cmd == L"readback" && argc >= 4) {
        return ReadBack(hwnd, argv[3]);
    } else if (cmd == L"region") {
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        int kind = GetWindowRgn(hwnd, region);
        RECT box{};
        GetRgnBox(region, &box);
        std::printf("{\"region\": %s, \"box\": [%ld, %ld, %ld, %ld]", kind == ERROR ? "false" : "true",
                    box.left, box.top, box.right, box.bottom);
        if (argc >= 5)
            std::printf(", \"inside\": %s",
                        PtInRegion(region, _wtoi(argv[3]), _wtoi(argv[4])) ? "true" : "false");
        std::printf("}\n");
        DeleteObject(region);
    } else {
        return Usage();
    }
    return 0;
}
