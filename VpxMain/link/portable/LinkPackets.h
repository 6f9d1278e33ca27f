// The datagrams of the key and lamp channel and of the command channels (all little-endian):
// KeyStatusPacket (32 bytes, pendant to controller), LampStatusPacket (32 bytes, controller to pendant),
// ControllerCommandPacket (up to 1024 bytes, echoed whole) and PendantCommandPacket (1024 bytes).
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kKeyPacketSize = 32;
inline constexpr size_t kLampPacketSize = 32;
inline constexpr size_t kCommandPacketSize = 1024;
inline constexpr size_t kCommandHeaderSize = 6; // sequence, mark, spare, payload length
inline constexpr size_t kMaxCommandPayload = kCommandPacketSize - kCommandHeaderSize; // 1018
inline constexpr size_t kPendantHeaderSize = 4; // sequence, message counter, mark
inline constexpr size_t kMaxPendantMessage = kCommandPacketSize - kPendantHeaderSize; // 1020

// UDP ports of the two channels.
enum : uint16_t {
    kPortLamp = 10022,              // LampStatusPacket arrives here
    kPortKey = 10023,               // KeyStatusPacket goes to the controller's port of the same number
    kPortControllerCommand = 10014, // ControllerCommandPacket arrives here
    kPortPendantCommand = 10015,    // PendantCommandPacket goes to the controller's port of the same number
    kPortControllerEcho = 10020,    // echo of a ControllerCommandPacket, to the controller's 10020
    kPortPendantEcho = 10021,       // the controller's echo of a PendantCommandPacket arrives here
};

// The screen-state bytes that the screen components put into every key packet.
struct KeyStatusBytes {
    uint8_t areaLayout = 0;    // byte 8: general-area division pattern
    uint8_t areaFont[5] = {};  // bytes 9-13: font code of slots 0-4, bit 7 when bold
    uint8_t mainMenuSize = 0;  // byte 14
    uint8_t pulldownSize = 0;  // byte 15
    uint8_t mainMenuShown = 0; // byte 16
    uint8_t instListSize = 0;  // byte 19
};

// Builds the 32-byte key packet. Byte 18 mirrors key 0x8006 (bit 4 of key byte 2).
void BuildKeyStatusPacket(const uint8_t keys[8], const uint8_t switches[2], const KeyStatusBytes& status,
                          uint8_t linkRequest, uint8_t out[kKeyPacketSize]);

// The fields of a lamp packet that the pendant uses.
struct LampStatus {
    uint16_t on = 0;         // bytes 1-2: lamp on bits
    uint16_t blink = 0;      // bytes 3-4: lamp blink bits
    uint32_t lampWord = 0;   // bytes 1-4 as one value, for change detection
    uint8_t status = 0;      // byte 5
    uint8_t linkRequest = 0; // byte 6: the controller's link request byte
    uint8_t wait = 0;        // byte 7: wait screen
};

// Overlays a received lamp datagram on the previous packet: a short datagram keeps the rest of the
// previous one; bytes beyond 32 are ignored.
void MergeLampPacket(uint8_t packet[kLampPacketSize], const uint8_t* received, size_t size);
LampStatus DecodeLampPacket(const uint8_t packet[kLampPacketSize]);

struct ControllerPacketHeader {
    uint16_t sequence = 0;
    uint8_t mark = 0;
    uint16_t payload = 0; // P
};

// Checks a received controller datagram before anything of it is used: the 6-byte header is there,
// P is at most 1018, the P bytes were received, and they split into whole messages each with
// 2 <= L inside P. False for anything else (the packet is then neither stored nor echoed).
bool ParseControllerPacket(const uint8_t* datagram, size_t size, ControllerPacketHeader& header);

// Builds a pendant packet around one message (its length field and L bytes, L + 2 <= 1020); the rest
// of the 1024 bytes is zero.
void BuildPendantPacket(uint16_t sequence, uint8_t counter, uint8_t mark, const uint8_t* message,
                        uint8_t out[kCommandPacketSize]);

// True when a datagram is the echo of the pendant packet with this sequence number.
bool IsEchoOf(const uint8_t* datagram, size_t size, uint16_t sequence);
