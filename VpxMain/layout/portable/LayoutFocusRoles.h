// What the focus rules of the layout window (CLayoutFocus) ask of the screen, one small interface per
// role: the area table, what the screen shows, the state that grants or refuses a request, the key
// modes, and the components that take and give up the focus. The layout window plays every role; a test
// scripts the screen, the owner and the components apart.
#pragma once
#include <cstdint>

// The area table: an area counts as present when its component exists.
class IFocusAreaTable {
public:
    virtual ~IFocusAreaTable() = default;
    // The area's component exists.
    virtual bool HasArea(int area) = 0;
    // The area's record lets it take the focus.
    virtual bool IsFocusable(int area) = 0;
};

// What the screen shows, which decides where the focus may go.
class IFocusScreenState {
public:
    virtual ~IFocusScreenState() = default;
    // The main menu is shown.
    virtual bool IsMainMenuShown() = 0;
    // The general area's window is visible.
    virtual bool IsGeneralAreaVisible() = 0;
    // The active slot's content window is a live window.
    virtual bool HasLiveContentWindow() = 0;
    // The interface panel exists.
    virtual bool HasIfPanel() = 0;
    // The interface panel is shown over the general area.
    virtual bool IsIfPanelVisible() = 0;
    // The message area holds active messages.
    virtual bool HasActiveMessages() = 0;
};

// The main dialog's and the application's state, which grants or refuses a request.
class IFocusOwnerState {
public:
    virtual ~IFocusOwnerState() = default;
    // The layout window has a main dialog; without one nothing moves.
    virtual bool HasOwner() = 0;
    // The main dialog's state-flag word.
    virtual uint32_t StateFlags() = 0;
    // The application's message lock: the focus stays with the message area.
    virtual bool MessageLock() = 0;
    // The application runs with the reduced menu.
    virtual bool IsReducedMenu() = 0;
    // The layout window's layout flags (both set while an instruction request holds the general area).
    virtual uint8_t LayoutFlags() = 0;
};

// The key modes chosen after an entry.
class IFocusKeyModes {
public:
    virtual ~IFocusKeyModes() = default;
    // The main dialog selects the key mode.
    virtual void SelectKeyMode(int mode) = 0;
    // The key mode the general area's active slot asks for; -1 without a general area.
    virtual int GetAreaKeyMode() = 0;
};

// The menus taking and giving up the focus.
class IFocusMenus {
public:
    virtual ~IFocusMenus() = default;
    // The main menu takes the focus.
    virtual void ActivateMainMenu() = 0;
    // The main menu gives it up.
    virtual void DeactivateMainMenu() = 0;
    // The pull-down bar is told (activate 0: without taking the focus).
    virtual void ActivatePulldown(int activate) = 0;
    // The pull-down bar gives up the focus.
    virtual void DeactivatePulldown() = 0;
    // The pull-down answer state becomes 0.
    virtual void ClearPulldownAnswer() = 0;
    // The simple menu takes the focus.
    virtual void ActivateSimpleMenu() = 0;
    // The simple menu closes (ShowSimpleMenu (0)).
    virtual void CloseSimpleMenu() = 0;
};

// Area 3 taking and giving up the focus: the interface panel when it is shown over the general area,
// else the general area.
class IFocusGeneralPlace {
public:
    virtual ~IFocusGeneralPlace() = default;
    // The interface panel takes the focus.
    virtual void ActivateIfPanel() = 0;
    // The interface panel gives it up.
    virtual void DeactivateIfPanel() = 0;
    // The interface panel's value input is cancelled.
    virtual void CancelIfPanelValueInput() = 0;
    // The general area takes the focus with the entry word: 0, or its refusal.
    virtual int EnterGeneralArea(uint16_t entryWord) = 0;
    // The general area gives it up: 0, or its refusal.
    virtual int LeaveGeneralArea(uint16_t entryWord) = 0;
};

// The message area taking and giving up the focus, and the alert dialog told of every entry.
class IFocusMessages {
public:
    virtual ~IFocusMessages() = default;
    // The message area takes the focus.
    virtual void ActivateMessageArea() = 0;
    // The message area gives it up.
    virtual void DeactivateMessageArea() = 0;
    // The alert dialog, when one exists, gets WM_SETFOCUS.
    virtual void NotifyAlertDialog() = 0;
};

// The roles the focus rules use, as one argument.
struct LayoutFocusRoles {
    IFocusAreaTable& areas;
    IFocusScreenState& screen;
    IFocusOwnerState& owner;
    IFocusKeyModes& keyModes;
    IFocusMenus& menus;
    IFocusGeneralPlace& generalPlace;
    IFocusMessages& messages;
};
