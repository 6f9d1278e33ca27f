// Taps a key of the PC keyboard through the system's keyboard input, as a user's quick taps come: for
// scenarios that count what reaches the pendant's key packet.
//
//   KeyTapper <virtual key> <taps> <hold ms> <period ms> [<hwnd> [keybd_event|SendInput]]
//
// The key goes through keybd_event, or SendInput when asked (either way the system's keyboard input, as a
// keyboard's driver gives it). With a window (0 for none), that window gets the keyboard focus first (its
// root window brought to the front, the probe's input joined to the window's thread for the SetFocus): the
// window of another process docked in the pendant's, say. Prints {"foreground": hwnd, "focus": hwnd} as the
// system then reports them, then for each tap {"down": t, "up": t} (seconds since 1970, taken right after
// each change is sent), and
// {"tapped": n} at the end.
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

double Now() {
    FILETIME t;
    GetSystemTimePreciseAsFileTime(&t);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return static_cast<double>(ticks - 116444736000000000ull) / 1e7;
}

unsigned long long Handle(HWND window) {
    return static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window));
}

// Sleeps until `due` (seconds since 1970) to the millisecond, whatever the timer's resolution.
void SleepUntil(double due) {
    for (double now; (now = Now()) < due;) {
        const double left = (due - now) * 1000;
        Sleep(left > 2 ? static_cast<DWORD>(left - 1) : 0);
    }
}

// One change of the key, through the way asked for.
void Send(BYTE key, BYTE scan, bool up, bool sendInput) {
    if (!sendInput) {
        keybd_event(key, scan, up ? KEYEVENTF_KEYUP : 0, 0);
        return;
    }
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = scan;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void Focus(HWND window) {
    SetForegroundWindow(GetAncestor(window, GA_ROOT));
    const DWORD own = GetCurrentThreadId(), theirs = GetWindowThreadProcessId(window, nullptr);
    AttachThreadInput(own, theirs, TRUE);
    SetFocus(window);
    AttachThreadInput(own, theirs, FALSE);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(
            stderr,
            "usage: KeyTapper <virtual key> <taps> <hold ms> <period ms> [<hwnd> [keybd_event|SendInput]]\n");
        return 2;
    }
    const BYTE key = static_cast<BYTE>(wcstoul(argv[1], nullptr, 0));
    const int taps = _wtoi(argv[2]);
    const double hold = _wtoi(argv[3]) / 1000.0, period = _wtoi(argv[4]) / 1000.0;
    if (argc >= 6 && wcstoull(argv[5], nullptr, 0) != 0) {
        HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(wcstoull(argv[5], nullptr, 0)));
        if (!IsWindow(window)) return 1;
        Focus(window);
    }
    const bool sendInput = argc >= 7 && std::wcscmp(argv[6], L"SendInput") == 0;
    if (argc >= 7 && !sendInput && std::wcscmp(argv[6], L"keybd_event") != 0) return 2;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND front = GetForegroundWindow();
    GetGUIThreadInfo(GetWindowThreadProcessId(front, nullptr), &info);
    std::printf("{\"foreground\": %llu, \"focus\": %llu}\n", Handle(front), Handle(info.hwndFocus));
    std::fflush(stdout);
    const BYTE scan = static_cast<BYTE>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    double next = Now();
    for (int i = 0; i < taps; ++i) {
        SleepUntil(next);
        Send(key, scan, false, sendInput);
        const double down = Now();
        SleepUntil(down + hold);
        Send(key, scan, true, sendInput);
        const double up = Now();
        std::printf("{\"down\": %.6f, \"up\": %.6f}\n", down, up);
        std::fflush(stdout);
        next = down + period;
    }
    std::printf("{\"tapped\": %d}\n", taps);
    return 0;
}
