#include "VpxMain/hosted/CSharedBlock.h"

#include "VpxMain/hosted/HostedWindowCalls.h"

#include <cstring>

CSharedBlock::~CSharedBlock() {
    Unmap();
    if (m_mutex) ::CloseHandle(m_mutex);
}

int CSharedBlock::Open(const wchar_t* name, size_t size, const wchar_t* mutexName) {
    Unmap();
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                          static_cast<DWORD>(static_cast<uint64_t>(size) >> 32),
                                          static_cast<DWORD>(size), name);
    if (!mapping) return -1;
    auto* view = static_cast<uint8_t*>(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    MEMORY_BASIC_INFORMATION info{};
    // A block made first by another process may be smaller than ours: a view that does not cover the size
    // would be written past its end.
    if (!view || ::VirtualQuery(view, &info, sizeof info) != sizeof info || info.RegionSize < size) {
        if (view) ::UnmapViewOfFile(view);
        ::CloseHandle(mapping);
        return -1;
    }
    if (!m_mutex) m_mutex = ::CreateMutexW(nullptr, FALSE, mutexName);
    if (!m_mutex) {
        ::UnmapViewOfFile(view);
        ::CloseHandle(mapping);
        return -1;
    }
    std::memset(view, 0, size);
    m_mapping = mapping;
    m_view = view;
    m_size = size;
    return 0;
}

void CSharedBlock::Unmap() {
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_mapping) ::CloseHandle(m_mapping);
    m_view = nullptr;
    m_mapping = nullptr;
    m_size = 0;
}

CSharedBlockLock::CSharedBlockLock(HANDLE mutex, DWORD milliseconds) : m_mutex(mutex) {
    if (mutex) m_taken = WaitTakingSentMessages(milliseconds, mutex, &m_abandoned);
}

CSharedBlockLock::~CSharedBlockLock() {
    if (m_taken) ::ReleaseMutex(m_mutex);
}
