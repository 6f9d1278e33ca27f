// The threads of a process, as the system lists them: for tests that a thread ends with the object that
// started it, and for finding the thread an object started.
#pragma once
#include <windows.h>

#include <tlhelp32.h>

#include <vector>

// The ids of the process's threads; empty when the system gave no list.
inline std::vector<DWORD> ThreadIds(DWORD process = ::GetCurrentProcessId()) {
    std::vector<DWORD> ids;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == process) ids.push_back(entry.th32ThreadID);
    ::CloseHandle(snapshot);
    return ids;
}

// -1 when the system gave no list.
inline int ProcessThreads() {
    const std::vector<DWORD> ids = ThreadIds();
    return ids.empty() ? -1 : static_cast<int>(ids.size());
}
