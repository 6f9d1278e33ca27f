#include "VpxMain/layout/portable/MenuIcons.h"

namespace {

// Keys 7 and 8 stand twice in the table the controller's menus were drawn for; the second rows win.
constexpr MenuIconRow kBasic[] = {
    {1, 530},    {2, 531},    {3, 532},    {5, 513},     {6, 521},   {7, 523},  {8, 515},
    {174, 4536}, {7, 523},    {8, 515},    {9, 520},     {10, 519},  {11, 517}, {12, 514},
    {13, 518},   {14, 516},   {15, 522},   {130, 671},   {148, 672}, {85, 525}, {101, 528},
    {102, 526},  {1001, 527}, {1002, 524}, {1004, 4578},
};

// The display-setup items' keys 76, 77, 97, 103 and 197 have pictures of their own.
constexpr MenuIconRow kExtended[] = {
    {16, 533},   {17, 534}, {18, 535}, {22, 539}, {112, 540}, {131, 541}, {187, 130},
    {219, 4581}, {76, 542}, {77, 543}, {97, 544}, {103, 545}, {197, 546},
};

} // namespace

const MenuIconRow* BasicMenuIcons(size_t* count) {
    *count = sizeof kBasic / sizeof kBasic[0];
    return kBasic;
}

const MenuIconRow* ExtendedMenuIcons(size_t* count) {
    *count = sizeof kExtended / sizeof kExtended[0];
    return kExtended;
}

void LoadMenuIcons(MenuIconMap& map, const MenuIconRow* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) map[rows[i].key] = rows[i].icon;
}

int32_t LookUpMenuIcon(const MenuIconMap& map, uint16_t key) {
    auto it = map.find(key);
    return it == map.end() || it->second == 0 ? kNoMenuIcon : it->second;
}
