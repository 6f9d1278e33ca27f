#include "shared/DibBitmap.h"

#include <gtest/gtest.h>

namespace {

TEST(Bitmaps, DibSectionHasTheDevicesDepthAndIsBottomUp) {
    CClientDC screen(nullptr);
    CBitmap bitmap;
    ASSERT_EQ(CreateDibBitmap(&screen, &bitmap, 64, 32), 1);
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBmih.biWidth, 64);
    EXPECT_EQ(section.dsBmih.biHeight, 32);
    EXPECT_EQ(section.dsBm.bmBitsPixel, screen.GetDeviceCaps(BITSPIXEL));
}

} // namespace
