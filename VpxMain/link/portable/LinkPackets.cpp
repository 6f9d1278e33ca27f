/*
 * Packs and unpacks the fixed-layout datagrams exchanged with the controller. The builders zero
 * the whole output first, so a byte without a field goes out as 0, and the parser checks lengths
 * before it fills a header. Nothing here keeps state: sequence numbers, counters and the previous
 * lamp packet belong to the caller.
 */
#include "VpxMain/link/portable/LinkPackets.h"

#include "VpxMain/link/portable/LinkMessage.h"

#include <cstring>

void BuildKeyStatusPacket(const uint8_t keys[8], const uint8_t switches[2], const KeyStatusBytes& status,
                          uint8_t linkRequest, uint8_t out[kKeyPacketSize]) {
    std::memset(out, 0, kKeyPacketSize);
    std::memcpy(out, keys, 8);
    out[8] = status.areaLayout;
    std::memcpy(out + 9, status.areaFont, 5);
    out[14] = status.mainMenuSize;
    out[15] = status.pulldownSize;
    out[16] = status.mainMenuShown;
    out[18] = (keys[2] & 0x10) ? 1 : 0;
    out[19] = status.instListSize;
    out[20] = switches[0];
    out[21] = switches[1];
    out[24] = linkRequest;
}

void MergeLampPacket(uint8_t packet[kLampPacketSize], const uint8_t* received, size_t size) {
    std::memcpy(packet, received, size < kLampPacketSize ? size : kLampPacketSize);
}

LampStatus DecodeLampPacket(const uint8_t packet[kLampPacketSize]) {
    LampStatus s;
    s.on = ReadU16(packet + 1);
    s.blink = ReadU16(packet + 3);
    // Blink bits sit above the on bits, so on 0x0003 and blink 0x0100 give 0x01000003.
    s.lampWord = static_cast<uint32_t>(s.on) | (static_cast<uint32_t>(s.blink) << 16);
    s.status = packet[5];
    s.linkRequest = packet[6];
    s.wait = packet[7];
    return s;
}

bool ParseControllerPacket(const uint8_t* datagram, size_t size, ControllerPacketHeader& header) {
    if (size < kCommandHeaderSize || size > kCommandPacketSize) return false;
    uint16_t payload = ReadU16(datagram + 4);
    // The sum is computed in size_t and cannot wrap; a payload of 10 needs at least 16 bytes, and
    // extra bytes after it are accepted.
    if (payload > kMaxCommandPayload || kCommandHeaderSize + payload > size) return false;
    if (CountLinkMessages(datagram + kCommandHeaderSize, payload) < 0) return false;
    header.sequence = ReadU16(datagram);
    header.mark = datagram[2];
    header.payload = payload;
    return true;
}

void BuildPendantPacket(uint16_t sequence, uint8_t counter, uint8_t mark, const uint8_t* message,
                        uint8_t out[kCommandPacketSize]) {
    std::memset(out, 0, kCommandPacketSize);
    WriteU16(out, sequence);
    out[2] = counter;
    out[3] = mark;
    size_t n = kLinkHeaderSize + ReadU16(message);
    // Keeps the copy inside out: 4 header bytes plus at most 1020 make 1024; a longer message is
    // cut.
    if (n > kMaxPendantMessage) n = kMaxPendantMessage;
    std::memcpy(out + kPendantHeaderSize, message, n);
}

bool IsEchoOf(const uint8_t* datagram, size_t size, uint16_t sequence) {
    return size >= 2 && ReadU16(datagram) == sequence;
}
