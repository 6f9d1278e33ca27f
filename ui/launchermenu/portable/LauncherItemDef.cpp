/*
 * Holds the constant button rows of the launcher menu types and hands them out by type number. The
 * returned span points at static storage, so a menu may keep it without copying.
 */
#include "ui/launchermenu/portable/LauncherItemDef.h"

#include "ui/launchermenu/LauncherTexts.h"

namespace {

constexpr LauncherItemDef kType1[] = {
    {1, IDS_LAUNCHER_MAIN_MENU, 10, 1, 1, 0, 0},
    {2, IDS_LAUNCHER_SIMPLE_MENU, 10, 0, 1, 1, 0},
    {3, IDS_LAUNCHER_IF_PANEL, 8, 0, 0, 2, 0},
};
constexpr LauncherItemDef kType2[] = {
    {4, 0, 10, 0, 0, 0, 0},
};
constexpr LauncherItemDef kType3[] = {
    {5, IDS_LAUNCHER_COPY, 10, 0, 1, 0, 0},
    {9, IDS_LAUNCHER_REGISTER, 10, 0, 1, 1, 0},
};
// Ids 5 and 9 also occur in type 3, where 9 sits in column 1 instead of 4, so an id fixes a
// position only within its own table.
constexpr LauncherItemDef kType4[] = {
    {5, IDS_LAUNCHER_COPY, 10, 0, 1, 0, 0},     {6, IDS_LAUNCHER_CUT, 10, 0, 1, 1, 0},
    {7, IDS_LAUNCHER_PASTE, 10, 0, 1, 2, 0},    {8, IDS_LAUNCHER_UNDO, 10, 0, 1, 3, 0},
    {9, IDS_LAUNCHER_REGISTER, 10, 0, 1, 4, 0},
};
// A grid of two by two: ids 10 and 11 form row 0, ids 12 and 13 row 1.
constexpr LauncherItemDef kType5[] = {
    {10, IDS_LAUNCHER_DELETE, 10, 0, 1, 0, 0},
    {11, IDS_LAUNCHER_ADD, 10, 0, 1, 1, 0},
    {12, IDS_LAUNCHER_CHANGE, 10, 0, 1, 0, 1},
    {13, IDS_LAUNCHER_ENTER, 10, 0, 1, 1, 1},
};

} // namespace

std::span<const LauncherItemDef> LauncherItems(int32_t type) {
    switch (type) {
    case 1:
        return kType1;
    case 2:
        return kType2;
    case 3:
        return kType3;
    case 4:
        return kType4;
    case 5:
        return kType5;
    default:
        return {};
    }
}
