// What the pull-down bar reports to its facade (CQvPanel::SetOwner).
#pragma once

class IPullDownOwner {
public:
    static constexpr int kCloseSubMenu = 5;    // sends PP_CMD_SUBMENU_CLOSED; the answer is returned
    static constexpr int kAskFocus = 6;        // sends PP_CMD_FOCUS; 0 grants it
    static constexpr int kTopItemExecuted = 8; // posts PP_CMD_TOP_ITEM_EXECUTED

    virtual int OnTopPanelNotify(int code, int value) = 0;

protected:
    ~IPullDownOwner() = default;
};
