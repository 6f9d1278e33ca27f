// Copied as "Ortvane.exe" the peer plays the zero-point tool: its top-level window is "ORTVANE"; it posts
// notices 0 and 8 (its window) to the host that "/H<n>" names, logs every command and the mailbox messages
// 10 and 15, and answers command 29 with notices 29 and 9 before it exits. Messages posted to its window:
//   WM_APP + 1  puts mailbox message 14 with the text "P1" and posts notice 10
//   WM_APP + 5  wparam a notice code, lparam its value: posts that notice to the host
//   VPX_PEER_LOG  lines "zero-command-line <text>", "zero-command <code> <value>",
//                 "zero-mail 10 <text>", "zero-mail 15 <count> <first entry word>", "zero-close"
#include "tests/support/hosted-peer/OrtvaneRole.h"

#include "VpxMain/CMULTIMNG/ExeMailbox.h"
#include "VpxMain/CMULTIMNG/ZeroingRules.h"
#include "shared/HostedProgramProtocol.h"
#include "tests/support/hosted-peer/PeerLog.h"

#include <string>

namespace {

HWND g_host = nullptr;

// The shared mailbox for one call, under its mutex.
template <typename Use> void WithMailbox(Use use) {
    HANDLE mapping =
        OpenFileMappingW(FILE_MAP_WRITE, FALSE, reinterpret_cast<const wchar_t*>(kExternalMapName));
    auto* view = mapping ? static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE,
                              reinterpret_cast<const wchar_t*>(kExternalMutexName));
    if (view && mutex && WaitForSingleObject(mutex, 3000) == WAIT_OBJECT_0) {
        ExeMailbox mailbox(view, kMailboxCapacity);
        use(mailbox);
        ReleaseMutex(mutex);
    } else {
        PeerLog("zero-no-mailbox");
    }
    if (mutex) CloseHandle(mutex);
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
}

uint32_t Word(const std::vector<uint8_t>& bytes, size_t at) {
    if (bytes.size() < at + 4) return 0;
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void LogMail() {
    WithMailbox([](ExeMailbox& mailbox) {
        auto message = mailbox.Read();
        if (!message || message->size() < 4) return;
        const uint32_t command = Word(*message, 0);
        if (command == kZeroingMailKeyboardText) {
            std::string text;
            for (size_t i = 4; i + 1 < message->size() && (*message)[i]; i += 2)
                text.push_back(static_cast<char>((*message)[i]));
            PeerLog("zero-mail 10 " + text);
        } else if (command == kZeroingMailInputData) {
            const uint32_t count = (*message)[4] | (*message)[5] << 8;
            PeerLog("zero-mail 15 " + std::to_string(count) + " " + std::to_string(Word(*message, 8)));
        }
    });
}

LRESULT CALLBACK ToolProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CALIBRATION_COMMAND:
        PeerLog("zero-command " + std::to_string(wParam) + " " + std::to_string(lParam));
        if (wParam == kZeroingKeyboardText || wParam == kZeroingInputData) LogMail();
        if (wParam == kZeroingClose) {
            PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 29, 0);
            PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 9, 0);
            DestroyWindow(hwnd);
        }
        return 0;
    case WM_APP + 1:
        WithMailbox([](ExeMailbox& mailbox) {
            const uint8_t text[] = {'P', 0, '1', 0, 0, 0};
            mailbox.Write(kZeroingMailKeyboardRequest, text, sizeof text);
        });
        PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 10, 0);
        return 0;
    case WM_APP + 5:
        PostMessageW(g_host, WM_CALIBRATION_NOTIFY, wParam, lParam);
        return 0;
    case WM_CLOSE:
        PeerLog("zero-close");
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int RunOrtvaneRole(HINSTANCE instance, const wchar_t* commandLine) {
    int n = WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, text.data(), n, nullptr, nullptr);
    PeerLog("zero-command-line " + text);
    g_host = PeerHostWindow(commandLine);
    WNDCLASSW wc{};
    wc.lpfnWndProc = ToolProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VpxZeroPointPeer";
    RegisterClassW(&wc);
    HWND own = CreateWindowW(wc.lpszClassName, L"ORTVANE", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                             nullptr, instance, nullptr);
    PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 0, 0);
    PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 8, reinterpret_cast<LPARAM>(own));
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
