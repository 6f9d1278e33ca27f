// What the focus rules of the layout window ask of the screen: the area table, the main dialog's state,
// and the components that take and give up the focus. The layout window implements it; tests script it.
#pragma once
#include <cstdint>

class ILayoutFocusHost {
public:
    virtual ~ILayoutFocusHost() = default;

    // The area table: an area counts as present when its component exists.
    virtual bool HasArea(int area) = 0;
    virtual bool IsFocusable(int area) = 0;

    // The main dialog and the application.
    virtual bool HasOwner() = 0;
    virtual uint32_t StateFlags() = 0;
    virtual bool MessageLock() = 0;
    virtual bool IsReducedMenu() = 0;
    virtual uint8_t LayoutFlags() = 0;
    virtual void SelectKeyMode(int mode) = 0;
    // The key mode the general area's active slot asks for; -1 without a general area.
    virtual int GetAreaKeyMode() = 0;

    // Component states.
    virtual bool IsMainMenuShown() = 0;
    virtual bool IsGeneralAreaVisible() = 0;
    // The active slot's content window is a live window.
    virtual bool HasLiveContentWindow() = 0;
    virtual bool HasIfPanel() = 0;
    virtual bool IsIfPanelVisible() = 0;
    virtual bool HasActiveMessages() = 0;

    // Components taking and giving up the focus.
    virtual void ActivateMainMenu() = 0;
    virtual void DeactivateMainMenu() = 0;
    virtual void ActivatePulldown(int activate) = 0;
    virtual void DeactivatePulldown() = 0;
    // The pull-down answer state becomes 0.
    virtual void ClearPulldownAnswer() = 0;
    virtual void ActivateIfPanel() = 0;
    virtual void DeactivateIfPanel() = 0;
    virtual void CancelIfPanelValueInput() = 0;
    // 0, or the general area's refusal.
    virtual int EnterGeneralArea(uint16_t entryWord) = 0;
    virtual int LeaveGeneralArea(uint16_t entryWord) = 0;
    virtual void ActivateMessageArea() = 0;
    virtual void DeactivateMessageArea() = 0;
    virtual void ActivateSimpleMenu() = 0;
    // The simple menu closes (ShowSimpleMenu (0)).
    virtual void CloseSimpleMenu() = 0;
    // The alert dialog, when one exists, gets WM_SETFOCUS.
    virtual void NotifyAlertDialog() = 0;
};
