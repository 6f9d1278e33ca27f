// Reading the main program's command line: the raw switch scan and the rules of the flag tokens.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the raw scan of the command line finds. Absent switches keep these values.
struct VpxMainSwitches {
    uint32_t launcherWindow = 0; // /H
    uint8_t pendantKind = 0x53;  // /P, 'S'
    std::u16string controller;   // /D, at most 15 characters
    std::u16string pendant;      // /S, at most 15 characters
    uint8_t retry = 0;           // /R
    int32_t offline = 0;         // /M, low 8 bits as unsigned; the flag tokens decide later
    uint8_t modeKey = 0;         // /L
    uint8_t controllerType = 0;  // /CT
};

// Maximum characters of an address switch: a dotted IPv4 address, so that a 16-byte field ends with 0.
inline constexpr size_t kAddressChars = 15;

// The value text of a switch: from the first blank at or after its first occurrence up to the next "/"
// or the end of the line, trimmed. None when the switch or the blank after it is missing (the switch is
// absent); an empty text when nothing stands before the next "/".
std::optional<std::u16string> SwitchValue(std::u16string_view line, std::u16string_view sw);

// A switch value as a number: decimal, or hexadecimal when the decimal reading stops at the "x" of a
// leading "0x"/"0X". Text that is not a number reads as 0.
uint32_t SwitchNumber(std::u16string_view text);

// Scans the raw command line (the text after the program name) for /H /P /D /S /R /M /L /CT.
VpxMainSwitches ScanSwitches(std::u16string_view line);

// One flag token of the token parser (the argument with its "/" or "-" removed):
// "M0" -> offline 0, "M1" -> 1, any other M token -> -1; "N<name>" -> the name with every double quote
// removed and trimmed. Other tokens change nothing.
void ApplyFlagToken(std::u16string_view token, int32_t& offline, std::u16string& controllerName);
