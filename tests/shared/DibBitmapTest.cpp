/*
 * Checks the bitmaps that drawing code asks for, against a real screen device. One test reads the
 * section's header back from GDI; the other draws through a picture's DC and looks for the pixel
 * in its memory.
 */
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
    // A positive height in the header is what marks the rows as bottom-up.
    EXPECT_EQ(section.dsBmih.biHeight, 32);
    EXPECT_EQ(section.dsBm.bmBitsPixel, screen.GetDeviceCaps(BITSPIXEL));
}

TEST(Bitmaps, AMemoryPictureHoldsItsRowsTopDownAsItsDcDrawsThem) {
    MemoryPicture picture;
    ASSERT_TRUE(picture.Make(3, 2));
    ::SetPixel(picture.Dc(), 1, 0, RGB(10, 20, 30));
    ::GdiFlush();
    const uint8_t* second = picture.Bits() + 4; // row 0, x 1: blue, green, red
    EXPECT_EQ(second[0], 30);
    EXPECT_EQ(second[1], 20);
    EXPECT_EQ(second[2], 10);
    ASSERT_TRUE(picture.Make(5, 4)) << "made again in place of the old one";
    EXPECT_EQ(picture.Width(), 5);
    // A refused size also drops the 5 by 4 picture made before it.
    EXPECT_FALSE(picture.Make(0, 4));
    EXPECT_EQ(picture.Dc(), nullptr) << "a failed make leaves none";
    EXPECT_EQ(picture.Width(), 0);
}

} // namespace
