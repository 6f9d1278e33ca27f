#include "Vpx/portable/LauncherPackets.h"

#include <algorithm>

namespace {
constexpr size_t kRecordOffset = 2;
// Up to the end of the record's address (its bytes 6 to 9): a reply that ends inside it would read its
// missing bytes as zero.
constexpr size_t kShortestDiscoveryReply = kRecordOffset + 10;
constexpr size_t kShortestConnectReply = 7; // up to the controller mode

bool InSubnet(const Ipv4Bytes& a, const Ipv4Bytes& b, const Ipv4Bytes& mask) {
    for (size_t i = 0; i < 4; ++i)
        if ((a[i] & mask[i]) != (b[i] & mask[i])) return false;
    return true;
}
} // namespace

DiscoveryRequest BuildDiscoveryRequest(uint8_t modelCode, const Ipv4Bytes& ownAddress) {
    return {8, PACKET_DISCOVERY, modelCode, 0, ownAddress[0], ownAddress[1], ownAddress[2], ownAddress[3]};
}

std::optional<ControllerRecord> ReadDiscoveryReply(const uint8_t* data, size_t size, const Ipv4Bytes& sender,
                                                   const Ipv4Bytes& ownAddress, const Ipv4Bytes& mask) {
    if (!data || size < kShortestDiscoveryReply || data[1] != PACKET_DISCOVERY) return std::nullopt;
    ControllerRecord record =
        ControllerRecord::FromBytes(data + kRecordOffset, std::min(size, kMostReceived) - kRecordOffset);
    if (record.Address() != sender || !InSubnet(sender, ownAddress, mask)) return std::nullopt;
    return record;
}

ConnectRequest BuildConnectRequest(uint8_t modelCode, const Versions& versions, uint8_t startMode) {
    ConnectRequest request{};
    request[0] = 40;
    request[1] = PACKET_CONNECT;
    request[2] = modelCode;
    std::fill_n(request.begin() + 12, 8, '*');
    std::copy(versions.launcher.begin(), versions.launcher.end(), request.begin() + 20);
    std::copy(versions.main.begin(), versions.main.end(), request.begin() + 28);
    request[36] = startMode;
    return request;
}

ShortPacket BuildConnectResult(uint8_t resultCode) { return {4, PACKET_RESULT, resultCode, 0}; }

std::optional<ConnectReply> ReadConnectReply(const uint8_t* data, size_t size) {
    if (!data || size < kShortestConnectReply || data[1] != PACKET_CONNECT) return std::nullopt;
    return ConnectReply{data[2], data[3], data[4], data[6]};
}

bool IsResultAnswer(const uint8_t* data, size_t size) {
    return data && size >= 2 && data[1] == PACKET_RESULT;
}
