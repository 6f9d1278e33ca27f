// Copied as "Quorvanex.exe" the peer plays the remote-operation server: it parses "/L<n> /H<n>", reports its
// window with code 1, answers each liveness probe (code 5) with {ready, connected}, logs the codes it gets
// (only codes and lengths, never contents, but the answer to a connection request), reads Settings.ini below
// its current folder and logs only the user names, and ends when "QUORVANEX_END_EVENT_FROM_OTHER_APP" is set
// or the host window is gone (a pendant that was killed never sets the event). Messages posted to its window:
//   WM_APP + 21  wparam ready, lparam connected: the next liveness answers (an allowed client connects)
//   WM_APP + 22  wparam the ask flag: code 3 with the client text "client-1"
//   WM_APP + 23  code 4 with presses of 0x9D and 0x8006 and their releases
//   WM_APP + 24  stops answering (a hung server) until the process is ended or the host window is gone
//   WM_APP + 25  code 4 with one keyboard record: wparam the virtual key, lparam the flags (1 press)
//   WM_APP + 26  code 4 with one absolute left-button press: wparam x, lparam y (0-65535 over the screen)
//   WM_APP + 27  code 4 with one keyboard record as a hostile client makes it: wparam the virtual key in the
//                low 16 bits and the scan code in the next 16, lparam the flags (time and extra set too)
//   WM_APP + 28  code 4 with one mouse record: wparam x in the low 32 bits and y in the high 32, lparam
//                the flags
//   WM_APP + 29  shows this window at wparam x, lparam y (screen pixels), 100 x 100, topmost, not activated
//   WM_APP + 30  shows this window and brings it to the front (activated)
//   WM_APP + 31  code 4 with the presses of two keys in one record, then their releases: wparam the first
//                virtual key in the low 16 bits and the second in the next 16
//   VPX_PEER_LOG  lines "server-command-line <text>", "server-code <n> <length>", "server-answer <n>" (the
//   host's answer to a connection request), "server-reply <code> <result>" (what the host's handler
//   returned for each code sent, -1 when the send failed), "server-user <name>", "server-end"
#include "tests/support/hosted-peer/QuorvanexRole.h"

#include "tests/support/hosted-peer/PeerLog.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

HWND g_host = nullptr;
HWND g_own = nullptr;
uint32_t g_ready = 1;
uint32_t g_connected = 0;

constexpr auto Log = PeerLog;

void SendHost(uint32_t code, const std::vector<uint8_t>& data) {
    COPYDATASTRUCT copy{code, static_cast<DWORD>(data.size()), const_cast<uint8_t*>(data.data())};
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(g_host, WM_COPYDATA, reinterpret_cast<WPARAM>(g_own),
                             reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, 2000, &answer))
        answer = static_cast<DWORD_PTR>(-1);
    Log("server-reply " + std::to_string(code) + " " + std::to_string(static_cast<long long>(answer)));
}

void Put(std::vector<uint8_t>& out, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The 32-bit layout of the platform's input record: a mouse record is type 0, dx, dy, mouse data, flags.
std::vector<uint8_t> MouseRecord(uint32_t x, uint32_t y) {
    std::vector<uint8_t> r;
    Put(r, 0, 4);
    Put(r, x, 4);
    Put(r, y, 4);
    Put(r, 0, 4);
    Put(r, MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, 4);
    r.resize(28, 0);
    return r;
}

std::vector<uint8_t> KeyRecord(uint16_t vk, uint32_t flags, uint16_t scan = 0, uint32_t time = 0,
                               uint32_t extra = 0) {
    std::vector<uint8_t> r;
    Put(r, 1, 4);
    Put(r, vk, 2);
    Put(r, scan, 2);
    Put(r, flags, 4);
    Put(r, time, 4);
    Put(r, extra, 4);
    r.resize(28, 0);
    return r;
}

std::vector<uint8_t> RawMouseRecord(uint32_t x, uint32_t y, uint32_t flags) {
    std::vector<uint8_t> r;
    for (uint32_t word : {0u, x, y, 0u, flags, 0x1234u, 0xDEADu}) Put(r, word, 4);
    return r;
}

void LogUsers() {
    FILE* f = _wfopen(L"DiskOnChip\\Quorvanex\\Settings.ini", L"rb");
    if (!f) return;
    char line[4096];
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "username_", 9) == 0) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            Log("server-user " + text.substr(text.find('=') + 1));
        }
    std::fclose(f);
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COPYDATA: {
        auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        Log("server-code " + std::to_string(copy->dwData) + " " + std::to_string(copy->cbData));
        if (copy->dwData == 3 && copy->cbData == 4 && copy->lpData) {
            uint32_t allowed = 0;
            std::memcpy(&allowed, copy->lpData, 4);
            Log("server-answer " + std::to_string(allowed));
            // An admitted client stays connected until a trigger says otherwise.
            if (allowed == 1) g_connected = 1;
        }
        // Answered after this send returns, as the server does not block the probe's sender.
        if (copy->dwData == 5) PostMessageW(hwnd, WM_APP + 20, 0, 0);
        return 1;
    }
    case WM_APP + 20: {
        std::vector<uint8_t> data;
        Put(data, g_ready, 4);
        Put(data, g_connected, 4);
        SendHost(5, data);
        return 0;
    }
    case WM_APP + 21:
        g_ready = static_cast<uint32_t>(wParam);
        g_connected = static_cast<uint32_t>(lParam);
        return 0;
    case WM_APP + 22: {
        std::vector<uint8_t> data(20, 0);
        std::memcpy(data.data(), "client-1", 8);
        Put(data, static_cast<uint32_t>(wParam), 4);
        SendHost(3, data);
        return 0;
    }
    case WM_APP + 23: {
        std::vector<uint8_t> data;
        for (auto record :
             {KeyRecord(0x9D, 1), KeyRecord(0x8006, 1), KeyRecord(0x9D, 2), KeyRecord(0x8006, 2)})
            data.insert(data.end(), record.begin(), record.end());
        SendHost(4, data);
        return 0;
    }
    case WM_APP + 24:
        while (IsWindow(g_host)) Sleep(200);
        ExitProcess(0);
    case WM_APP + 25:
        SendHost(4, KeyRecord(static_cast<uint16_t>(wParam), static_cast<uint32_t>(lParam)));
        return 0;
    case WM_APP + 26:
        SendHost(4, MouseRecord(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam)));
        return 0;
    case WM_APP + 27:
        SendHost(4, KeyRecord(static_cast<uint16_t>(wParam), static_cast<uint32_t>(lParam),
                              static_cast<uint16_t>(wParam >> 16), 0x1234, 0xDEAD));
        return 0;
    case WM_APP + 28:
        SendHost(4, RawMouseRecord(static_cast<uint32_t>(wParam), static_cast<uint32_t>(wParam >> 32),
                                   static_cast<uint32_t>(lParam)));
        return 0;
    case WM_APP + 29:
        SetWindowPos(hwnd, HWND_TOPMOST, static_cast<int>(wParam), static_cast<int>(lParam), 100, 100,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return 0;
    case WM_APP + 31: {
        const auto first = static_cast<uint16_t>(wParam), second = static_cast<uint16_t>(wParam >> 16);
        std::vector<uint8_t> data;
        for (auto record :
             {KeyRecord(first, 1), KeyRecord(second, 1), KeyRecord(first, 2), KeyRecord(second, 2)})
            data.insert(data.end(), record.begin(), record.end());
        SendHost(4, data);
        return 0;
    }
    case WM_APP + 30:
        ShowWindow(hwnd, SW_SHOW);
        SetForegroundWindow(hwnd);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int RunQuorvanexRole(HINSTANCE instance, const wchar_t* commandLine) {
    PeerLogCommandLine("server-command-line", commandLine);
    g_host = PeerHostWindow(commandLine);
    LogUsers();
    HANDLE end = CreateEventW(nullptr, TRUE, FALSE, L"QUORVANEX_END_EVENT_FROM_OTHER_APP");
    g_own = PeerWindow(instance, ServerProc, L"VpxQuorvanexPeer", L"Quorvanex");
    std::vector<uint8_t> window;
    Put(window, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g_own)), 4);
    SendHost(1, window);
    for (;;) {
        DWORD result = MsgWaitForMultipleObjects(1, &end, FALSE, 500, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) break;
        if (result == WAIT_TIMEOUT && !IsWindow(g_host)) break;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    Log("server-end");
    return 0;
}
