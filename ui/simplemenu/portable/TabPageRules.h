// The simple menu's page arithmetic: where a page's items, separator, REGISTER and EDIT go, where a tab's
// caption sits in the tab row, and where the arrow keys lead (positions n and n + 1 of n displayed items
// are REGISTER and EDIT). Rows or heights below 1 give no layout; the caller keeps its windows as they
// were.
#pragma once
#include <cstdint>

inline constexpr int32_t kTabRowHeight = 40;
inline constexpr int32_t kTabPageMaxItems = 16;

struct TabRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const TabRect&, const TabRect&) = default;
};

struct TabPageLayout {
    bool valid = false;
    TabRect grid; // the items' area
    int32_t buttonHeight = 0;
    TabRect separator;
    TabRect registerButton;
    TabRect editButton;
};
// A page of width x height with rows per column and the items' button width.
TabPageLayout LayoutTabPage(int32_t width, int32_t height, int32_t rows, int32_t buttonWidth);
// Item k (from 0, at most kTabPageMaxItems placed): column k / rows, row k mod rows.
TabRect TabItemRect(const TabPageLayout& page, int32_t rows, int32_t buttonWidth, int32_t k);

// The tab width of `tabs` tabs across `width` (0 without tabs).
int32_t TabWidth(int32_t width, int32_t tabs);
// Where a caption of cx x cy is drawn in tab i of a page of height H.
TabRect TabCaptionRect(int32_t tabWidth, int32_t index, int32_t height, int32_t cx, int32_t cy);

// An arrow key on a page with n displayed items at current index c (menu id 1002 pages cycle through
// REGISTER and EDIT as well). tabStep -1 or +1 asks to change the tab by one.
struct TabKeyMove {
    int32_t target = -1; // the new current index; -1: no move
    int32_t tabStep = 0;
};
TabKeyMove MoveOnTabPage(uint32_t key, int32_t current, int32_t items, bool withButtons);
