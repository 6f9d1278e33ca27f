#include "Vpx/portable/LauncherAddress.h"

std::optional<Ipv4Bytes> ParseDottedAddress(std::string_view text) {
    Ipv4Bytes bytes{};
    size_t pos = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        unsigned value = 0;
        size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            value = value * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255) return std::nullopt;
        bytes[i] = static_cast<uint8_t>(value);
    }
    if (pos != text.size()) return std::nullopt;
    return bytes;
}

std::string FormatDottedAddress(const Ipv4Bytes& address) {
    std::string text;
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) text += '.';
        text += std::to_string(address[i]);
    }
    return text;
}

std::string DirectedBroadcast(std::string_view address, std::string_view mask) {
    auto own = ParseDottedAddress(address);
    auto bits = ParseDottedAddress(mask);
    if (!own || !bits) return {};
    Ipv4Bytes broadcast{};
    for (size_t i = 0; i < 4; ++i) broadcast[i] = static_cast<uint8_t>((*own)[i] | ~(*bits)[i]);
    return FormatDottedAddress(broadcast);
}
