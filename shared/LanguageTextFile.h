// The per-language text files of the ladder control and the ladder editor: one entry a line,
//   <id> "<label>", "<text>"
// in the language's code page (FileCodePage). The parser is portable; the Win32 side reads the file and
// converts each line to UTF-16 before handing it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace language_text {

// Bytes of a line that are read; the rest of a longer line is dropped (never read as a line of its own).
inline constexpr std::size_t kLineBytes = 254;

struct Entry {
    uint16_t id = 0;
    std::u16string text; // between the quotes after the comma; backslash-n made a line break
};

// One line (without its line end). Nothing for a line that is not an entry: empty, not led by a decimal
// digit, no blank or tab after the id, an id above 65535, or without the label's quotes, the comma or the
// text's opening quote.
std::optional<Entry> ParseLine(std::u16string_view line);

// The code page a language's file is written in: the ANSI code page of that language (932 Japanese, 1252
// the Western languages, 1250 the Central European ones, 1251 Russian, 874 Thai, 1254 Turkish, 949 Korean,
// 936 Simplified and 950 Traditional Chinese), so that every file reads alike whatever the system's ANSI
// code page. 0 (the system's ANSI code page) for a number outside the 22 languages. The main program, the
// ladder editor and the ladder control all decode their files with it.
uint32_t FileCodePage(int32_t language);

// Splits file bytes into lines (LF or CR LF), each cut to kLineBytes bytes.
std::vector<std::string_view> SplitLines(std::string_view bytes);

// Every entry of a file, in file order; `toUtf16` converts one line's bytes.
std::vector<Entry> ParseFile(std::string_view bytes,
                             const std::function<std::u16string(std::string_view)>& toUtf16);

} // namespace language_text
