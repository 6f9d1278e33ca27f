// Feeds any text, line by line, to the mnemonic parser. A line that parses gives one whole instruction whose
// operands pass the operand check, and its text form parses back into the same words.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/MnemonicText.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A small list, so that running out of room is reached too.
    uint32_t words[24];
    int32_t count = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const int32_t before = count;
        const int r = ParseMnemonicLine(std::span<uint32_t>(words), count, line);
        Require(r == 0 || r == -1);
        if (r != 0) {
            Require(count == before);
            continue;
        }
        DecodedInstruction d;
        Require(DecodeInstruction(
                    std::span<const uint32_t>(words + before, static_cast<std::size_t>(count - before)), d) ==
                0);
        Require(d.length == count - before);
        Require(CheckOperands(d) == 0);
        char formatted[64];
        Require(FormatMnemonicLine(formatted, sizeof formatted, d) == 0);
        uint32_t again[4];
        int32_t n = 0;
        Require(ParseMnemonicLine(std::span<uint32_t>(again), n, formatted) == 0);
        Require(n == d.length);
        for (int i = 0; i < n; ++i) Require(again[i] == words[before + i]);
    }
    return 0;
}
