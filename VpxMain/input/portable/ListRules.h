// The arithmetic of the selection lists: how big a list dialog is for its items and font cell, where it
// stands in its owner for each placement mode, where the tag list opens beside the instruction-list menu,
// how the job-stack text splits into lines, and how Shift with Up or Down pages. Sizes and counts come
// from the controller, so a cell or a visible-row count of 0 places or moves nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct ListRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const ListRect&) const = default;
};

struct ListSize {
    ListRect list;   // the list control in the dialog, moved by (4, 4)
    ListRect dialog; // the list grown by 5 pixels
    int32_t visibleRows = 0;
};

// A list of `count` items of at most `maxLength` characters in cells of cellWidth x cellHeight; at least as
// wide as the anchor; cut to whole rows (at least one) when the available space is lower than it plus 10.
ListSize SizeList(int32_t maxLength, int32_t count, int32_t cellWidth, int32_t cellHeight,
                  const std::optional<ListRect>& anchor, const std::optional<ListRect>& available);

enum ListPlacement : int32_t {
    LIST_AT_ANCHOR = 0,   // 5 pixels left of and above the anchor (the field)
    LIST_BOTTOM_HALF = 1, // from half the owner's width, on the owner's bottom
    LIST_UNPLACED = 2,    // where the size rule put it
    LIST_TOP_RIGHT = 3,   // at the owner's top right corner
    LIST_JOB_STACK = 4,   // 4 pixels from the owner's right edge, centred vertically
};

// The dialog rectangle in the owner's client area of ownerWidth x ownerHeight.
ListRect PlaceList(int32_t mode, const ListRect& dialog, int32_t ownerWidth, int32_t ownerHeight,
                   const std::optional<ListRect>& anchor);

// The tag list beside the instruction-list menu's open sub-menu (`menu`): to its left, else to its right;
// nothing when the menu's rectangle starts left of or above the owner.
std::optional<ListRect> PlaceTagList(const ListRect& dialog, const ListRect& menu, int32_t ownerHeight);

struct ListText {
    std::vector<std::string_view> lines; // each at most 40 bytes
    int32_t maxLength = 0;               // bytes of the longest line
};
// At most `count` lines of `text`, split at runs of CR and LF; empty lines are skipped; a zero byte ends
// the text.
ListText SplitListText(std::string_view text, uint32_t count);

struct ListPage {
    int32_t selected = 0;
    int32_t top = 0;
};
// Shift with Down (forward) or Up on a list of `count` items showing `visible` rows from `top`.
ListPage PageList(bool forward, int32_t selected, int32_t top, int32_t visible, int32_t count);
