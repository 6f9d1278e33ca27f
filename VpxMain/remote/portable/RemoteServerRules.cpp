/*
 * Checks and unpacks the server's little-endian payloads, maintains the remote key bitmap and
 * builds the connection report. The functions keep no state of their own; the caller owns the
 * bitmap and the output vectors. Input bytes pass through DecodeRemoteInput and then
 * ApplyRemoteKeys, which handles either presses or releases in one call, so a batch with both
 * needs two calls. HeldRemoteKeys turns the bitmap back into key codes through the same key table.
 */
#include "VpxMain/remote/portable/RemoteServerRules.h"

#include "VpxMain/link/portable/KeyMatrix.h"

#include <cstring>

namespace remote {

namespace {

uint32_t Word(const uint8_t* p) {
    // The bytes are widened before the shift, because a byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Half(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool IsMainMenuExempt(uint32_t vk) { return vk == 0x20 || (vk >= 0x25 && vk <= 0x28); }

const RemoteKeyPlace* FirstRow(uint32_t code) {
    // When a code has several rows, the first decides which bit a press sets.
    for (const auto& row : kRemoteKeyTable)
        if (row.code == code) return &row;
    return nullptr;
}

} // namespace

bool IsServerLength(uint32_t code, size_t length) {
    switch (code) {
    case kServerUp:
        return length == 4;
    case kServerConnect:
        return length == 24;
    case kServerAlive:
        return length == 8;
    case kServerInput:
        // Zero is a multiple of 28 too, so an empty payload needs its own test.
        return length > 0 && length % kInputRecord32 == 0;
    default:
        return false;
    }
}

bool ReadConnectRequest(const uint8_t* data, size_t length, ConnectRequest& out) {
    if (!data || length != 24) return false;
    out.client.clear();
    // A text filling all 20 bytes has no terminator, so the field's length must bound the loop.
    for (size_t i = 0; i < 20 && data[i] != 0; ++i) out.client.push_back(static_cast<char>(data[i]));
    out.askFlag = Word(data + 20);
    return true;
}

bool ReadAliveAnswer(const uint8_t* data, size_t length, AliveAnswer& out) {
    if (!data || length != 8) return false;
    out.ready = Word(data) != 0;
    out.connected = Word(data + 4) != 0;
    return true;
}

bool DecodeRemoteInput(const uint8_t* data, size_t length, std::vector<RemoteInput>& out) {
    // Records are appended to "out" without clearing it; a refused length leaves it as it was.
    if (!data || !IsServerLength(kServerInput, length)) return false;
    for (size_t at = 0; at < length; at += kInputRecord32) {
        const uint8_t* p = data + at;
        RemoteInput r;
        r.type = Word(p);
        if (r.type == kInputMouse) {
            r.dx = static_cast<int32_t>(Word(p + 4));
            r.dy = static_cast<int32_t>(Word(p + 8));
            r.mouseData = Word(p + 12);
            r.mouseFlags = Word(p + 16);
            r.time = Word(p + 20);
            r.extra = Word(p + 24);
        } else {
            r.vk = Half(p + 4);
            r.scan = Half(p + 6);
            r.keyFlags = Word(p + 8);
            r.time = Word(p + 12);
            r.extra = Word(p + 16);
        }
        out.push_back(r);
    }
    return true;
}

bool IsRemoteKey(uint32_t code) { return FirstRow(code) != nullptr; }

void ApplyRemoteKeys(uint8_t bitmap[8], const std::vector<RemoteInput>& records, bool press,
                     bool mainMenuFocus) {
    for (const RemoteInput& r : records) {
        // The type is tested as well because a mouse record has key flags 0 and would otherwise
        // count as a release.
        if (r.type != kInputKeyboard || r.IsPress() != press) continue;
        if (mainMenuFocus && IsMainMenuExempt(r.vk)) continue;
        const RemoteKeyPlace* row = FirstRow(r.vk);
        if (!row) continue;
        // A release zeroes the byte, dropping other keys' bits there, so the order of press and
        // release calls changes the result.
        if (press)
            bitmap[row->byte] = static_cast<uint8_t>(bitmap[row->byte] | (1u << row->bit));
        else
            bitmap[row->byte] = 0;
    }
}

std::vector<uint16_t> HeldRemoteKeys(const uint8_t bitmap[8]) {
    std::vector<uint16_t> keys;
    for (const auto& row : kRemoteKeyTable) {
        if (!(bitmap[row.byte] & (1u << row.bit))) continue;
        auto code = static_cast<uint16_t>(row.code);
        bool seen = false;
        // Two rows of one code can both have their bit set, and the code must still be listed
        // once.
        for (uint16_t k : keys) seen = seen || k == code;
        if (!seen) keys.push_back(code);
    }
    return keys;
}

std::array<uint8_t, kReportRecordBytes> MakeRemoteUserRecord(uint16_t state, const std::string& client) {
    std::array<uint8_t, kReportRecordBytes> record{};
    record[0] = state != kStateNone ? 1 : 0;
    record[1] = state == kStateConnected ? 1 : 0;
    if (state == kStateConnected) {
        // At most 16 bytes are copied, to bytes 4-19, so byte 20 keeps its zero from the
        // initialisation and ends the text.
        size_t n = client.size() < 16 ? client.size() : 16;
        std::memcpy(record.data() + 4, client.data(), n);
    }
    return record;
}

} // namespace remote
