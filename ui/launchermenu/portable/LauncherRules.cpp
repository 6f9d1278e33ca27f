/*
 * Works out launcher button cells, pop-up positions and shortened captions from plain numbers and
 * a text measurer, without touching a window.
 */
#include "ui/launchermenu/portable/LauncherRules.h"

namespace {

constexpr int32_t kPopupCellWidth = 80;
constexpr int32_t kPopupCellHeight = 42;

} // namespace

LauncherCell LauncherCellSize(int32_t type, const LauncherRect& panel, int32_t shownButtons) {
    if (shownButtons < 1) return {};
    if (type != 1) return {kPopupCellWidth, kPopupCellHeight};
    // The division drops the remainder: 301 pixels among 2 buttons give cells of 150.
    return {(panel.right - panel.left) / shownButtons, panel.bottom - panel.top};
}

LauncherRect LauncherShowAtRect(int32_t x, int32_t y, int32_t largestColumn, int32_t largestRow,
                                const LauncherRect& parent) {
    // Columns and rows count from 0, so a largest column of 1 means two cells, 160 wide.
    int32_t width = (largestColumn + 1) * kPopupCellWidth;
    int32_t height = (largestRow + 1) * kPopupCellHeight;
    LauncherRect r;
    r.left = x - width / 2;
    int32_t rightShift = 0;
    if (r.left < parent.left) {
        rightShift = parent.left - r.left;
        r.left = parent.left;
    }
    r.top = y - height;
    int32_t downShift = 0;
    if (r.top < parent.top) {
        downShift = parent.top - r.top;
        r.top = parent.top;
    }
    // The shift made at the left edge is added here to keep the width. With parent.left 0, x 30
    // and width 160, left moves from -50 to 0 and right becomes 30 + 80 + 50 = 160.
    r.right = x + width / 2 + rightShift;
    if (r.right > parent.right) {
        r.left -= r.right - parent.right;
        r.right = parent.right;
    }
    r.bottom = y + downShift;
    return r;
}

std::u16string LauncherCaption(std::u16string_view caption, int32_t width, ITextMeasurer& measurer) {
    if (measurer.Measure(caption).cx < width) return std::u16string(caption);
    // The test lowers n before the body runs, so the first try keeps the whole caption plus the
    // dots and the last keeps none of it.
    for (size_t n = caption.size() + 1; n-- > 0;) {
        std::u16string cut(caption.substr(0, n));
        cut += u"...";
        if (measurer.Measure(cut).cx < width) return cut;
    }
    return u"...";
}
