// Copied as "Dimview.exe" the peer plays the 3D view server: a hidden top-level window "Dimview" that reads
// the block "DimviewMemory" on each WM_3D_DATA_NOTIFY and logs what it found, then clears the ready word; it
// logs the message window that VPX2EXE_SET_MSGWND_CMD names. VPX_DIMVIEW_MODE "busy" keeps the block's busy
// word set from the start, "hang" stops answering at the first notification. Messages posted to its window:
//   WM_APP + 1  wparam 1 sets the busy word, 0 clears it
//   WM_APP + 2  stops answering (a hung server) until the process is ended, logging "dim-hang" as it begins;
//               meanwhile it logs "dim-waiting posted" when a message is first posted to it and
//               "dim-waiting sent" when one is first sent to it, reading its queue's state without taking
//               anything from it
//   VPX_PEER_LOG  lines "dim-command-line <text>", "dim-notify <ready> <kind> <size> <checksum, hex>",
//                 "dim-msgwnd <window>", "dim-code <hex> <length>"
#include "tests/support/hosted-peer/DimviewRole.h"

#include "VpxMain/hosted/portable/Shared3DBlock.h"
#include "shared/HostedProgramProtocol.h"
#include "tests/support/hosted-peer/PeerLog.h"

#include <cstring>
#include <string>

namespace {

bool g_hangOnNotify = false;

// The block and its mutex for one call.
template <typename Use> void WithBlock(Use use) {
    if (!WithPeerBlock(k3DBlockName, k3DMutexName, use)) PeerLog("dim-no-block");
}

uint32_t Word(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void SetWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

// Hung for good; what is posted or sent to the thread meanwhile is logged once of each kind.
[[noreturn]] void HangWatchingQueue() {
    bool posted = false, sent = false;
    for (;;) {
        const DWORD waiting = HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE));
        if (!posted && (waiting & QS_POSTMESSAGE)) PeerLog("dim-waiting posted");
        if (!sent && (waiting & QS_SENDMESSAGE)) PeerLog("dim-waiting sent");
        posted = posted || (waiting & QS_POSTMESSAGE);
        sent = sent || (waiting & QS_SENDMESSAGE);
        Sleep(1);
    }
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_3D_DATA_NOTIFY:
        if (g_hangOnNotify)
            for (;;) Sleep(1000);
        WithBlock([](uint8_t* view) {
            const uint32_t size = Word(view + k3DSizeOffset);
            const uint32_t bytes = size <= k3DBlockBytes - k3DPayloadOffset ? size : 0;
            char line[96];
            std::snprintf(line, sizeof line, "dim-notify %u %u %u %08x", Word(view + k3DReadyOffset),
                          Word(view + k3DKindOffset), size,
                          Checksum3DPayload(view + k3DPayloadOffset, bytes));
            PeerLog(line);
            SetWord(view + k3DReadyOffset, 0);
        });
        return 0;
    case WM_COPYDATA: {
        const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (copy->dwData == VPX2EXE_SET_MSGWND_CMD && copy->cbData == 4 && copy->lpData) {
            PeerLog("dim-msgwnd " + std::to_string(Word(static_cast<const uint8_t*>(copy->lpData))));
        } else {
            char line[64];
            std::snprintf(line, sizeof line, "dim-code %x %lu", static_cast<unsigned>(copy->dwData),
                          static_cast<unsigned long>(copy->cbData));
            PeerLog(line);
        }
        return TRUE;
    }
    case WM_APP + 1:
        WithBlock([wParam](uint8_t* view) { SetWord(view + k3DBusyOffset, wParam ? 1 : 0); });
        return 0;
    case WM_APP + 2:
        PeerLog("dim-hang");
        HangWatchingQueue();
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int RunDimviewRole(HINSTANCE instance, const wchar_t* commandLine) {
    PeerLogCommandLine("dim-command-line", commandLine);
    wchar_t mode[16] = {};
    GetEnvironmentVariableW(L"VPX_DIMVIEW_MODE", mode, 16);
    g_hangOnNotify = std::wcscmp(mode, L"hang") == 0;
    if (std::wcscmp(mode, L"busy") == 0) WithBlock([](uint8_t* view) { SetWord(view + k3DBusyOffset, 1); });
    // Never shown: the main program docks it into a slot when the 3D view is asked for.
    PeerWindow(instance, ServerProc, L"VpxDimviewPeer", reinterpret_cast<const wchar_t*>(k3DWindowTitle));
    return PeerMessageLoop();
}
