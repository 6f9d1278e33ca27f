// What the stand-in roles share: their log (one line appended per call to the file that VPX_PEER_LOG names),
// the host window of their command line, their top-level window and the named blocks they read.
#pragma once
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

inline void PeerLog(const std::string& line) {
    wchar_t path[1024] = {};
    DWORD n = GetEnvironmentVariableW(L"VPX_PEER_LOG", path, 1024);
    if (n == 0 || n >= 1024) return;
    // Every stand-in of a scenario appends to the one file, and an append of the C library is a move to the
    // end and a write: two programs at one moment (two hearing one language) would write at one end, the
    // second line over the first. One append at a time, under a mutex named after the file.
    std::wstring name = L"VpxPeerLog_";
    for (const wchar_t* c = path; *c; ++c) name += (*c == L'\\' || *c == L':') ? L'_' : *c;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    const DWORD waited = mutex ? WaitForSingleObject(mutex, 10000) : WAIT_FAILED;
    const bool held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    // An in-process test reads the log without sharing write access: while it reads, the open is refused and
    // the line would be lost, so a refused open is tried again for up to a second.
    FILE* f = _wfopen(path, L"ab");
    for (int attempt = 0; !f && errno == EACCES && attempt < 200; ++attempt) {
        Sleep(5);
        f = _wfopen(path, L"ab");
    }
    if (f) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
    if (held) ReleaseMutex(mutex);
    if (mutex) CloseHandle(mutex);
}

inline std::string PeerUtf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// The line "<label> <command line>" that every role logs first.
inline void PeerLogCommandLine(const std::string& label, const wchar_t* commandLine) {
    PeerLog(label + " " + PeerUtf8(commandLine));
}

// The host window named by "/H<n>" on a command line, or null.
inline HWND PeerHostWindow(const wchar_t* commandLine) {
    const wchar_t* at = std::wcsstr(commandLine, L"/H");
    return at ? reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(at + 2, nullptr, 10))) : nullptr;
}

// The role's top-level window, 200 x 100 at the screen's corner and not shown (the pendant docks or shows
// it).
inline HWND PeerWindow(HINSTANCE instance, WNDPROC proc, const wchar_t* className, const wchar_t* title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    RegisterClassW(&wc);
    return CreateWindowW(className, title, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, instance,
                         nullptr);
}

inline int PeerMessageLoop() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

// A named block of the pendant's, mapped for one call of use(view) under its named mutex (waited for 3 s at
// most); false, with nothing called, when either is missing or the mutex stays taken.
template <typename Use> bool WithPeerBlock(const char16_t* mapName, const char16_t* mutexName, Use use) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, reinterpret_cast<const wchar_t*>(mapName));
    auto* view = mapping ? static_cast<uint8_t*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) : nullptr;
    HANDLE mutex =
        OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, reinterpret_cast<const wchar_t*>(mutexName));
    const bool taken = view && mutex && WaitForSingleObject(mutex, 3000) == WAIT_OBJECT_0;
    if (taken) {
        use(view);
        ReleaseMutex(mutex);
    }
    if (mutex) CloseHandle(mutex);
    if (view) UnmapViewOfFile(view);
    if (mapping) CloseHandle(mapping);
    return taken;
}
