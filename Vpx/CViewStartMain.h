// The start pages: PAGE_START (Connect) and PAGE_SPECIAL (Maintenance Mode, and upgrade mode while U or
// F6 is held when the page opens), with the language and special-mode buttons at the top.
#pragma once
#include "Vpx/CViewMain.h"

class CViewStartMain : public CViewMain {
public:
    CViewStartMain();

    void OnInitialUpdate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    unsigned BackgroundBitmap() const override;
    bool ShowsButtons() const override;

private:
    // Connect, and Maintenance Mode after it set the start mode: the network page without a chosen
    // adapter, else the discovery and then the controller page.
    void OnConnect();
    void OnUpgradeMode();

    CBmpButton m_mainAction;
    CBmpButton m_upgradeAction;
    CBmpCheckButton m_language;
    CBmpCheckButton m_specialMode;
};
