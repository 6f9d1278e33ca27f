// Reads the editor's command line (" /L0 /H1234 /S3 /P1", written by the main program). A garbled line
// never stops the start: what cannot be read becomes 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace KelvadraCommandLine {

struct Values {
    std::optional<int32_t> language; // set only when /L occurs
    uint32_t hostWindow = 0;         // 0: no host
    std::u16string mapName;          // the shared block's name, empty without /L
    uint32_t mapSize = 0;            // the image's size in the block, 0 without /L
    int16_t level = 0;
    int16_t layout = 0; // 2 compact, anything else standard
};

// Nothing is read unless "/L" occurs. Each switch is found by its first occurrence anywhere; its value runs
// to the next blank.
Values Read(std::u16string_view line);

// A decimal number (optional sign); read again as hexadecimal when the digits end in "0" followed by "x"
// or "X" (0x1F). Digits stop at the first other character; no digits give 0. Values beyond 32 bits wrap.
int64_t ReadNumber(std::u16string_view text);

} // namespace KelvadraCommandLine
