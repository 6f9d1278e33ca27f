// The launcher menus' fixed item tables: which buttons a menu type has and where they sit on its grid.
#pragma once
#include <cstdint>
#include <span>

struct LauncherItemDef {
    int32_t id;
    int32_t textId;
    int32_t unused; // kept with the rows; the menu does not read it
    int32_t state;
    int32_t shown;
    int32_t column;
    int32_t row;
};

// The rows of menu type 1 to 5 (3 to 5 serve the software keyboard); empty for any other type.
std::span<const LauncherItemDef> LauncherItems(int32_t type);
