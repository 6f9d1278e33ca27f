#include "Vpx/UpgradeProgramStart.h"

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
    if (!g_shellExecute(&run)) return nullptr;
    if (!run.hProcess) ::SetLastError(ERROR_INVALID_HANDLE);
    return run.hProcess;
}
} // namespace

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
