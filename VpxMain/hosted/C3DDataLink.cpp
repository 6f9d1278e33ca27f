#include "VpxMain/hosted/C3DDataLink.h"

#include "VpxMain/base/ProgramStart.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/hosted/CSharedBlock.h"
#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"
#include "VpxMain/hosted/portable/Shared3DBlock.h"
#include "classlib/ModalHook.h"

#include <string>

namespace {

constexpr wchar_t kServerFile[] = L"DiskOnChip\\3DGraphic\\Dimview.exe";
// Looks for the server's window after its start: once, then up to four times more, 500 ms apart.
constexpr int kWindowLooks = 5;
constexpr DWORD kWindowLookMs = 500;
// A notification is sent up to four times with 500 ms each before the box reports the time-out.
constexpr int kNotifyTries = 4;
constexpr UINT kNotifyTimeoutMs = 500;
// The server holds the block's mutex only while it reads: a longer hold means it is stuck, and the
// command is dropped instead of freezing the pendant.
constexpr DWORD kMutexWaitMs = 2000;

const wchar_t* Title() { return reinterpret_cast<const wchar_t*>(k3DWindowTitle); }

struct Server3D {
    CSharedBlock block;
    HWND window = nullptr;
};
Server3D& The3DServer() {
    static Server3D server;
    return server;
}

} // namespace

int C3DDataLink::Open3DMap() {
    CSharedBlock& block = The3DServer().block;
    if (block.GetView()) return 0;
    return block.Open(reinterpret_cast<const wchar_t*>(k3DBlockName), k3DBlockBytes,
                      reinterpret_cast<const wchar_t*>(k3DMutexName));
}

void C3DDataLink::Get3DMap(uint8_t** view, HANDLE* mutex) {
    if (view) *view = The3DServer().block.GetView();
    if (mutex) *mutex = The3DServer().block.GetMutex();
}

void C3DDataLink::Set3DWindow(HWND window) { The3DServer().window = window; }

HWND C3DDataLink::Get3DWindow() { return The3DServer().window; }

C3DDataLink::~C3DDataLink() {
    if (m_process) ::CloseHandle(m_process);
}

bool C3DDataLink::ServerRuns() const {
    return m_process && ::WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

HWND C3DDataLink::FindServerWindow() const {
    // The id counts only while the server we started still runs: it could name another process after.
    if (!m_processId || !ServerRuns()) return nullptr;
    for (HWND window = ::FindWindowExW(nullptr, nullptr, nullptr, Title()); window;
         window = ::FindWindowExW(nullptr, window, nullptr, Title())) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == m_processId) return window;
    }
    return nullptr;
}

int C3DDataLink::StartServer(HWND owner) {
    if (Open3DMap() != 0) return -1;
    // While the server started before still runs, no second one starts: its window is looked for again.
    if (!ServerRuns()) {
        IMultiCoreServices& core = MultiCoreServices();
        // Only the server below the program folder is started, never one found in the user folder.
        const std::u16string path = hosted::ProgramFolderFile(
            core.GetProgramFolder(),
            reinterpret_cast<const char16_t*>(static_cast<const wchar_t*>(kServerFile)));
        if (path.empty()) return -1;
        const std::u16string line =
            hosted::HostCommandLine(core.GetLanguageId(), reinterpret_cast<uintptr_t>(owner));
        StartedProgram process;
        if (!StartProgram(path, line, ProgramWindow::Hidden, L"Dimview", process)) return -1;
        if (m_process) ::CloseHandle(m_process);
        m_process = process.process;
        m_processId = process.processId;
    }
    HWND found = FindServerWindow();
    for (int look = 1; !found && look < kWindowLooks; ++look) {
        WaitTakingSentMessages(kWindowLookMs);
        found = FindServerWindow();
    }
    if (!found) return -1;
    m_server = found;
    Set3DWindow(found);
    return 0;
}

void C3DDataLink::Send(uint16_t code, const uint8_t* record, HWND owner) {
    const Command3D* command = Find3DCommand(code);
    if (!command || !record) return;
    if (!m_server || !::IsWindow(m_server)) {
        m_server = nullptr;
        StartServer(owner);
    }
    uint8_t* view = nullptr;
    HANDLE mutex = nullptr;
    Get3DMap(&view, &mutex);
    if (!view || !mutex) return;
    {
        CSharedBlockLock lock(mutex, kMutexWaitMs);
        if (!lock.IsTaken()) return;
        if (Fill3DBlock(view, k3DBlockBytes, code, RecordView(record)) != Fill3DResult::Written) return;
    }
    Notify(code, command->posted);
}

void C3DDataLink::Notify(uint16_t code, bool posted) {
    if (!m_server) return;
    if (posted) {
        ::PostMessageW(m_server, WM_3D_DATA_NOTIFY, 0, 0);
        return;
    }
    for (int attempt = 0; attempt < kNotifyTries; ++attempt) {
        if (SendToHostedWindow(m_server, WM_3D_DATA_NOTIFY, 0, 0, kNotifyTimeoutMs)) return;
    }
    const std::u16string text = Timeout3DText(code);
    AfxMessageBoxOwned(nullptr, reinterpret_cast<const wchar_t*>(text.c_str()), nullptr, MB_OK);
}
