// The remote-operation server's messages without windows: the lengths each code may have, the client's
// input records (the 32-bit platform layout the server sends) and their 64-bit form for injection, the
// remote key bitmap, and the connection report to the controller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace remote {

enum ServerCode : uint32_t {
    kServerUp = 1,
    kServerDropped = 2,
    kServerConnect = 3,
    kServerInput = 4,
    kServerAlive = 5,
    kServerLanguage = 7,
};

// Exactly 4 (code 1), 24 (code 3), 8 (code 5); code 4 a positive multiple of 28; no other code.
bool IsServerLength(uint32_t code, size_t length);

// Code 3: the client's text (bytes 0-19, ended by a zero or the field's end) and the ask flag.
struct ConnectRequest {
    std::string client;
    uint32_t askFlag = 0;
};
bool ReadConnectRequest(const uint8_t* data, size_t length, ConnectRequest& out);

// Code 5: server ready, client connected.
struct AliveAnswer {
    bool ready = false;
    bool connected = false;
};
bool ReadAliveAnswer(const uint8_t* data, size_t length, AliveAnswer& out);

inline constexpr size_t kInputRecord32 = 28;
inline constexpr size_t kInputRecord64 = 40;
inline constexpr uint32_t kInputMouse = 0;
inline constexpr uint32_t kInputKeyboard = 1;
// Keyboard flags that mean a press; any other value is a release.
inline constexpr uint32_t kRemotePressFlags = 1;

// One record of code 4 with the fields of both kinds, as the client sent it.
struct RemoteInput {
    uint32_t type = 0;
    int32_t dx = 0, dy = 0;
    uint32_t mouseData = 0, mouseFlags = 0;
    uint16_t vk = 0, scan = 0;
    uint32_t keyFlags = 0;
    uint32_t time = 0;
    uint64_t extra = 0;
    bool IsPress() const { return keyFlags == kRemotePressFlags; }
};
// Every record of a payload of whole 28-byte records; false (and nothing) for any other length.
bool DecodeRemoteInput(const uint8_t* data, size_t length, std::vector<RemoteInput>& out);
// The releases of one code 4 follow its presses this much later.
inline constexpr uint32_t kReleaseDelayMs = 25;

// Whether a key code has a row in the remote key table.
bool IsRemoteKey(uint32_t code);
// Applies records of one kind to the 8-byte remote key bitmap: a press sets the first row's bit, a release
// clears the row's whole byte. While the main menu has the focus, Space and the arrow keys change nothing.
void ApplyRemoteKeys(uint8_t bitmap[8], const std::vector<RemoteInput>& records, bool press,
                     bool mainMenuFocus);
// The key codes to release when the client leaves: every table row whose bit is set, first rows first,
// each code once.
std::vector<uint16_t> HeldRemoteKeys(const uint8_t bitmap[8]);

// Connection states reported to the controller.
enum RemoteState : uint16_t { kStateNone = 0, kStateReady = 1, kStateConnected = 3 };
inline constexpr size_t kReportRecordBytes = 40;
// The 40-byte report: byte 0 set unless state 0, byte 1 set for state 3, the client's text at bytes 4-20
// (at most 16 bytes and a zero) only with state 3.
std::array<uint8_t, kReportRecordBytes> MakeRemoteUserRecord(uint16_t state, const std::string& client);

// Reports only a change of state.
class RemoteReporter {
public:
    bool Changes(uint16_t state) {
        if (state == m_last) return false;
        m_last = state;
        return true;
    }
    uint16_t Last() const { return m_last; }

private:
    uint16_t m_last = kStateNone;
};

} // namespace remote
