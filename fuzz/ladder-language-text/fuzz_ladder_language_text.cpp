// Feeds any bytes to the language text parser as a file. Every entry must come from one line of at most
// the read length, and its text must be shorter than that line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/LanguageTextFile.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t lines = language_text::SplitLines(bytes).size();
    auto entries = language_text::ParseFile(bytes, [](std::string_view line) {
        Require(line.size() <= language_text::kLineBytes);
        std::u16string s;
        for (unsigned char c : line) s += static_cast<char16_t>(c);
        return s;
    });
    Require(entries.size() <= lines);
    for (const auto& e : entries) Require(e.text.size() < language_text::kLineBytes);
    return 0;
}
