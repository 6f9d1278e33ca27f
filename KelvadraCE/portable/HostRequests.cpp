/*
 * Turns a raw request into a Request in two steps: Accepts checks the length for the code, then
 * Decode reads the bytes without further bounds checks. RelayNameRecord is the reverse of the
 * relay name decoding.
 */
#include "KelvadraCE/portable/HostRequests.h"

#include <algorithm>

#include "shared/LadderEditorProtocol.h"

namespace host_requests {

bool Accepts(uint32_t code, std::size_t length) {
    switch (code) {
    case TELA_ACTIVE:
    case TELA_SHARED_MEMORY:
    case TELA_LOCALE:
    case TELA_USER_LEVEL:
    case TELA_SAVE_RESULT:
    case TELA_COLOR_STATE:
    case TELA_MESSAGE_FLAG:
        return length == 4;
    case TELA_LAYOUT:
    case TELA_RELAY_NAME:
        return length == 16;
    case TELA_CLOSE:
        return length == 0;
    case TELA_MONITOR_DATA:
        return length <= kMonitorDataBytes;
    default:
        return false;
    }
}

std::optional<Request> Decode(uint32_t code, const uint8_t* bytes, std::size_t length) {
    // A null pointer is allowed only with length 0, as for TELA_CLOSE or empty monitor data.
    if (!Accepts(code, length) || (length && !bytes)) return std::nullopt;
    Request r;
    r.code = code;
    if (length == 4)
        r.word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                 uint32_t(bytes[3]) << 24;
    if (code == TELA_MONITOR_DATA) {
        // Filling first leaves zeros behind a short record; the copy fits because Accepts has
        // capped the length.
        r.monitor.assign(kMonitorDataBytes, 0);
        std::copy(bytes, bytes + length, r.monitor.begin());
    }
    if (code == TELA_RELAY_NAME) {
        for (std::size_t i = 0; i < kRelayNameChars; ++i) {
            const char16_t c = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
            if (c == 0) break;
            r.relayName += c;
        }
    }
    return r;
}

// 0xFFFF becomes -1, and 0x00010007 becomes 7.
int16_t UserLevel(uint32_t word) { return static_cast<int16_t>(static_cast<uint16_t>(word & 0xFFFF)); }

// A name of 8 or more characters fills the record and leaves no terminating zero, which Decode
// allows for.
std::array<uint8_t, 16> RelayNameRecord(std::u16string_view name) {
    std::array<uint8_t, 16> record{};
    for (std::size_t i = 0; i < kRelayNameChars && i < name.size(); ++i) {
        record[2 * i] = static_cast<uint8_t>(name[i] & 0xFF);
        record[2 * i + 1] = static_cast<uint8_t>(name[i] >> 8);
    }
    return record;
}

} // namespace host_requests
