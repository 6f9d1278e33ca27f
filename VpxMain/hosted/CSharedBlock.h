// A named block of shared memory in the paging file with the named mutex that guards it, as the main
// program shares them with the programs it hosts ("LadderMapFile" with "Kelvadra", "ExternalMapFile" with
// "KELVADRA"). The other side is another process: a block that exists already is used only when its view
// really covers the size, and waits on the mutex are bounded.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

class CSharedBlock {
public:
    CSharedBlock() = default;
    CSharedBlock(const CSharedBlock&) = delete;
    CSharedBlock& operator=(const CSharedBlock&) = delete;
    ~CSharedBlock();

    // Creates or opens the block of `size` bytes, maps it whole, zeroes it and creates the mutex (not
    // owned): 0, or -1 with nothing held.
    int Open(const wchar_t* name, size_t size, const wchar_t* mutexName);
    // Unmaps the view and closes the mapping; the mutex handle stays until destruction.
    void Unmap();
    uint8_t* GetView() const { return m_view; }
    size_t GetSize() const { return m_size; }
    HANDLE GetMutex() const { return m_mutex; }

private:
    HANDLE m_mapping = nullptr;
    HANDLE m_mutex = nullptr;
    uint8_t* m_view = nullptr;
    size_t m_size = 0;
};

// Holds a block's mutex for one look at its header. The wait is bounded and keeps taking the messages that
// other processes send to this thread (a hosted program blocked in a send to us would otherwise hold the
// mutex while we wait for it): it is WaitTakingSentMessages.
// A mutex abandoned by a process that died counts as taken; the caller then checks the header.
class CSharedBlockLock {
public:
    explicit CSharedBlockLock(HANDLE mutex, DWORD milliseconds = 3000);
    CSharedBlockLock(const CSharedBlockLock&) = delete;
    CSharedBlockLock& operator=(const CSharedBlockLock&) = delete;
    ~CSharedBlockLock();
    bool IsTaken() const { return m_taken; }
    bool WasAbandoned() const { return m_abandoned; }

private:
    HANDLE m_mutex;
    bool m_taken = false;
    bool m_abandoned = false;
};
