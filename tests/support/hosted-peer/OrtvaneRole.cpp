// Copied as "Ortvane.exe" the peer plays the zero-point tool: its top-level window is "ORTVANE"; it posts
// notices 0 and 8 (its window) to the host that "/H<n>" names, logs every command and the mailbox messages
// 10 and 15, and answers command 29 with notices 29 and 9 before it exits. Messages posted to its window:
//   WM_APP + 1  puts mailbox message 14 with the text "P1" and posts notice 10
//   WM_APP + 5  wparam a notice code, lparam its value: posts that notice to the host
//   VPX_PEER_LOG  lines "zero-command-line <text>", "zero-command <code> <value>",
//                 "zero-mail 10 <text>", "zero-mail 15 <count> <first entry word>", "zero-close"
#include "tests/support/hosted-peer/OrtvaneRole.h"

#include "VpxMain/hosted/portable/ExeMailbox.h"
#include "VpxMain/hosted/portable/ZeroingRules.h"
#include "shared/HostedProgramProtocol.h"
#include "tests/support/hosted-peer/PeerLog.h"

#include <string>

namespace {

HWND g_host = nullptr;

// The shared mailbox for one call, under its mutex.
template <typename Use> void WithMailbox(Use use) {
    if (!WithPeerBlock(kExternalMapName, kExternalMutexName, [&](uint8_t* view) {
            ExeMailbox mailbox(view, kMailboxCapacity);
            use(mailbox);
        }))
        PeerLog("zero-no-mailbox");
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
    PeerLogCommandLine("zero-command-line", commandLine);
    g_host = PeerHostWindow(commandLine);
    HWND own = PeerWindow(instance, ToolProc, L"VpxZeroPointPeer", L"ORTVANE");
    PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 0, 0);
    PostMessageW(g_host, WM_CALIBRATION_NOTIFY, 8, reinterpret_cast<LPARAM>(own));
    return PeerMessageLoop();
}
