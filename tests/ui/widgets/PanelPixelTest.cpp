// The panel base on pixels of memory DCs: the HSV bevel in both modes, the frame images, boxes copied
// out of them, and partial redraws through the dirty-rectangle list.
#include "tests/ui/WidgetTestSupport.h"
#include "ui/widgets/CQvPanel.h"
#include "ui/widgets/portable/CDirtyRect.h"

#include <random>

namespace {

// One row of pixels across a bevel, at half height (away from the rounded corners).
std::vector<COLORREF> Row(MemoryCanvas& c, int y, std::initializer_list<int> xs) {
    std::vector<COLORREF> out;
    for (int x : xs) out.push_back(c.At(x, y));
    return out;
}

TEST(PanelBevel, GreyRaisedAndSunkenLines) {
    CQvPanel panel;
    panel.SetBackColor(0xA0A0A0);
    MemoryCanvas raised(40, 30), sunken(40, 30);
    panel.DrawBevel(raised.dc(), 0, 0, 40, 30, 0);
    panel.DrawBevel(sunken.dc(), 0, 0, 40, 30, 1);
    // Left: three light lines (1.5, 1.35, 1.2), inside the base; right: the inner pass's last line one
    // pixel inside three dark lines (0.8, 0.7, 0).
    EXPECT_EQ(Row(raised, 15, {0, 1, 2, 3, 20, 35, 36, 37, 38, 39}),
              (std::vector<COLORREF>{0xF0F0F0, 0xD8D8D8, 0xC0C0C0, 0xA0A0A0, 0xA0A0A0, 0xA0A0A0, 0xC0C0C0,
                                     0x808080, 0x707070, 0x000000}));
    EXPECT_EQ(Row(sunken, 15, {0, 1, 2, 3, 20, 36, 37, 38, 39}),
              (std::vector<COLORREF>{0x000000, 0x707070, 0x808080, 0xA0A0A0, 0xA0A0A0, 0x808080, 0xC0C0C0,
                                     0xD8D8D8, 0xF0F0F0}));
    // Top and bottom edges follow the same rule.
    EXPECT_EQ(raised.At(20, 0), 0xF0F0F0u);
    EXPECT_EQ(raised.At(20, 29), 0x000000u);
}

TEST(PanelBevel, ModesOutsideZeroAndOneDrawTheRaisedLook) {
    CQvPanel panel;
    panel.SetBackColor(0x5080C0);
    MemoryCanvas zero(40, 30), two(40, 30), minus(40, 30);
    panel.DrawBevel(zero.dc(), 0, 0, 40, 30, 0);
    panel.DrawBevel(two.dc(), 0, 0, 40, 30, 2);
    panel.DrawBevel(minus.dc(), 0, 0, 40, 30, -1);
    EXPECT_EQ(zero.Pixels(CRect(0, 0, 40, 30)), two.Pixels(CRect(0, 0, 40, 30)));
    EXPECT_EQ(zero.Pixels(CRect(0, 0, 40, 30)), minus.Pixels(CRect(0, 0, 40, 30)));
}

TEST(PanelBevel, FullValueColoursGetAWhiteOuterLightLine) {
    CQvPanel panel;
    panel.SetBackColor(0xFFFFFF);
    MemoryCanvas c(40, 30);
    panel.DrawBevel(c.dc(), 0, 0, 40, 30, 0);
    EXPECT_EQ(c.At(0, 15), 0xFFFFFFu);
    EXPECT_EQ(c.At(39, 15), 0x000000u);
    panel.SetBackColor(0x0000FF); // pure red: the light lines lose saturation
    panel.DrawBevel(c.dc(), 0, 0, 40, 30, 0);
    EXPECT_EQ(c.At(0, 15), 0xFFFFFFu);
    EXPECT_EQ(c.At(3, 15), 0x0000FFu);
}

TEST(PanelFrameImages, NormalAndSelectedImagesStackedAndBright) {
    CQvPanel panel;
    panel.SetFrameColor(0xA0A0A0);
    panel.SetFaceColor(0xB44632);
    MemoryCanvas image(640, 960);
    panel.PaintFrameImages(image.dc(), 640, 480);
    EXPECT_EQ(panel.GetBackColor(), 0xB44632u);
    EXPECT_EQ(image.At(320, 240), 0xA0A0A0u);
    EXPECT_EQ(image.At(320, 720), 0xB44632u);
    EXPECT_EQ(image.At(0, 240), 0xF0F0F0u);
    EXPECT_EQ(image.At(639, 240), 0x000000u);
    // The face colour's outermost light line: its value 180 x 1.5 is held at full value (RGB 71, 99,
    // 255). Wrapped modulo 256 it would be the dark RGB (75, 104, 14).
    EXPECT_EQ(image.At(0, 720), RGB(71, 99, 255));
    EXPECT_EQ(image.At(639, 720), 0x000000u);
}

TEST(PanelFrameImages, BoxesAreCopiedWithTheImageEdges) {
    CQvPanel panel;
    panel.SetFrameColor(0xA0A0A0);
    panel.SetFaceColor(0xB44632);
    MemoryCanvas image(640, 960);
    panel.PaintFrameImages(image.dc(), 640, 480);
    panel.SetBackgroundSource(image.dc(), 640, 480);

    MemoryCanvas target(200, 100, 0x010203);
    panel.DrawBackground(target.dc(), CRect(10, 10, 110, 50), 0);
    // Left edge from the image's left, right edge from its right: a complete bevelled box.
    EXPECT_EQ(Row(target, 30, {9, 10, 11, 12, 60, 106, 107, 108, 109, 110}),
              (std::vector<COLORREF>{0x010203, 0xF0F0F0, 0xD8D8D8, 0xC0C0C0, 0xA0A0A0, 0xC0C0C0, 0x808080,
                                     0x707070, 0x000000, 0x010203}));
    EXPECT_EQ(target.At(60, 49), 0x000000u); // bottom edge from the image's bottom
    EXPECT_EQ(target.At(104, 49), 0x000000u);
    EXPECT_EQ(target.At(60, 50), 0x010203u);

    panel.DrawBackground(target.dc(), CRect(120, 10, 180, 40), 1);
    EXPECT_EQ(target.At(150, 25), 0xB44632u); // the lower (selected) image
    EXPECT_EQ(target.At(179, 25), 0x000000u);
}

TEST(PanelGeometry, WidthAndHeightCountFromTheLeftAndTopSetBefore) {
    CQvPanel panel;
    panel.SetWidth(100); // before the left: right = 0 + 100
    panel.SetLeft(30);
    panel.SetTop(5);
    panel.SetHeight(40);
    EXPECT_EQ(panel.GetPanelRect(), CRect(30, 5, 100, 45));
    EXPECT_EQ(panel.GetWidth(), 100);
    panel.SetFont(nullptr);
    EXPECT_EQ(panel.GetPanelFont(), nullptr);
    EXPECT_EQ(panel.GetCharSize(nullptr), CSize(0, 0));
}

TEST(PanelSurface, LivesUntilTheWindowIsDestroyed) {
    HostWindow host;
    CQvPanel panel;
    ASSERT_TRUE(panel.CreateEx(0, nullptr, L"Panel", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &host, 1));
    panel.DeleteMemDC(); // nothing yet: harmless
    panel.CreateMemDC(100, 50);
    ASSERT_NE(panel.GetMemDC(), nullptr);
    panel.GetMemDC()->FillSolidRect(CRect(0, 0, 100, 50), 0x00FF00);
    EXPECT_EQ(panel.GetMemDC()->GetPixel(99, 49), 0x00FF00u);
    panel.CreateMemDCDib(200, 100); // replaces the surface
    ASSERT_NE(panel.GetMemDC(), nullptr);
    panel.GetMemDC()->SetPixel(199, 99, 0x0000FF);
    EXPECT_EQ(panel.GetMemDC()->GetPixel(199, 99), 0x0000FFu);
    panel.DestroyWindow();
    EXPECT_EQ(panel.GetMemDC(), nullptr);
}

// A screen that is repainted only where the dirty list says ends up equal to its buffer, however the
// list merged the rectangles.
TEST(DirtyRectPixels, PartialRedrawsLeaveNothingStale) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pos(0, 300), size(1, 60), colour(0, 0xFFFFFF);
    MemoryCanvas buffer(360, 360, 0), screen(360, 360, 0);
    CDirtyRect dirty;
    for (int frame = 0; frame < 12; ++frame) {
        for (int k = 0; k < 9; ++k) {
            CRect r(pos(random), pos(random), 0, 0);
            r.right = r.left + size(random);
            r.bottom = r.top + size(random);
            buffer.dc()->FillSolidRect(r, static_cast<COLORREF>(colour(random)));
            dirty.AddRect(r.left, r.top, r.right, r.bottom);
        }
        if (frame % 2) dirty.Optimize();
        ASSERT_LE(dirty.GetCount(), 5);
        for (int i = 0; i < dirty.GetCount(); ++i) {
            const DirtyBox& d = dirty.GetRects()[i];
            screen.dc()->BitBlt(d.left, d.top, d.right - d.left, d.bottom - d.top, *buffer.dc(), d.left,
                                d.top, SRCCOPY);
        }
        dirty.Clear();
        ASSERT_EQ(screen.Pixels(CRect(0, 0, 360, 360)), buffer.Pixels(CRect(0, 0, 360, 360)))
            << "frame " << frame;
    }
}

} // namespace
