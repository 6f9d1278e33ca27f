// The area-update record as both of its readers see it: entries of 4 bytes, whole entries only, never a
// byte past the message (the records are exact-size vectors, so the sanitizer sees an over-read).
#include "VpxMain/pane/portable/WinAreaRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint8_t> UpdateRecord(uint8_t count, uint8_t hidden, std::vector<uint8_t> entries) {
    std::vector<uint8_t> r = {0, 0, VPX_WINAREA_UPDATE_CODE, 0, 1, 0, 1, 0, count, hidden, 0, 0};
    r.insert(r.end(), entries.begin(), entries.end());
    r[0] = static_cast<uint8_t>(r.size() - 6);
    return r;
}

TEST(WinAreaUpdate, EntriesOfFourBytes) {
    const struct {
        const char* name;
        std::vector<uint8_t> record;
        uint8_t hidden;
        std::vector<std::vector<uint8_t>> entries; // slot, update bits, position, activate
    } cases[] = {
        {"two entries",
         UpdateRecord(2, 0x04, {2, 0x0F, 1, 1, 0, 0x01, 0, 0}),
         0x04,
         {{2, 0x0F, 1, 1}, {0, 1, 0, 0}}},
        {"three entries",
         UpdateRecord(3, 0x09, {0, 1, 0, 0, 1, 2, 1, 1, 3, 4, 3, 0}),
         0x09,
         {{0, 1, 0, 0}, {1, 2, 1, 1}, {3, 4, 3, 0}}},
        {"count past the message", UpdateRecord(5, 0, {1, 2, 3, 1, 2, 0, 0}), 0, {{1, 2, 3, 1}}},
        {"no entries", UpdateRecord(0, 0x02, {1, 1, 1, 1}), 0x02, {}},
    };
    for (const auto& c : cases) {
        WinAreaUpdate u = DecodeWinAreaUpdate(c.record.data(), c.record.size());
        EXPECT_EQ(u.hiddenMask, c.hidden) << c.name;
        ASSERT_EQ(u.entries.size(), c.entries.size()) << c.name;
        for (size_t i = 0; i < u.entries.size(); ++i) {
            const WinAreaUpdateEntry& e = u.entries[i];
            EXPECT_EQ((std::vector<uint8_t>{e.slot, e.updateBits, e.position, e.activate}), c.entries[i])
                << c.name << " entry " << i;
        }
    }
    EXPECT_TRUE(DecodeWinAreaUpdate(nullptr, 0).entries.empty());
    std::vector<uint8_t> header(10, 0);
    EXPECT_TRUE(DecodeWinAreaUpdate(header.data(), header.size()).entries.empty());
}

} // namespace
