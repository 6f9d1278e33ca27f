// Where the confirmation dialog puts its buttons: each of the three buttons (2109, 2110, 2111) that has a
// caption, shown or hidden, is 110 by 32 pixels at y 90, placed by how many have one, around the middle
// of the frame static's width.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

struct ConfirmButtonPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ConfirmButtonPlace&) const = default;
};

inline constexpr int kConfirmButtonWidth = 110;
inline constexpr int kConfirmButtonHeight = 32;
inline constexpr int kConfirmButtonTop = 90;

// Places by button, in the order 2109, 2110, 2111; a button without a caption keeps its place (empty).
std::array<std::optional<ConfirmButtonPlace>, 3> ArrangeConfirmButtons(const std::array<bool, 3>& hasCaption,
                                                                       int frameWidth);
// The left edge that centres a button in a window.
inline int CenteredButtonLeft(int windowWidth, int buttonWidth) { return windowWidth / 2 - buttonWidth / 2; }

// The button (0 for 2109, 1 for 2110, 2 for 2111) a confirmation request asks to focus: choice 0 and 1
// name it; any other choice takes the last button that has a caption of 2111 and 2110, else 2109.
int ConfirmFocusIndex(uint16_t choice, const std::array<bool, 3>& hasCaption);
