#include "VpxMain/app/portable/SwitchScan.h"

#include "shared/VpxMainCommandLine.h"
#include "ui/base/portable/TextScan.h"

namespace {

// Reads a number of the given base from the start of text (after blanks and a sign); for base 16 a
// leading "0x" is skipped. The position where the reading stopped, 0 when no digit was read.
size_t ReadNumber(std::u16string_view text, unsigned base, uint32_t& value) {
    size_t i = 0;
    bool negative = SkipBlanksAndSign(text, i);
    if (base == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    uint32_t v = 0;
    size_t digits = ReadDigits(text, i, base, v);
    value = negative ? 0u - v : v;
    return digits ? i : 0;
}

} // namespace

std::optional<std::u16string> SwitchValue(std::u16string_view line, std::u16string_view sw) {
    size_t at = line.find(sw);
    if (at == std::u16string_view::npos) return std::nullopt;
    size_t blank = line.find(u' ', at);
    if (blank == std::u16string_view::npos) return std::nullopt;
    size_t end = line.find(u'/', blank + 1);
    if (end == std::u16string_view::npos) end = line.size();
    return std::u16string(TrimBlanks(line.substr(blank, end - blank)));
}

uint32_t SwitchNumber(std::u16string_view text) {
    uint32_t value = 0;
    size_t stop = ReadNumber(text, 10, value);
    if (stop > 0 && stop < text.size() && (text[stop] == u'x' || text[stop] == u'X') &&
        text[stop - 1] == u'0')
        ReadNumber(text, 16, value);
    return stop ? value : 0;
}

VpxMainSwitches ScanSwitches(std::u16string_view line) {
    namespace cl = VpxMainCommandLine;
    VpxMainSwitches s;
    auto number = [&](std::u16string_view sw, uint32_t absent = 0) {
        auto v = SwitchValue(line, sw);
        return v ? SwitchNumber(*v) : absent;
    };
    auto address = [&](std::u16string_view sw) {
        std::u16string v = SwitchValue(line, sw).value_or(u"");
        if (v.size() > kAddressChars) v.resize(kAddressChars);
        return v;
    };
    s.launcherWindow = number(cl::kLauncherWindow);
    s.pendantKind = static_cast<uint8_t>(number(cl::kPendantKind, s.pendantKind));
    s.controller = address(cl::kController);
    s.pendant = address(cl::kPendant);
    s.retry = static_cast<uint8_t>(number(cl::kRetry));
    s.offline = static_cast<uint8_t>(number(cl::kStatus));
    s.modeKey = static_cast<uint8_t>(number(cl::kModeKey));
    s.controllerType = static_cast<uint8_t>(number(cl::kControllerType));
    return s;
}

void ApplyFlagToken(std::u16string_view token, int32_t& offline, std::u16string& controllerName) {
    if (token.empty()) return;
    switch (token[0]) {
    case u'M':
    case u'm':
        offline = token.size() > 1 && token[1] == u'0' ? 0 : token.size() > 1 && token[1] == u'1' ? 1 : -1;
        break;
    case u'N':
    case u'n': {
        std::u16string name;
        for (char16_t c : token.substr(1))
            if (c != u'"') name += c;
        controllerName = std::u16string(TrimBlanks(name));
        break;
    }
    default:
        break;
    }
}
