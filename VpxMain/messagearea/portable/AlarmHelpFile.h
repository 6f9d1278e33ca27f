// The alarm help file: comma-separated lines in which an alarm's first line (found by CR LF, its number
// with at least four digits and a comma) holds its content, a key, more content, a cause and a
// countermeasure; following lines with a blank number add pages (blank key) or hold the page for one
// value of the alarm (the key). The parser never reads past the text and stops when asked to.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Results of a help load; 1 (pages found) is the parser's and the loader's success.
inline constexpr int kAlarmHelpFound = 1;
inline constexpr int kAlarmHelpNoFile = 2;
inline constexpr int kAlarmHelpNoAlarm = 3;
inline constexpr int kAlarmHelpMalformed = 4;
inline constexpr int kAlarmHelpLookupFailed = 0;
inline constexpr int kAlarmHelpInternal = -1;
// A newer load started: nothing is reported.
inline constexpr int kAlarmHelpSuperseded = -2;

struct AlarmHelpPage {
    std::u16string content; // the first page's only
    std::u16string cause;
    std::u16string measure;
    uint16_t number = 0;
    std::u16string column2;
    std::u16string key;
};

// The key text of a value: type 0 empty; 2, 10 and 18 the low 8, 16 or 32 bits in binary, in groups of
// four joined by "_"; 19 eight hexadecimal digits; any other type decimal.
std::u16string FormatKeyValue(uint32_t value, uint16_t type);

// Empty, or exactly one blank, ideographic blank, line feed or tab.
bool IsBlankHelpField(std::u16string_view field);

// Finds the alarm and fills pages (first page, keyed page, continuation pages). stillCurrent is asked
// before every step; when it answers false the parse ends with kAlarmHelpSuperseded. Pages stay empty
// unless the result is kAlarmHelpFound.
int ParseAlarmHelp(std::u16string_view text, uint16_t number, uint32_t value, uint16_t type,
                   const std::function<bool()>& stillCurrent, std::vector<AlarmHelpPage>& pages);
