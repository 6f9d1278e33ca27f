// Where the editor's view puts its status line, its control and its title for the two layout variants
// (2 = compact, the pendant's slot; anything else = standard).
#pragma once

#include <array>
#include <cstdint>

namespace view_layout {

struct Rect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t Width() const { return right - left; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr int16_t kCompactLayout = 2;
// The pull-down bar lies between the status line and the control in edit state.
inline constexpr int32_t kBarHeight = 35;
// Right edge of the control and width limit of the main menu in the compact layout.
inline constexpr int32_t kCompactControlRight = 578;
inline constexpr int32_t kCompactMenuLimit = 640;
inline constexpr int32_t kCompactEditBottom = 345;
inline constexpr int32_t kStandardRightMargin = 62;

bool IsCompact(int16_t layout);
int32_t StatusHeight(int16_t layout);

// Mode, level, section, step and line texts, left to right, for a client width.
std::array<Rect, 5> StatusLine(int32_t height, int32_t width);

// The control's rectangle in preview or edit state for a client size. `initial`: the first placement,
// which ends at the edit bottom in the compact layout.
Rect ControlRect(int16_t layout, bool edit, int32_t width, int32_t clientBottom, bool initial = false);

// The title area right of the control at the height of the pull-down bar.
Rect TitleRect(int16_t layout, int32_t width);

int32_t MenuWidthLimit(int16_t layout, int32_t width);

} // namespace view_layout
