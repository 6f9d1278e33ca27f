// Stands in for a user program that the pendant runs in a general-area slot (a test copies it below the
// program folder). It logs its raw command line, reports its window with EXE2VPX_HWND_CMD to the window that
// "/H<n>" names, logs every WM_COPYDATA it gets, and acts on messages posted to its window:
//   WM_APP + 1  wparam a code, lparam a length: sends that code with `length` zero bytes to the host
//   WM_APP + 2  stops answering (a hung program) for lparam milliseconds, or until the process is ended
//               when lparam is 0; logs "hang <lparam>" as it begins and "answering again" as it ends
//   WM_APP + 3  sends EXE2VPX_HWND_CMD naming the window in wparam (a window of another process)
//   WM_APP + 4  wparam a key layout group, lparam the maximum: EXE2VPX_KEYBOARD_CMD with the text "AB";
//               logs "keyboard request returned" when the host has answered the send ("... timed out"
//               after 60 s)
//   WM_APP + 12 sends WM_PARENTNOTIFY (WM_LBUTTONDOWN) to its parent window and waits for it without a
//               bound, as the system's send does at a click in a docked window; logs "parent-notify returned"
// Copied as "KelvadraCE.exe" it plays the ladder editor: it reports its window with the TELA_WINDOW notice,
// answers TELA_CLOSE with its own and reports TELA_EXIT when closed; further messages to its window:
//   WM_APP + 5  wparam a TELA_ code, lparam its value: posts that notice to the host
//   WM_APP + 6  wparam 22 or 23: puts a save request with that code into the ladder block's header and
//               posts notice 22;
//               lparam not 0 first fills the image with bytes (i * 7 + lparam) & 0xFF
//   WM_APP + 7  takes the mutex "Kelvadra" and keeps it until WM_APP + 8
//   WM_APP + 10 sends TELA_RELAY_NAME with the name "RLY1"
// Beside the pendant screen it plays the external application or the PDF viewer (ExternalAppRole.h).
//   VPX_PEER_LOG  file the lines are appended to: "command-line <text>", "code <hex> <length> <first word>",
//                 "notice <code>" (the editor's WM_TELA_NOTIFY), "image <crc32 of the image, hex>" after
//                 notice 21, "key <virtual key> down" and "... up" for its window's key messages, "close"
#include "shared/HostedProgramProtocol.h"
#include "shared/LadderEditorProtocol.h"
#include "tests/support/hosted-peer/ExternalAppRole.h"
#include "tests/support/hosted-peer/QuorvanexRole.h"
#include "tests/support/hosted-peer/OrtvaneRole.h"
#include "tests/support/hosted-peer/DimviewRole.h"
#include "tests/support/hosted-peer/PeerLog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

HWND g_host = nullptr;
bool g_editor = false;
HANDLE g_mutex = nullptr;

constexpr auto Log = PeerLog;

// The image area of "LadderMapFile", mapped for the call; null when there is none.
struct LadderBlock {
    HANDLE mapping =
        OpenFileMappingW(FILE_MAP_WRITE, FALSE, reinterpret_cast<const wchar_t*>(kLadderMapName));
    uint8_t* view =
        mapping ? static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    ~LadderBlock() {
        if (view) UnmapViewOfFile(view);
        if (mapping) CloseHandle(mapping);
    }
    LadderMapHeader* Header() const { return reinterpret_cast<LadderMapHeader*>(view); }
    uint8_t* Image() const { return view ? view + ladder_image::kMapHeaderBytes : nullptr; }
};

uint32_t Crc32(const uint8_t* data, size_t length) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

bool SendAnswered(HWND own, uint32_t code, const std::vector<uint8_t>& data, UINT timeoutMs = 5000) {
    COPYDATASTRUCT copy{code, static_cast<DWORD>(data.size()),
                        data.empty() ? nullptr : const_cast<uint8_t*>(data.data())};
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(g_host, WM_COPYDATA, reinterpret_cast<WPARAM>(own),
                               reinterpret_cast<LPARAM>(&copy), SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

void Send(HWND own, uint32_t code, const std::vector<uint8_t>& data) { SendAnswered(own, code, data); }

std::vector<uint8_t> Word(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

const PeerIo kIo{Log, Send};

LRESULT CALLBACK PeerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (ExternalAppMessage(hwnd, message, wParam, lParam, kIo)) return 0;
    switch (message) {
    case WM_COPYDATA: {
        auto* copy = reinterpret_cast<COPYDATASTRUCT*>(lParam);
        uint32_t first = 0;
        if (copy->cbData >= 4) std::memcpy(&first, copy->lpData, 4);
        char line[96];
        std::snprintf(line, sizeof line, "code %x %lu %u", static_cast<unsigned>(copy->dwData),
                      static_cast<unsigned long>(copy->cbData), first);
        Log(line);
        if (g_editor && copy->dwData == TELA_CLOSE) PostMessageW(hwnd, WM_APP + 9, 0, 0);
        return TRUE;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The keys typed while its window has the focus: a scenario sees that the focus was there.
        Log("key " + std::to_string(wParam) + (message == WM_KEYDOWN ? " down" : " up"));
        return 0;
    case WM_APP + 5:
        PostMessageW(g_host, WM_TELA_NOTIFY, wParam, lParam);
        return 0;
    case WM_TELA_NOTIFY:
        Log("notice " + std::to_string(wParam));
        if (wParam == TELA_LOAD_MIDCODE) {
            // As the editor: the side that takes an answer frees the header.
            LadderBlock block;
            HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE,
                                      reinterpret_cast<const wchar_t*>(kLadderMutexName));
            if (block.Header() && mutex && WaitForSingleObject(mutex, 3000) == WAIT_OBJECT_0) {
                char line[32];
                std::snprintf(line, sizeof line, "image %08x",
                              Crc32(block.Image(), ladder_image::kImageBytes));
                Log(line);
                *block.Header() = LadderMapHeader{};
                ReleaseMutex(mutex);
            }
            if (mutex) CloseHandle(mutex);
        }
        return 0;
    case WM_APP + 6: {
        HANDLE mapping =
            OpenFileMappingW(FILE_MAP_WRITE, FALSE, reinterpret_cast<const wchar_t*>(kLadderMapName));
        auto* header = mapping
                           ? static_cast<LadderMapHeader*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0))
                           : nullptr;
        HANDLE mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE,
                                  reinterpret_cast<const wchar_t*>(kLadderMutexName));
        if (header && lParam) {
            auto* image = reinterpret_cast<uint8_t*>(header) + ladder_image::kMapHeaderBytes;
            for (size_t i = 0; i < ladder_image::kImageBytes; ++i)
                image[i] = static_cast<uint8_t>(i * 7 + static_cast<size_t>(lParam));
        }
        if (header && mutex && WaitForSingleObject(mutex, 3000) == WAIT_OBJECT_0) {
            *header = LadderMapHeader{1, 0, 240640, static_cast<uint32_t>(wParam)};
            ReleaseMutex(mutex);
            // The editor names the request in the header and always posts 22.
            PostMessageW(g_host, WM_TELA_NOTIFY, TELA_SAVE_MIDCODE, 0);
        } else {
            Log("no block");
        }
        if (header) UnmapViewOfFile(header);
        if (mapping) CloseHandle(mapping);
        if (mutex) CloseHandle(mutex);
        return 0;
    }
    case WM_APP + 7:
        g_mutex = OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE,
                             reinterpret_cast<const wchar_t*>(kLadderMutexName));
        if (g_mutex) WaitForSingleObject(g_mutex, 3000);
        return 0;
    case WM_APP + 8:
        if (g_mutex) ReleaseMutex(g_mutex);
        return 0;
    case WM_APP + 9:
        Send(hwnd, TELA_CLOSE, {});
        return 0;
    case WM_APP + 10: {
        std::vector<uint8_t> name(16, 0);
        const char relay[] = "RLY1";
        for (size_t i = 0; i < 4; ++i) name[2 * i] = static_cast<uint8_t>(relay[i]);
        Send(hwnd, TELA_RELAY_NAME, name);
        return 0;
    }
    case WM_APP + 1:
        Send(hwnd, static_cast<uint32_t>(wParam), std::vector<uint8_t>(static_cast<size_t>(lParam), 0));
        return 0;
    case WM_APP + 2:
        // Logged first, so that a test knows the hang has begun before it sends.
        Log("hang " + std::to_string(lParam));
        if (lParam > 0) {
            Sleep(static_cast<DWORD>(lParam));
            Log("answering again");
            return 0;
        }
        for (;;) Sleep(1000);
    case WM_APP + 3:
        Send(hwnd, EXE2VPX_HWND_CMD, Word(static_cast<uint32_t>(wParam)));
        return 0;
    case WM_APP + 12:
        SendMessageW(GetParent(hwnd), WM_PARENTNOTIFY, WM_LBUTTONDOWN, MAKELPARAM(10, 10));
        Log("parent-notify returned");
        return 0;
    case WM_APP + 4: {
        std::vector<uint8_t> data = Word(static_cast<uint32_t>(wParam));
        std::vector<uint8_t> max = Word(static_cast<uint32_t>(lParam));
        data.insert(data.end(), max.begin(), max.end());
        data.insert(data.end(), {'A', 0, 'B', 0, 0, 0});
        // A host may answer only when the operator has: the wait is long.
        Log(SendAnswered(hwnd, EXE2VPX_KEYBOARD_CMD, data, 60000) ? "keyboard request returned"
                                                                  : "keyboard request timed out");
        return 0;
    }
    case WM_CLOSE:
        Log("close");
        ExternalAppClosing(hwnd, kIo);
        if (g_editor) PostMessageW(g_host, WM_TELA_NOTIFY, TELA_EXIT, 0);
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

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, wchar_t*, int) {
    const wchar_t* commandLine = GetCommandLineW();
    {
        // Copied as the remote-operation server it plays that role only.
        wchar_t module[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, module, MAX_PATH);
        if (std::wcsstr(module, L"Quorvanex.exe")) return RunQuorvanexRole(instance, commandLine);
        // The zero-point tool and the 3D view server.
        if (std::wcsstr(module, L"Ortvane.exe")) return RunOrtvaneRole(instance, commandLine);
        if (std::wcsstr(module, L"Dimview.exe")) return RunDimviewRole(instance, commandLine);
    }
    PeerLogCommandLine("command-line", commandLine);
    g_host = PeerHostWindow(commandLine);

    HWND own = PeerWindow(instance, PeerProc, L"VpxHostedPeer", L"Hosted peer");
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    g_editor = std::wcsstr(self, L"KelvadraCE.exe") != nullptr;
    if (g_editor) {
        PostMessageW(g_host, WM_TELA_NOTIFY, TELA_WINDOW, reinterpret_cast<LPARAM>(own));
    } else {
        StartExternalAppRole(self, commandLine, kIo);
        Send(own, EXE2VPX_HWND_CMD, Word(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(own))));
        AfterWindowReport();
    }
    return PeerMessageLoop();
}
