#include "VpxMain/hosted/portable/ExeMailbox.h"

#include "shared/HostedProgramProtocol.h"

#include <cstring>

namespace {
constexpr std::size_t kFull = 0, kValid = 4, kLength = 8, kCommand = 12;
} // namespace

uint32_t ExeMailbox::Word(std::size_t offset) const {
    const uint8_t* p = m_view + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void ExeMailbox::SetWord(std::size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) m_view[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void ExeMailbox::ResetHeader() {
    SetWord(kFull, 0);
    SetWord(kValid, 0);
    SetWord(kLength, 0);
}

void ExeMailbox::Clear() {
    if (m_view) std::memset(m_view, 0, kMailboxHeaderBytes + m_capacity);
}

bool ExeMailbox::Write(uint32_t command, const uint8_t* data, std::size_t length) {
    if (!m_view || length > m_capacity || (length && !data)) return false;
    if (Word(kFull) != 0 || Word(kValid) != 0) return false;
    Clear();
    SetWord(kValid, 1);
    SetWord(kLength, static_cast<uint32_t>(length + 4));
    SetWord(kCommand, command);
    if (length) std::memcpy(m_view + kMailboxHeaderBytes, data, length);
    SetWord(kFull, 1);
    return true;
}

std::optional<std::vector<uint8_t>> ExeMailbox::Read() {
    if (!m_view) return std::nullopt;
    const uint32_t full = Word(kFull), valid = Word(kValid), length = Word(kLength);
    if (full == 1 && valid == 1) {
        if (length < 4 || length > m_capacity + 4) {
            ResetHeader();
            return std::nullopt;
        }
        std::vector<uint8_t> message(m_view + kCommand, m_view + kCommand + length);
        std::memset(m_view + kCommand, 0, length);
        ResetHeader();
        return message;
    }
    if (full > 1 || valid > 1) ResetHeader();
    return std::nullopt;
}
