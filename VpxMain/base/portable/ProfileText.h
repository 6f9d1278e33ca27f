// The rules of the pendant's own INI-like settings files ("VpxMain.ini" in "DiskOnChip\PP_Sys\"): how a
// value is found and how a new content is made when one entry changes. Bytes in, bytes out; the files
// and the code-page conversion are the caller's.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The reader takes lines in parts of at most this many bytes (a part ends after a line feed), so that a
// longer line reads as several lines.
inline constexpr size_t kProfilePartBytes = 63;

// Splits file bytes into the reader's parts (each part keeps its line feed).
std::vector<std::string> SplitProfileParts(std::string_view bytes, size_t maxPart = kProfilePartBytes);

// The key's value in one line: with no double quote in the line, the text after the key and its
// equals sign (the line's last length - key length - 1 characters); with a double quote, the text after
// the first double quote without the trailing run of double quotes. 0 when the line contains the key
// (value set), -1 otherwise (value unchanged).
int ParseProfileLine(std::u16string_view line, std::u16string_view key, std::u16string& value);

// The value of key in section, from lines already converted to wide text: tabs, CR and LF removed, and
// blanks too when the line holds no double quote; empty lines skipped; the first line containing the
// section text opens the section, a line starting with "[" closes it. Empty when not found.
std::u16string FindProfileValue(const std::vector<std::u16string>& lines, std::u16string_view section,
                                std::u16string_view key);

// How a line is recognised as the section's line.
enum class ProfileSectionMatch {
    Contains, // the line contains the section text
    Equals,   // the line without its line end equals the section text
};

// The new content of a settings file after writing key=value into section. Whole lines of any length;
// every line the write does not touch is copied byte for byte. Inside the section the first line that
// starts with "[" gets the entry in front of it, and the first line containing the key text is replaced
// by the entry; a missing key goes to the end of its section, a missing section (with the entry) to the
// end of the file. New lines end like the file's first line (CR LF for an empty file).
std::string RewriteProfile(std::string_view content, std::string_view section, std::string_view key,
                           std::string_view value, ProfileSectionMatch match);
