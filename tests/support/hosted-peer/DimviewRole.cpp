// Copied as "Dimview.exe" the peer plays the 3D view server: a hidden top-level window "Dimview" that reads
// the block "DimviewMemory" on each WM_3D_DATA_NOTIFY and logs what it found, then clears the ready word; it
// logs the message window that VPX2EXE_SET_MSGWND_CMD names. VPX_DIMVIEW_MODE "busy" keeps the block's busy
// word set from the start, "hang" stops answering at the first notification. Messages posted to its window:
//   WM_APP + 1  wparam 1 sets the busy word, 0 clears it
//   WM_APP + 2  stops answering (a hung server) until the process is ended
//   VPX_PEER_LOG  lines "dim-command-line <text>", "dim-notify <ready> <kind> <size> <checksum, hex>",
//                 "dim-msgwnd <window>", "dim-code <hex> <length>"
#include "tests/support/hosted-peer/DimviewRole.h"

#include "VpxMain/CMULTIMNG/Shared3DBlock.h"
#include "shared/HostedProgramProtocol.h"
#include "tests/support/hosted-peer/PeerLog.h"

#include <cstring>
#include <string>

namespace {

bool g_hangOnNotify = false;

// The block and its mutex for one call.
template <typename Use> void WithBlock(Use use) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, reinterpret_cast<const wchar_t*>(k3DBlockName));
    auto* view = mapping ? static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    HANDLE mutex =
        OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, reinterpret_cast<const wchar_t*>(k3DMutexName));
    if (view && mutex && WaitForSingleObject(mutex, 3000) == WAIT_OBJECT_0) {
        use(view);
        ReleaseMutex(mutex);
    } else {
        PeerLog("dim-no-block");
    }
    if (mutex) CloseHandle(mutex);
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
}

uint32_t Word(const uint8_t* at) {
    uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

void SetWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, 4); }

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
        for (;;) Sleep(1000);
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int RunDimviewRole(HINSTANCE instance, const wchar_t* commandLine) {
    int n = WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, nullptr, 0, nullptr, nullptr);
    std::string text(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, text.data(), n, nullptr, nullptr);
    PeerLog("dim-command-line " + text);
    wchar_t mode[16] = {};
    GetEnvironmentVariableW(L"VPX_DIMVIEW_MODE", mode, 16);
    g_hangOnNotify = std::wcscmp(mode, L"hang") == 0;
    if (std::wcscmp(mode, L"busy") == 0) WithBlock([](uint8_t* view) { SetWord(view + k3DBusyOffset, 1); });
    WNDCLASSW wc{};
    wc.lpfnWndProc = ServerProc;
    wc.hInstance = instance;
    wc.lpszClassName = L"VpxDimviewPeer";
    RegisterClassW(&wc);
    // Never shown: the main program docks it into a slot when the 3D view is asked for.
    CreateWindowW(wc.lpszClassName, reinterpret_cast<const wchar_t*>(k3DWindowTitle), WS_OVERLAPPEDWINDOW, 0,
                  0, 200, 100, nullptr, nullptr, instance, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
