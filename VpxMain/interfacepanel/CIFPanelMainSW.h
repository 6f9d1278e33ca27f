// The interface panel's main switch: an item beside the title and the page selector, outside the grid.
#pragma once
#include "VpxMain/interfacepanel/CIFPanelItem.h"

class CIFPanelPage;

class CIFPanelMainSW : public CIFPanelItem {
public:
    CIFPanelMainSW();
    ~CIFPanelMainSW() override;

    // The page's focused item is drawn normal and the page loses its focus.
    void TakeFocusFromPage(CIFPanelPage& page);
    // The same for Up at row 0, column 7 only: 1 when it took the focus.
    int TakeFocusByUpKey(int key, CIFPanelPage& page);
};
