// The interface panel's main switch.
#include "VpxMain/interfacepanel/CIFPanelMainSW.h"
#include "VpxMain/interfacepanel/CIFPanelPage.h"

// Places the switch at the right of the header and lets it take a page's focus, directly or by Up
// from the top right cell; otherwise nothing changes.
CIFPanelMainSW::CIFPanelMainSW() { SetRect(RECT{560, 0, 640, kIfpHeaderHeight}); }

CIFPanelMainSW::~CIFPanelMainSW() = default;

void CIFPanelMainSW::TakeFocusFromPage(CIFPanelPage& page) { page.State().Unfocus(); }

int CIFPanelMainSW::TakeFocusByUpKey(int key, CIFPanelPage& page) {
    if (key != kIfpKeyUp || page.State().Focused() != IfPanelPageState::Index(0, kIfpColumns - 1)) return 0;
    TakeFocusFromPage(page);
    return 1;
}
