// Block transfers that paint boxes, pop-up bodies and their tabs out of the shared frame image: two
// stacked pre-rendered bevelled images of W by H (the first the normal look, the second the selected
// look). A box is its top-left part of the image plus the image's right and bottom edge strips, so one
// image serves every box up to its size.
#pragma once
#include <cstdint>
#include <vector>

// Copy w by h from source (sx, sy) to (x, y).
struct Blit {
    int32_t x, y, w, h, sx, sy;
    friend bool operator==(const Blit&, const Blit&) = default;
};

// Width of the bevel strips copied separately.
inline constexpr int32_t kFrameBevel = 4;

// A box (left, top, right, bottom) from the first image (second false) or the second.
std::vector<Blit> BackgroundBlits(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  int32_t imageWidth, int32_t imageHeight, bool second);

// A pop-up's tab, its place, and the side it sits on.
struct PopupTab {
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    bool right = false; // the pop-up opens to the left: the tab is at its right edge
};

// The whole face of a pop-up of clientWidth by clientHeight from the second image: tab, body (tiled
// across when wider than the image), right edge and the joint where the tab meets the body. Copies of no
// area are left out.
std::vector<Blit> PopupBlits(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                             int32_t imageHeight, const PopupTab& tab);

// The tab and the body's right edge of a windowless pop-up whose body was painted as a box.
std::vector<Blit> TabLeftBlits(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                               int32_t imageHeight, const PopupTab& tab);
std::vector<Blit> TabRightBlits(int32_t clientWidth, int32_t clientHeight, int32_t imageWidth,
                                int32_t imageHeight, const PopupTab& tab);
