// What the stand-in roles share: their log (one line appended per call to the file that VPX_PEER_LOG names)
// and the host window of their command line.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

inline void PeerLog(const std::string& line) {
    wchar_t path[1024] = {};
    DWORD n = GetEnvironmentVariableW(L"VPX_PEER_LOG", path, 1024);
    if (n == 0 || n >= 1024) return;
    FILE* f = _wfopen(path, L"ab");
    if (!f) return;
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
}

// The host window named by "/H<n>" on a command line, or null.
inline HWND PeerHostWindow(const wchar_t* commandLine) {
    const wchar_t* at = std::wcsstr(commandLine, L"/H");
    return at ? reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(at + 2, nullptr, 10))) : nullptr;
}
