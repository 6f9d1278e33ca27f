// A process whose id this program trusts (a program it started, the host that started it), held open for
// as long as the id is trusted: Windows does not give a process id to another process while a handle to
// the first is open, so a sender that shows the id is that process, and not one that took the id after
// it ended.
#pragma once
#include <windows.h>

#include <utility>

class HeldProcess {
public:
    HeldProcess() = default;
    // Takes over `process` (closed by this object); null holds nothing.
    explicit HeldProcess(HANDLE process) : m_handle(process), m_id(process ? ::GetProcessId(process) : 0) {}
    // Opens the process of `id` to hold it; nothing is held when it cannot be opened.
    static HeldProcess Open(DWORD id) {
        return HeldProcess(id ? ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)
                              : nullptr);
    }
    ~HeldProcess() { Close(); }
    HeldProcess(HeldProcess&& other) noexcept
        : m_handle(std::exchange(other.m_handle, nullptr)), m_id(std::exchange(other.m_id, 0)) {}
    HeldProcess& operator=(HeldProcess&& other) noexcept {
        if (this != &other) {
            Close();
            m_handle = std::exchange(other.m_handle, nullptr);
            m_id = std::exchange(other.m_id, 0);
        }
        return *this;
    }
    HeldProcess(const HeldProcess&) = delete;
    HeldProcess& operator=(const HeldProcess&) = delete;

    // The id while the process runs; 0 once it has ended or when nothing is held.
    DWORD Id() const { return Running() ? m_id : 0; }
    bool Is(DWORD id) const { return id != 0 && Id() == id; }
    bool Running() const { return m_handle && ::WaitForSingleObject(m_handle, 0) == WAIT_TIMEOUT; }

private:
    void Close() {
        if (m_handle) ::CloseHandle(m_handle);
        m_handle = nullptr;
        m_id = 0;
    }
    HANDLE m_handle = nullptr;
    DWORD m_id = 0;
};
