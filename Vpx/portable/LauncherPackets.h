// The datagrams between the launcher and a robot controller: the discovery (pendant port 10017 to the
// broadcast address, answers to port 10016) and the connection check (pendant port 10011 to the
// controller's port 10011, answers to port 10010). Readers take the bytes as received and check their
// length and type before they look at anything else.
#pragma once
#include "Vpx/portable/ControllerRecord.h"
#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/portable/VersionFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr uint16_t kDiscoveryPort = 10017;
inline constexpr uint16_t kDiscoveryReplyPort = 10016;
inline constexpr uint16_t kConnectPort = 10011;
inline constexpr uint16_t kConnectReplyPort = 10010;
inline constexpr size_t kMostReceived = 256;

enum : uint8_t {
    PACKET_DISCOVERY = 0x01,
    PACKET_CONNECT = 0x10,
    PACKET_CONNECT_ACK = 0x11,
    PACKET_RESULT = 0x20
};
enum : uint8_t { RESULT_CONNECT = 0, RESULT_ABANDON = 1, RESULT_RESTART = 2 };

using DiscoveryRequest = std::array<uint8_t, 8>;
using ConnectRequest = std::array<uint8_t, 40>;
using ShortPacket = std::array<uint8_t, 4>;

DiscoveryRequest BuildDiscoveryRequest(uint8_t modelCode, const Ipv4Bytes& ownAddress);
inline constexpr ShortPacket kDiscoveryAck = {4, PACKET_DISCOVERY, 0x55, 0};

// The controller of a discovery answer: at least 10 bytes (a shorter record's rest reads as zero), of
// type 1, and sent from the address the record names, which lies in the pendant's own subnet. Any other
// datagram is dropped (nullopt).
std::optional<ControllerRecord> ReadDiscoveryReply(const uint8_t* data, size_t size, const Ipv4Bytes& sender,
                                                   const Ipv4Bytes& ownAddress, const Ipv4Bytes& mask);

ConnectRequest BuildConnectRequest(uint8_t modelCode, const Versions& versions, uint8_t startMode);
inline constexpr ShortPacket kConnectAck = {4, PACKET_CONNECT_ACK, 1, 0};
ShortPacket BuildConnectResult(uint8_t resultCode);
inline constexpr ShortPacket kResultAnswerAck = {4, PACKET_RESULT, 0x55, 0};

struct ConnectReply {
    uint8_t status;          // ConnectStatus; 0: the pendant may go on
    uint8_t flags;           // 0x40 starting up, 0x02 upgrade asked for
    uint8_t versionMismatch; // non-zero: the operator is asked
    uint8_t controllerMode;
};
enum : uint8_t { REPLY_STARTING_UP = 0x40, REPLY_UPGRADE = 0x02 };

// A connection reply: at least 7 bytes of type 0x10; anything else is none.
std::optional<ConnectReply> ReadConnectReply(const uint8_t* data, size_t size);
// The answer to the result: any datagram of type 0x20.
bool IsResultAnswer(const uint8_t* data, size_t size);
