// Feeds any bytes to the relay-name file reader as the file's text. The reader must end with 0 or the format
// error, keep only valid numbers and names within their limits, and what it read must be written without
// failure and read back to the same names (relays of a written block without names come back empty).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderErrorText.h"
#include "Rqd32/model/RelayNameFile.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

void RequireSound(const CRelayNameTable& table, int kind) {
    for (const auto& [number, r] : table.Records()) {
        Require(r.number == number && IsValidNameNumber(number, kind));
        Require(r.shortName.size() <= kShortNameChars && r.longName.size() <= kLongNameChars);
        for (const std::u16string* name : {&r.shortName, &r.longName})
            for (char16_t c : *name) Require(c > 0 && c <= 0xFF && c != u'\n');
        Require(r.shortName.find(u',') == std::u16string::npos);
        Require(FitShortName(r.shortName).size() <= r.shortName.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    CRelayNameTable relays, registers;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const int16_t r = ReadRelayNameText(in, relays, registers);
    Require(r == 0 || r == kErrFileFormat);
    RequireSound(relays, kKindRelay);
    RequireSound(registers, kKindRegister);

    std::ostringstream out;
    Require(WriteRelayNameText(out, u"FUZZ", relays, registers) == 0);
    CRelayNameTable relaysBack, registersBack;
    std::istringstream again(out.str());
    Require(ReadRelayNameText(again, relaysBack, registersBack) == 0);
    for (const auto& [number, rec] : relays.Records()) {
        const RelayNameRecord* back = relaysBack.Find(number);
        Require(back && back->shortName == rec.shortName && back->longName == rec.longName);
    }
    for (const auto& [number, rec] : relaysBack.Records())
        Require(relays.Find(number) || (rec.shortName.empty() && rec.longName.empty()));
    Require(registersBack.Size() == registers.Size());
    for (const auto& [number, rec] : registers.Records()) {
        const RelayNameRecord* back = registersBack.Find(number);
        Require(back && back->shortName == rec.shortName && back->longName == rec.longName);
    }
    return 0;
}
