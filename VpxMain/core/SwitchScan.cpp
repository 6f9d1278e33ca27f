#include "VpxMain/core/SwitchScan.h"

#include "shared/VpxMainCommandLine.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads digits of the given base from the start of text (after optional blanks and sign), as the C
// library's conversion does; stops at the first character that is not a digit. Returns the characters
// taken, 0 when none.
size_t ReadNumber(std::u16string_view text, unsigned base, uint32_t& value) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (base == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) i += 2;
    size_t digits = 0;
    uint32_t v = 0;
    for (; i < text.size(); ++i, ++digits) {
        char16_t c = text[i];
        unsigned d;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
        else break;
        v = v * base + d; // wraps like the 32-bit reading it replaces
    }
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
    return std::u16string(Trim(line.substr(blank, end - blank)));
}

uint32_t SwitchNumber(std::u16string_view text) {
    uint32_t value = 0;
    size_t stop = ReadNumber(text, 10, value);
    if (stop > 0 && stop < text.size() && (text[stop] == u'x' || text[stop] == u'X') && text[stop - 1] == u'0')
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
        controllerName = std::u16string(Trim(name));
        break;
    }
    default:
        break;
    }
}
