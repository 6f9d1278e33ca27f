// Starts an upgrade program. One whose manifest asks for administrator rights cannot be started by
// CreateProcess from the launcher, which runs as the user: Windows refuses it with
// ERROR_ELEVATION_REQUIRED (740). Such a program is started again through the shell's elevation prompt
// ("runas"), where the operator consents or gives an administrator's password.
#pragma once
#include <windows.h>

#include <shellapi.h>

#include <string>

// Windows' answer to CreateProcess of a program that asks for administrator rights; MinGW's headers lack
// the name.
inline constexpr DWORD kElevationRequired = 740; // ERROR_ELEVATION_REQUIRED

// The started process's handle (the caller closes it), or nullptr with GetLastError saying why (also when
// the operator declines the prompt: ERROR_CANCELLED). `owner` owns the prompt.
HANDLE StartUpgradeProcess(const wchar_t* path, std::wstring arguments, HWND owner);

// The shell's start (ShellExecuteExW, or the test's answer), which the upgrade tool's start uses too. The
// shell may hand a start to its extensions, COM objects of which some need a single-threaded apartment:
// COM is initialised so on the calling thread for the call, which waits until the start is done
// (SEE_MASK_NOASYNC is added), so that the apartment may end with it.
BOOL ShellStart(SHELLEXECUTEINFOW* run);

// The two system calls it makes, which a test answers instead; nullptr puts the system's back.
using CreateProcessCall = BOOL(WINAPI*)(LPCWSTR, LPWSTR, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                                        DWORD, LPVOID, LPCWSTR, LPSTARTUPINFOW, LPPROCESS_INFORMATION);
using ShellExecuteCall = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
void SetUpgradeStartSeams(CreateProcessCall createProcess, ShellExecuteCall shellExecute);
