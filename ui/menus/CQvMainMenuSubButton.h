// One item of a main-menu sub-menu: a windowless button whose position number (item id + 1) is what a
// click on it reports.
#pragma once
#include "ui/widgets/CVpxButton.h"

class CQvMainMenuSubButton : public CVpxButton {
public:
    CQvMainMenuSubButton(int topItem, int item, int data, int icon, const WidgetProfile& profile);
    void Update(int data, int icon);
};
