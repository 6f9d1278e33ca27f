/*
 * Turns a page, sub page and character class into a slice of the constant key rows, and relates
 * points of the window to keys in that slice. SelectKeyRows names a row set and the row the slice
 * starts at; its steps of 5 (Japanese) and 4 (the others) equal the group's rowsPerPage, so the
 * two must change together. SubPageForPage and FlagsForSubPage convert between variant flags and
 * sub pages. Nothing is stored between calls.
 */
#include "VpxMain/input/portable/KeyboardPages.h"

namespace {

// Indexed by group id, so the order must follow KeyboardGroupId. Pages count from 1 and the last
// has no key rows: with a pageCount of 9, SelectKeyRows answers for pages 1 to 8.
const KeyboardGroupInfo kGroups[] = {
    {9, 5, 5, 613, 246, &kJapaneseRowTops},
    {3, 1, 4, 613, 197, &kLatinRowTops},
    {4, 2, 4, 613, 197, &kLatinRowTops},
    {4, 2, 4, 613, 197, &kLatinRowTops},
};

struct JapaneseVariant {
    int page;
    SubPageFlags flags;
    int subPage;
};

// Searched from the top: the first row with a sub page gives that sub page's flags.
const JapaneseVariant kJapaneseVariants[] = {
    {3, {false, true}, 1}, {3, {true, false}, 2}, {3, {true, true}, 3}, {4, {true, false}, 4},
    {4, {true, true}, 4},  {5, {true, false}, 5}, {5, {true, true}, 5},
};

bool IsFull(int charClass, int inputMode) { return charClass == 0 || inputMode == 2; }

// Pages of the English group, which groups 2 and 3 share for their letter and symbol pages.
KeyRowChoice EnglishPage(int page, int charClass, bool full) {
    if (full) return {KeyRowSet::Latin, 4 * (page - 1)};
    // Class 2 starts two pages further down the restricted rows: page 1 begins at row 8 instead of
    // row 0.
    if (charClass == 2) return {KeyRowSet::RestrictedLatin, 4 * (page + 1)};
    return {KeyRowSet::RestrictedLatin, 4 * (page - 1)};
}

} // namespace

const KeyboardGroupInfo& KeyboardGroup(int group) {
    return group >= 0 && group <= 3 ? kGroups[group] : kGroups[KeyboardGroupId::kEnglish];
}

std::optional<KeyRowChoice> SelectKeyRows(int group, int page, int subPage, int charClass, int inputMode) {
    const KeyboardGroupInfo& info = KeyboardGroup(group);
    if (page < 1 || page >= info.pageCount) return std::nullopt;
    // An unknown sub page falls back to the plain page, so sub page 2 in the English group, which
    // has one, acts as 0.
    if (subPage < 1 || subPage > info.subPageCount) subPage = 0;
    const bool full = IsFull(charClass, inputMode);
    const bool restricted = !full && charClass != 2; // classes 1 and 3
    if (group == KeyboardGroupId::kJapanese) {
        // Apart from restricted page 3, the sub page alone fixes the rows: sub page 3 starts at
        // row 10, whatever the page.
        if (subPage != 0) {
            if (restricted && page == 3) return KeyRowChoice{KeyRowSet::JapaneseRestrictedSub, 0};
            return KeyRowChoice{KeyRowSet::JapaneseSub, 5 * (subPage - 1)};
        }
        if (restricted && page == 6) return KeyRowChoice{KeyRowSet::JapaneseRestricted, 0};
        if (restricted && page == 3) return KeyRowChoice{KeyRowSet::JapaneseRestricted, 10};
        if (!full && charClass == 2 && page == 6) return KeyRowChoice{KeyRowSet::JapaneseRestricted, 5};
        return KeyRowChoice{KeyRowSet::JapaneseMain, 5 * (page - 1)};
    }
    if (subPage == 1) return KeyRowChoice{full ? KeyRowSet::LowerCase : KeyRowSet::RestrictedLowerCase, 0};
    const int accentRow = group == KeyboardGroupId::kCentral ? 4 : 0;
    if (subPage == 2) return KeyRowChoice{KeyRowSet::AccentedLowerCase, accentRow};
    if (group == KeyboardGroupId::kEnglish) return EnglishPage(page, charClass, full);
    if (page == 2)
        return KeyRowChoice{restricted ? KeyRowSet::RestrictedAccented : KeyRowSet::Accented, accentRow};
    // The accented page sits at 2 in these groups, so their page 3 takes the rows of English page
    // 2.
    return EnglishPage(page == 1 ? 1 : 2, charClass, full);
}

int SubPageForPage(int group, int page, SubPageFlags flags) {
    if (group == KeyboardGroupId::kJapanese) {
        // Both flags must match: page 4 with lower case alone has no entry and gives 0.
        for (const JapaneseVariant& v : kJapaneseVariants)
            if (v.page == page && v.flags.halfWidth == flags.halfWidth &&
                v.flags.lowerCase == flags.lowerCase)
                return v.subPage;
        return 0;
    }
    if (!flags.lowerCase) return 0;
    if (page == 1) return 1;
    if (page == 2 && KeyboardGroup(group).subPageCount >= 2) return 2;
    return 0;
}

SubPageFlags FlagsForSubPage(int group, int subPage) {
    // Sub pages 4 and 5 each have two entries. The first wins, so lower case does not survive a
    // round trip through them.
    if (group == KeyboardGroupId::kJapanese) {
        for (const JapaneseVariant& v : kJapaneseVariants)
            if (v.subPage == subPage) return v.flags;
        return {};
    }
    return {false, subPage != 0};
}

std::optional<KeyPlace> HitTestKey(std::span<const KeyRow> rows, const RowTops& tops, int32_t x, int32_t y) {
    const auto& borders = tops[kRowTableHit];
    for (int r = 0; r < static_cast<int>(rows.size()) && r + 1 < static_cast<int>(borders.size()); ++r) {
        // A y exactly on a border belongs to the row above it, whereas in the column test below an
        // x on an edge belongs to the key on its right.
        if (borders[r + 1] < y) continue;
        if (y < borders[0]) return std::nullopt;
        const KeyRow& row = rows[r];
        // Reading c + 1 stays inside the row because each row holds one record more than it has
        // keys.
        for (int c = 0; c < kKeysPerRow; ++c)
            if (row[c].x <= x && row[c + 1].x > x) {
                if (!IsKey(row[c])) return std::nullopt;
                return KeyPlace{r, c};
            }
        return std::nullopt;
    }
    return std::nullopt;
}

// The place is not range-checked: it must come from the same rows, with a column below
// kKeysPerRow, since the right edge is read from the next record.
KeyRect KeyRectangle(std::span<const KeyRow> rows, const RowTops& tops, KeyPlace place) {
    const KeyRecord& key = rows[place.row][place.column];
    const auto& borders = tops[key.rowTable == kRowTableHit ? kRowTableHit : kRowTableDraw];
    return {key.x, borders[place.row], rows[place.row][place.column + 1].x, borders[place.row + 1]};
}
