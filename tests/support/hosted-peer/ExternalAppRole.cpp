// The external application takes the user program's messages (WM_APP + 1 sends any code without data, so
// also EXE2VPX_VERSION_REQ_CMD, EXE2VPX_REDRAW_CMD and EXE2VPX_ZORDER_CMD) and further:
//   WM_APP + 11  wparam a code, lparam a word: sends that code with the word (EXE2VPX_KEYMASK_CMD,
//                EXE2VPX_ACTIVE_CMD, EXE2VPX_RETURN_CMD)
// The PDF viewer logs "viewer-name <name>" from its "/N" argument (quotes kept, so that the log shows them)
// and sends EXE2VPX_END_CMD when it is closed.
#include "tests/support/hosted-peer/ExternalAppRole.h"

#include "shared/HostedProgramProtocol.h"
#include "tests/support/hosted-peer/PeerLog.h"

#include <cwchar>

namespace {

bool g_viewer = false;

} // namespace

void StartExternalAppRole(const wchar_t* module, const wchar_t* commandLine, const PeerIo& io) {
    g_viewer = std::wcsstr(module, L"VpxPDFViewer.exe") != nullptr;
    if (!g_viewer) return;
    const wchar_t* name = std::wcsstr(commandLine, L" /N");
    io.log("viewer-name " + (name ? PeerUtf8(name + 3) : std::string()));
}

void AfterWindowReport() {
    wchar_t flag[8] = {};
    if (GetEnvironmentVariableW(L"VPX_PEER_HANG_AFTER_HWND", flag, 8) == 0) return;
    for (;;) Sleep(1000);
}

bool ExternalAppMessage(HWND own, UINT message, WPARAM wParam, LPARAM lParam, const PeerIo& io) {
    if (message != WM_APP + 11) return false;
    const auto word = static_cast<uint32_t>(lParam);
    io.send(own, static_cast<uint32_t>(wParam),
            {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16),
             static_cast<uint8_t>(word >> 24)});
    return true;
}

void ExternalAppClosing(HWND own, const PeerIo& io) {
    if (g_viewer) io.send(own, EXE2VPX_END_CMD, {});
}
