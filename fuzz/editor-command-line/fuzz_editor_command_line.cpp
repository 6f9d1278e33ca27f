// Feeds any UTF-16 text to the ladder editor's command-line reader. Without /L nothing may be set; with it
// the layout is 1 or 2 and the block's name is fixed.
#include <cstddef>
#include <cstdint>
#include <string>

#include "KelvadraCE/portable/CommandLineReader.h"

namespace {
void Require(bool ok) {
    if (!ok) __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::u16string line;
    for (std::size_t i = 0; i + 1 < size; i += 2) line += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    const auto v = KelvadraCommandLine::Read(line);
    if (!v.language) {
        Require(v.hostWindow == 0 && v.mapName.empty() && v.mapSize == 0 && v.level == 0 && v.layout == 0);
    } else {
        Require(v.layout == 1 || v.layout == 2);
        Require(v.mapName == u"LadderMapFile" && v.mapSize == 240640);
    }
    KelvadraCommandLine::ReadNumber(line);
    return 0;
}
