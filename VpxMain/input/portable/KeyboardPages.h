// Which key rows a software-keyboard page shows, how a page variant (sub page) follows the half-width and
// lower-case choice, and which key lies under a point.
#pragma once
#include "VpxMain/input/portable/KeyboardLayouts.h"

#include <optional>

namespace KeyboardGroupId {
inline constexpr int kJapanese = 0, kEnglish = 1, kWestern = 2, kCentral = 3;
}

struct KeyboardGroupInfo {
    int pageCount;
    int subPageCount;
    int rowsPerPage;
    int32_t windowWidth;
    int32_t windowHeight;
    const RowTops* rowTops;
};

// A group outside 0 to 3 is taken as the English group.
const KeyboardGroupInfo& KeyboardGroup(int group);

struct KeyRowChoice {
    KeyRowSet set;
    int firstRow;
};

// The rows of a page; nothing on the registered-words page (the group's last). Character class 0 or input
// mode 2 take the full rows.
std::optional<KeyRowChoice> SelectKeyRows(int group, int page, int subPage, int charClass, int inputMode);

struct SubPageFlags {
    bool halfWidth = false;
    bool lowerCase = false;
};

// The sub page a page shows for the current variant flags (0: none).
int SubPageForPage(int group, int page, SubPageFlags flags);
// The variant flags a sub page stands for.
SubPageFlags FlagsForSubPage(int group, int subPage);

struct KeyPlace {
    int row;
    int column;
    bool operator==(const KeyPlace&) const = default;
};

// The key under a point of the keyboard window; blank places and row ends are no key.
std::optional<KeyPlace> HitTestKey(std::span<const KeyRow> rows, const RowTops& tops, int32_t x, int32_t y);

struct KeyRect {
    int32_t left, top, right, bottom;
};

// A key's rectangle in the drawing row table.
KeyRect KeyRectangle(std::span<const KeyRow> rows, const RowTops& tops, KeyPlace place);

inline bool IsKey(const KeyRecord& k) { return k.code != KeyCode::kBlank && k.code != KeyCode::kRowEnd; }
