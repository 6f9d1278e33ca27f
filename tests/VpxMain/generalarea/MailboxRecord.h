// A controller record as the layout window hands it to the general area: the data bytes from offset 8,
// the rest of the 8192-byte slot zero.
#pragma once
#include <cstdint>
#include <vector>

inline std::vector<uint8_t> MailboxRecord(uint16_t code, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> r(8192, 0);
    uint16_t length = static_cast<uint16_t>(data.size() + 2);
    r[0] = static_cast<uint8_t>(length);
    r[1] = static_cast<uint8_t>(length >> 8);
    r[2] = static_cast<uint8_t>(code);
    r[4] = r[6] = 1;
    for (size_t i = 0; i < data.size() && i + 8 < r.size(); ++i) r[i + 8] = data[i];
    return r;
}
