// What the main menu's panels report to their facade (CQvPanel::SetOwner).
#pragma once

class IMainMenuOwner {
public:
    // Codes of the top panel.
    static constexpr int kAskFocus = 8;
    static constexpr int kTopItemChosen = 11;
    static constexpr int kCloseSubMenu = 12;
    static constexpr int kScroll = 13;
    // Codes of a sub-menu.
    static constexpr int kSubAsksClose = 52;
    static constexpr int kSubItemExecuted = 53;

    virtual int OnTopPanelNotify(int code, int value) = 0;
    virtual void OnSubPanelNotify(int code, int topItem, int item, int data) = 0;

protected:
    ~IMainMenuOwner() = default;
};
