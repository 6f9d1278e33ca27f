// Dotted IPv4 texts as the launcher keeps its own, the controller's and the mask's address.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Ipv4Bytes = std::array<uint8_t, 4>;

// Four decimal numbers 0 to 255 joined by "."; nothing else is an address.
std::optional<Ipv4Bytes> ParseDottedAddress(std::string_view text);
std::string FormatDottedAddress(const Ipv4Bytes& address);
// The directed broadcast of an address in its subnet: each byte of the address OR the inverted mask
// byte. Empty when either text is no address.
std::string DirectedBroadcast(std::string_view address, std::string_view mask);
