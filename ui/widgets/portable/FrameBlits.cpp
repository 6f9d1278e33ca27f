/*
 * Turns the geometry of a box or pop-up into an ordered list of copies from the frame image;
 * nothing is drawn here. Later copies overlap earlier ones, so a list must be carried out from
 * first to last. Large pieces come before the strips and corners that finish their cut edges.
 */
#include "ui/widgets/portable/FrameBlits.h"

#include <algorithm>

namespace {

constexpr int32_t b = kFrameBevel;

void Add(std::vector<Blit>& out, int32_t x, int32_t y, int32_t w, int32_t h, int32_t sx, int32_t sy) {
    // A copy of no area would mirror or do nothing; leave it out.
    if (w > 0 && h > 0) out.push_back({x, y, w, h, sx, sy});
}

} // namespace

std::vector<Blit> BackgroundBlits(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t W,
                                  int32_t H, bool second) {
    std::vector<Blit> out;
    int32_t row = second ? H : 0;
    int32_t w = right - left, h = bottom - top;
    Add(out, left, top, w, h, 0, row);
    Add(out, right - b, top, b, h, W - b, row);
    Add(out, left, bottom - b, w, b, 0, row + H - b);
    // The corner goes last because the right and bottom strips both write into it.
    Add(out, right - b, bottom - b, b, b, W - b, row + H - b);
    return out;
}

std::vector<Blit> PopupBlits(int32_t cw, int32_t ch, int32_t W, int32_t H, const PopupTab& tab) {
    std::vector<Blit> out;
    const int32_t T = tab.top, th = tab.height, tw = tab.width;
    int32_t x0 = 0;
    if (!tab.right) {
        Add(out, 0, T, tw, th, 0, H);
        // The tab above came from the image's top rows, so its lower bevel is fetched from the
        // last three.
        Add(out, 0, T + th - 3, tw, 3, 0, 2 * H - 3);
        x0 = tw;
    }
    int32_t pw = W - b;
    int32_t ph = std::min(H, ch);
    // With W = 200, cw = 100 and tw = 20, 196 becomes 76. A negative result is dropped by Add and
    // skips the tiling.
    if (pw > cw) pw = cw - b - tw;
    Add(out, x0, 0, pw, ph, 0, H);
    Add(out, x0, ch - b, pw, b, 0, 2 * H - b);

    // The rest of the width in tiles that skip the image's left bevel. A tile of no width would never
    // reach the edge: then the body stays as wide as its first part.
    int32_t tile = pw - 3;
    if (tile > 0) {
        // With W = 200, cw = 500 and a left tab of 20, tiles of 193 start at 216 and 409, the last
        // cut to 91.
        for (int32_t x = tab.right ? pw : tw + pw; x < cw; x += tile) {
            int32_t t = std::min(tile, cw - x);
            Add(out, x, 0, t, ph, 3, H);
            Add(out, x, ch - b, t, b, 3, 2 * H - b);
        }
    }

    if (!tab.right) {
        Add(out, cw - b, 0, b, ph, W - b, H);
        Add(out, cw - b, ch - b, b, b, W - b, 2 * H - b);
        // The joint copies from inside the bevel over the body's left edge, so it must follow the
        // body.
        Add(out, tw, T + 1, b, th - 2, 3, H + 3);
    } else {
        // The tiles ran on to cw, so the edge strip, the tab and then the joint must cover them in
        // this order.
        Add(out, cw - tw - b, 0, b, ph, W - b, H);
        Add(out, cw - tw - b, ch - b, b, b, W - b, 2 * H - b);
        Add(out, cw - tw, T, tw, th, W - tw, H);
        Add(out, cw - tw, T + th - b, tw, b, W - tw, 2 * H - b);
        Add(out, cw - tw - b, T, b, th - 2, 3, H + 3);
    }
    return out;
}

std::vector<Blit> TabLeftBlits(int32_t cw, int32_t ch, int32_t W, int32_t H, const PopupTab& tab) {
    std::vector<Blit> out;
    const int32_t T = tab.top, th = tab.height, tw = tab.width;
    Add(out, 0, T, tw, th, 0, H);
    Add(out, 0, T + th - 3, tw, 3, 0, 2 * H - 3);
    // Unlike in PopupBlits, this strip is H rows long whatever ch is; the corner follows it.
    Add(out, cw - b, 0, b, H, W - b, H);
    Add(out, cw - b, ch - b, b, b, W - b, 2 * H - b);
    Add(out, tw, T + 1, b, th - 2, 3, H + 3);
    return out;
}

std::vector<Blit> TabRightBlits(int32_t cw, int32_t ch, int32_t W, int32_t H, const PopupTab& tab) {
    std::vector<Blit> out;
    const int32_t T = tab.top, th = tab.height, tw = tab.width;
    Add(out, cw - tw - b, 0, b, H, W - b, H);
    Add(out, cw - tw - b, ch - b, b, b, W - b, 2 * H - b);
    Add(out, cw - tw, T, tw, th, W - tw, H);
    Add(out, cw - tw, T + th - b, tw, b, W - tw, 2 * H - b);
    Add(out, cw - tw - b, T, b, th - 2, 3, H + 3);
    return out;
}
