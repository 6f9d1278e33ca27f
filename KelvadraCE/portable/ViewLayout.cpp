/*
 * Computes the view's rectangles from the layout number and client size alone, with the compact
 * layout using mostly fixed edges.
 */
#include "KelvadraCE/portable/ViewLayout.h"

namespace view_layout {

bool IsCompact(int16_t layout) { return layout == kCompactLayout; }

int32_t StatusHeight(int16_t layout) { return IsCompact(layout) ? 15 : 20; }

std::array<Rect, 5> StatusLine(int32_t height, int32_t width) {
    // Field 0 takes the division's remainder so the last field ends exactly at width: 640 gives b
    // = 127 and a = 132.
    const int32_t b = (width - 130) / 4;
    const int32_t a = width - 4 * b;
    std::array<Rect, 5> rects;
    rects[0] = {0, 0, a, height};
    for (int i = 1; i < 5; ++i) rects[i] = {a + (i - 1) * b, 0, a + i * b, height};
    return rects;
}

Rect ControlRect(int16_t layout, bool edit, int32_t width, int32_t clientBottom, bool initial) {
    const int32_t s = StatusHeight(layout);
    const int32_t right = IsCompact(layout) ? kCompactControlRight : width - kStandardRightMargin;
    // The first compact placement stops at 345 even in preview; later preview placements reach
    // clientBottom.
    const bool compactBottom = IsCompact(layout) && (edit || initial);
    return {0, edit ? s + kBarHeight : s, right, compactBottom ? kCompactEditBottom : clientBottom};
}

Rect TitleRect(int16_t layout, int32_t width) {
    const int32_t s = StatusHeight(layout);
    // Same edge as ControlRect's right, so title and control meet without a gap.
    const int32_t left = IsCompact(layout) ? kCompactControlRight : width - kStandardRightMargin;
    return {left, s, width, s + kBarHeight};
}

int32_t MenuWidthLimit(int16_t layout, int32_t width) {
    return IsCompact(layout) ? kCompactMenuLimit : width;
}

} // namespace view_layout
