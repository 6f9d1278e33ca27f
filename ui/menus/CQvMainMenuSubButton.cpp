/*
 * Sets up a sub-menu item from its keys and refreshes it in place; item id 4 then reports position
 * number 5.
 */
#include "ui/menus/CQvMainMenuSubButton.h"

CQvMainMenuSubButton::CQvMainMenuSubButton(int topItem, int item, int data, int icon,
                                           const WidgetProfile& profile)
    : CVpxButton(profile) {
    SetMenuValue1(topItem);
    SetItemId(item);
    SetUsed(0);
    Update(data, icon);
}

void CQvMainMenuSubButton::Update(int data, int icon) {
    SetId(GetItemId() + 1);
    SetItemData(data);
    SetIcon(icon);
    SetIcon2(icon);
}
