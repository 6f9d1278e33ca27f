#include "Vpx/UpgradeProgramStart.h"

#include <objbase.h>

namespace {
CreateProcessCall g_createProcess = &::CreateProcessW;
ShellExecuteCall g_shellExecute = &::ShellExecuteExW;

HANDLE StartElevated(const wchar_t* path, const std::wstring& arguments, HWND owner) {
    SHELLEXECUTEINFOW run{};
    run.cbSize = sizeof run;
    run.fMask = SEE_MASK_NOCLOSEPROCESS; // the launcher holds the process as it does one it created
    run.hwnd = owner;
    run.lpVerb = L"runas";
    run.lpFile = path;
    run.lpParameters = arguments.c_str();
    run.nShow = SW_SHOWNORMAL;
    if (!ShellStart(&run)) return nullptr;
    if (!run.hProcess) ::SetLastError(ERROR_INVALID_HANDLE);
    return run.hProcess;
}
} // namespace

BOOL ShellStart(SHELLEXECUTEINFOW* run) {
    // S_FALSE on a thread that already is such an apartment, which is as good; a thread already in the
    // multithreaded apartment cannot change it (RPC_E_CHANGED_MODE) and goes on as it is.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    run->fMask |= SEE_MASK_NOASYNC;
    const BOOL started = g_shellExecute(run);
    const DWORD error = ::GetLastError();
    if (SUCCEEDED(com)) ::CoUninitialize();
    ::SetLastError(error); // the caller reads why the start failed
    return started;
}

HANDLE StartUpgradeProcess(const wchar_t* path, std::wstring arguments, HWND owner) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line: `arguments` is a copy.
    if (g_createProcess(path, arguments.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process)) {
        ::CloseHandle(process.hThread);
        return process.hProcess;
    }
    if (::GetLastError() != kElevationRequired) return nullptr;
    return StartElevated(path, arguments, owner);
}

void SetUpgradeStartSeams(CreateProcessCall createProcess, ShellExecuteCall shellExecute) {
    g_createProcess = createProcess ? createProcess : &::CreateProcessW;
    g_shellExecute = shellExecute ? shellExecute : &::ShellExecuteExW;
}
