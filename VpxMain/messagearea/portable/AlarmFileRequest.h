// The controller's request for an alarm's help text, as it lies in its mailbox slot: the help file's
// path, the alarm number, a value with its type (short or long form) and the status texts the window
// shows while it has no data. Read only within the message's bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct AlarmFileRequest {
    uint8_t slot = 0;
    std::string path; // system code page
    bool shortForm = false;
    uint16_t number = 0;
    uint32_t value = 0;
    uint16_t type = 0;
    uint16_t textCount = 0;
    std::string statusTexts; // controller text, CR or LF between the texts
};

inline constexpr size_t kAlarmRequestTextsAt = 0x118;
inline constexpr size_t kAlarmRequestTextBytes = 1024;
// A text takes at least one byte and a separator.
inline constexpr uint16_t kAlarmRequestMaxTexts = kAlarmRequestTextBytes / 2;

// False when the message is too short for the fixed fields. Texts end at their zero, their field's end
// or the message's end, whichever comes first; the count is clamped to kAlarmRequestMaxTexts.
bool ReadAlarmFileRequest(const uint8_t* data, size_t size, AlarmFileRequest& out);

// The status texts: split at CR and LF, empty pieces skipped, the first count kept (missing ones empty).
std::vector<std::u16string> SplitStatusTexts(const std::u16string& texts, size_t count);
