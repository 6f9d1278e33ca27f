// The built-in tables from the controller's icon keys to the menus' icon resources: the basic table
// (top items) and the extended table (sub-items, loaded for the full main menu only).
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

struct MenuIconRow {
    uint16_t key;
    int32_t icon;
};

// The icon of no icon: a key that a map lacks, or that maps to 0.
inline constexpr int32_t kNoMenuIcon = 999;

const MenuIconRow* BasicMenuIcons(size_t* count);
const MenuIconRow* ExtendedMenuIcons(size_t* count);

using MenuIconMap = std::map<uint16_t, int32_t>;
// Later rows of a table overwrite earlier ones of the same key.
void LoadMenuIcons(MenuIconMap& map, const MenuIconRow* rows, size_t count);
int32_t LookUpMenuIcon(const MenuIconMap& map, uint16_t key);
