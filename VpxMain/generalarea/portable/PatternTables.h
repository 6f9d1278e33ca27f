// The division patterns as the layout and font dialogs draw them: the pattern buttons with their divider
// lines, the preview's window boxes, the font dialog's slot buttons. Pixels in each window's client area.
#pragma once
#include <cstdint>

struct PatternRect {
    int32_t left, top, right, bottom;
};

inline constexpr int kPatternCount = 7;

struct PatternButtonRow {
    int32_t windows;
    PatternRect button;   // the pattern button in the layout dialog
    PatternRect lines[2]; // divider lines of the 100 x 60 button (x1, y1, x2, y2); all zero: none
};
inline constexpr PatternButtonRow kPatternButtons[kPatternCount] = {
    {1, {50, 130, 150, 190}, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    {2, {200, 130, 300, 190}, {{0, 0, 0, 0}, {50, 0, 50, 60}}},
    {2, {350, 130, 450, 190}, {{0, 30, 100, 30}, {0, 0, 0, 0}}},
    {3, {20, 210, 120, 270}, {{0, 30, 100, 30}, {50, 30, 50, 60}}},
    {3, {140, 210, 240, 270}, {{50, 30, 100, 30}, {50, 0, 50, 60}}},
    {3, {260, 210, 360, 270}, {{0, 30, 100, 30}, {50, 0, 50, 30}}},
    {4, {380, 210, 480, 270}, {{0, 30, 100, 30}, {50, 0, 50, 60}}},
};

// The preview's white window boxes and the places of their numbers, in slot order; a box of zero width
// ends the list.
struct PatternPreviewRow {
    PatternRect boxes[4];
    PatternRect numbers[4];
};
inline constexpr PatternPreviewRow kPatternPreviews[kPatternCount] = {
    {{{2, 2, 124, 84}}, {{55, 35, 70, 50}}},
    {{{2, 2, 62, 84}, {64, 2, 124, 84}}, {{25, 35, 40, 50}, {89, 35, 100, 50}}},
    {{{2, 2, 124, 42}, {2, 44, 124, 84}}, {{55, 15, 70, 30}, {55, 55, 70, 70}}},
    {{{2, 2, 124, 42}, {2, 44, 62, 84}, {64, 44, 124, 84}},
     {{55, 15, 70, 30}, {25, 55, 40, 70}, {89, 55, 100, 70}}},
    {{{2, 2, 62, 84}, {64, 2, 124, 42}, {64, 44, 124, 84}},
     {{25, 35, 40, 50}, {89, 15, 100, 30}, {89, 55, 100, 70}}},
    {{{2, 2, 62, 42}, {64, 2, 124, 42}, {2, 44, 124, 84}},
     {{25, 15, 40, 30}, {89, 15, 100, 30}, {55, 55, 70, 70}}},
    {{{2, 2, 62, 42}, {64, 2, 124, 42}, {2, 44, 62, 84}, {64, 44, 124, 84}},
     {{25, 15, 40, 30}, {89, 15, 100, 30}, {25, 55, 40, 70}, {89, 55, 100, 70}}},
};

// The font dialog's slot buttons; a zero rectangle: the slot is not used by the pattern.
inline constexpr PatternRect kFontSlotButtons[kPatternCount][4] = {
    {{110, 30, 340, 150}},
    {{110, 30, 225, 150}, {225, 30, 340, 150}},
    {{110, 30, 340, 90}, {110, 90, 340, 150}},
    {{110, 30, 340, 90}, {110, 90, 225, 150}, {225, 90, 340, 150}},
    {{110, 30, 225, 150}, {225, 30, 340, 90}, {225, 90, 340, 150}},
    {{110, 30, 225, 90}, {225, 30, 340, 90}, {110, 90, 340, 150}},
    {{110, 30, 225, 90}, {225, 30, 340, 90}, {110, 90, 225, 150}, {225, 90, 340, 150}},
};
