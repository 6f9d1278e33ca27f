#include "VpxMain/hosted/CExeWrapper.h"

#include "VpxMain/hosted/portable/ExeMailbox.h"
#include "shared/HostedProgramProtocol.h"

int CExeWrapper::MapFile(const wchar_t* name, size_t capacity) {
    if (m_block.Open(name, kMailboxHeaderBytes + capacity,
                     reinterpret_cast<const wchar_t*>(kExternalMutexName)) != 0) {
        m_capacity = 0;
        return 0;
    }
    m_capacity = capacity;
    return 1;
}

void CExeWrapper::Unmap() {
    m_block.Unmap();
    m_capacity = 0;
}

bool CExeWrapper::Write(uint32_t command, const void* data, size_t length) {
    if (!m_block.GetView()) return false;
    CSharedBlockLock lock(m_block.GetMutex());
    if (!lock.IsTaken()) return false;
    return ExeMailbox(m_block.GetView(), m_capacity)
        .Write(command, static_cast<const uint8_t*>(data), length);
}

std::optional<std::vector<uint8_t>> CExeWrapper::Read() {
    if (!m_block.GetView()) return std::nullopt;
    CSharedBlockLock lock(m_block.GetMutex());
    if (!lock.IsTaken()) return std::nullopt;
    return ExeMailbox(m_block.GetView(), m_capacity).Read();
}
