// What the launcher's frame keeps of a program's WM_COPYDATA report: each code with its own length, in
// exact-size buffers so that the sanitizer sees any read past a record.
#include "Vpx/portable/LauncherReports.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct LengthCase {
    uint32_t code;
    size_t size;
    std::optional<size_t> kept; // none: refused
};

TEST(LauncherReports, EachCodeIsKeptOnlyWithItsOwnLength) {
    const LengthCase cases[] = {
        {VPX2LAUNCHER_HWND_CMD, 4, 4},
        {VPX2LAUNCHER_HWND_CMD, 3, std::nullopt},
        {VPX2LAUNCHER_HWND_CMD, 8, std::nullopt},
        {VPX2LAUNCHER_CLOSE_CMD, 0, 0},
        {VPX2LAUNCHER_CLOSE_CMD, 1, std::nullopt},
        {VPX2LAUNCHER_END_CMD, 8, 8},
        {VPX2LAUNCHER_END_CMD, 4, std::nullopt},
        {VPX2LAUNCHER_END_CMD, 0, std::nullopt},
        {VPX2LAUNCHER_WATCH_CMD, 4, 4},
        {EXE2LAUNCHER_UPGRADE_CMD, 4, 4},
        {EXE2LAUNCHER_BITMAP_FAILED, 5, std::nullopt},
        // The show codes carry nothing that is read: whatever came is dropped.
        {EXE2LAUNCHER_SHOW_CMD, 0, 0},
        {EXE2LAUNCHER_SHOW_SHOW, 300, 0},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " size " << c.size);
        std::unique_ptr<uint8_t[]> record(new uint8_t[c.size ? c.size : 1]());
        auto kept = TakeLauncherReport(c.code, c.size ? record.get() : nullptr, c.size);
        ASSERT_EQ(c.kept.has_value(), kept.has_value());
        if (kept) EXPECT_EQ(*c.kept, kept->size());
    }
}

TEST(LauncherReports, ALengthWithoutDataIsRefused) {
    EXPECT_FALSE(TakeLauncherReport(VPX2LAUNCHER_HWND_CMD, nullptr, 4));
    EXPECT_FALSE(TakeLauncherReport(VPX2LAUNCHER_END_CMD, nullptr, 8));
}

TEST(LauncherReports, WindowAndParentRequestAreReadOnlyFromTheirLengths) {
    const uint8_t window[4] = {0x86, 0x00, 0x01, 0x00};
    auto kept = TakeLauncherReport(EXE2LAUNCHER_UPGRADE_CMD, window, sizeof window);
    ASSERT_TRUE(kept);
    EXPECT_EQ(0x10086u, ReportWindow(*kept));
    EXPECT_FALSE(ReportParentRequest(*kept));

    const ParentRequest sent{0x1004, 1};
    kept = TakeLauncherReport(VPX2LAUNCHER_END_CMD, reinterpret_cast<const uint8_t*>(&sent), sizeof sent);
    ASSERT_TRUE(kept);
    auto request = ReportParentRequest(*kept);
    ASSERT_TRUE(request);
    EXPECT_EQ(0x1004, request->request);
    EXPECT_EQ(1, request->language);
    EXPECT_EQ(0u, ReportWindow(*kept));
}

} // namespace
