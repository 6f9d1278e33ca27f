// What the pull-down bar and its drop-downs report to their facade (CQvPanel::SetOwner).
#pragma once

class IPullDownOwner {
public:
    static constexpr int kCloseSubMenu = 5;    // sends PP_CMD_SUBMENU_CLOSED; the answer is returned
    static constexpr int kAskFocus = 6;        // sends PP_CMD_FOCUS; 0 grants it
    static constexpr int kTopItemExecuted = 8; // posts PP_CMD_TOP_ITEM_EXECUTED

    virtual int OnTopPanelNotify(int code, int value) = 0;

    static constexpr int kSubClosing = 55;      // posts PP_CMD_SUBMENU_CLOSED for the drop-down's top item
    static constexpr int kSubItemExecuted = 56; // value the item's position; posts PP_CMD_ITEM_EXECUTED
    static constexpr int kSubLeftByKey = 99;    // value Left or Right: the bar's current item moves

    virtual int OnSubPanelNotify(int code, int topIndex, int value) = 0;

protected:
    ~IPullDownOwner() = default;
};
