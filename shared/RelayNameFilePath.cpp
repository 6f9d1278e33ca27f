#include "shared/RelayNameFilePath.h"

namespace {

bool IsReservedDeviceName(std::u16string_view name) {
    std::u16string base(name.substr(0, name.find(u'.')));
    while (!base.empty() && base.back() == u' ') base.pop_back();
    for (char16_t& c : base)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL") return true;
    const std::u16string_view head = std::u16string_view(base).substr(0, 3);
    return base.size() == 4 && (head == u"COM" || head == u"LPT") && base[3] >= u'1' && base[3] <= u'9';
}

} // namespace

std::u16string SanitiseLadderFileName(std::u16string_view ladderName) {
    static constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|";
    std::u16string name;
    for (char16_t c : ladderName)
        name += (c < 0x20 || c == 0x7F || kForbidden.find(c) != std::u16string_view::npos) ? u'_' : c;
    const std::size_t first = name.find_first_not_of(u'.');
    name.erase(0, first == std::u16string::npos ? name.size() : first);
    if (name.empty()) return u"LADDER";
    if (IsReservedDeviceName(name)) name.insert(0, 1, u'_');
    return name;
}

std::u16string MakeRelayNameFilePath(std::u16string_view folder, std::u16string_view ladderName) {
    return std::u16string(folder) + SanitiseLadderFileName(ladderName) + u".NAM";
}
