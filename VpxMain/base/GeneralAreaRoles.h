// The general area (area 3 of the layout window) as the layout window uses it, one small interface per
// role: its place on the screen, the focus, the active slot's windows, the controller's records and their
// store, input requests, the instruction-list menu, touch and the button bar, fonts and language, the
// display dialogs, and the hosted programs. The general area's manager plays every role; the layout window
// holds each role on its own (GeneralAreaRoleSet), so a test's fake plays one role per object. They live
// here, below the layout library, because the general area's own library implements them and must not
// reach up.
// Records are LinkMailbox records (8192 bytes, data from offset 8); the area reads them within their
// bounds and does not keep the pointer.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

class CDialog;
class CMultiFontDlg;

// The area's window and its place on the layout window's screen.
class IGeneralAreaScreen {
public:
    virtual ~IGeneralAreaScreen() = default;
    // The manager's window.
    virtual HWND GetWindow() = 0;
    // The width it was last placed with.
    virtual int32_t GetAreaWidth() = 0;
    // Places the manager in the layout window's client area.
    virtual void SetAreaGeometry(int left, int top, int width, int height) = 0;
    // The slots placed again after a geometry or pattern change.
    virtual void UpdateLayout() = 0;
    // Shows the manager (after a hosted program gave the screen back).
    virtual void ShowManager() = 0;
    // The division pattern of the slots, from the pendant style.
    virtual void SetLayoutPattern(uint32_t pattern) = 0;
};

// Area 3 taking and giving up the keyboard focus.
class IGeneralAreaFocus {
public:
    virtual ~IGeneralAreaFocus() = default;
    // The focus comes to the area with the layout window's entry word; 0.
    virtual int EnterArea(uint16_t entryWord) = 0;
    // The focus leaves: 0, or the area's refusal.
    virtual int LeaveArea(uint16_t entryWord) = 0;
    // The key mode the active slot asks for.
    virtual int GetActiveKeyMask() = 0;
    // Flag 1: the focus back on the shown tag list or on the instruction-list menu.
    virtual void SetAreaFocus(int flag) = 0;
    // Bits the layout window adds when it raises the pendant.
    virtual void AddFlags(uint32_t flags) = 0;
};

// The windows of the active slot, which the layout window's focus, touch and dialogs look at.
class IGeneralAreaActiveSlot {
public:
    virtual ~IGeneralAreaActiveSlot() = default;
    // The active slot's content window, or none.
    virtual HWND GetActiveContentWnd() = 0;
    // What the active slot shows (1 a controller window).
    virtual int GetActiveContentKind() = 0;
    // The active slot's pop-up, or none.
    virtual HWND GetActivePopup() = 0;
    // Closes the active slot's pop-up (status kind 9 changed).
    virtual void CloseActivePopup() = 0;
    // The static control of the active window's character grid, or none.
    virtual HWND GetMatrixStatic() = 0;
    // The active slot frame's character cell height (its line pitch); 0 without an active frame.
    virtual int32_t GetActiveCellHeight() = 0;
};

// The controller's records for the area.
class IGeneralAreaRecords {
public:
    virtual ~IGeneralAreaRecords() = default;
    // The window commands and the update parameters; the draw command goes to StartAreaProgram and the
    // activation to SetActiveArea instead, whose results the layout window needs.
    virtual void GeneralAreaCommand(uint16_t code, const uint8_t* record) = 0;
    // The draw command: what the slot started (4 the external application).
    virtual int StartAreaProgram(const uint8_t* record) = 0;
    // The activation of a slot: non-zero when a slot became active.
    virtual int SetActiveArea(const uint8_t* record) = 0;
    // Data for the active slot's input.
    virtual void PassInputData(const uint8_t* record) = 0;
    // The state line over the active slot.
    virtual void ShowStateMessage(const uint8_t* record) = 0;
    // The button bar's buttons.
    virtual void SetButtonInfo(const uint8_t* record) = 0;
    // The ladder monitor's data for its slot.
    virtual void SendLadderMonitorData(const uint8_t* record) = 0;
};

// The store behind the slots: the controller's contents and the kind buffers they are drawn into.
class IGeneralAreaDataStore {
public:
    virtual ~IGeneralAreaDataStore() = default;
    // The kind buffers made for the fonts in force.
    virtual void CreateKindBuffers() = 0;
    // The data store made empty.
    virtual void InitDataStore() = 0;
    // The data store released (a link loss, a disconnection).
    virtual void FreeDataStore() = 0;
};

// The controller's input requests, carried out in the active slot.
class IGeneralAreaInput {
public:
    virtual ~IGeneralAreaInput() = default;
    // A request of the given type is set up for the slot it names.
    virtual void SetInputRequest(int inputType, const uint8_t* record, uint16_t code) = 0;
    // The set-up request starts.
    virtual void StartInput() = 0;
    // The controller's end of an input.
    virtual void OnInputEnd(const uint8_t* record, uint16_t code) = 0;
    // The active slot's input ended (mode 1 by the layout window), the button bar armed again; the slot's
    // answer.
    virtual int EndInput(int mode) = 0;
    // The type of the active input; 0 without one.
    virtual int GetActiveInputType() = 0;
    // The active input forgotten.
    virtual void ResetActiveInput() = 0;
    // The operation mode of the active slot's input (255 without an active slot).
    virtual int GetActiveOperationMode() = 0;
};

// The instruction-list menu over the area.
class IGeneralAreaInstructions {
public:
    virtual ~IGeneralAreaInstructions() = default;
    // The controller's instruction request (the menu, the job-stack list, the tag list).
    virtual void OnInstructionRequest(const uint8_t* record, uint16_t code) = 0;
    // The menu is up and takes the focus.
    virtual bool IsInstMenuActive() = 0;
    // The instruction-list menu's button and sub-button sizes, font size index and bold flag.
    virtual void PlaceInstMenu(int32_t buttonWidth, int32_t buttonHeight, int32_t subWidth, int32_t subHeight,
                               int32_t fontSize, int32_t fontBold) = 0;
};

// Touches relayed by the main dialog's input filter, and the button bar they may press.
class IGeneralAreaTouch {
public:
    virtual ~IGeneralAreaTouch() = default;
    // A touch went down on a window of the area.
    virtual void OnTouchDown(HWND window, int x, int y) = 0;
    // The touch came up over the slot it went down on.
    virtual void OnTouchUp(int x, int y, int flag) = 0;
    // The touch's input is dropped (a dialog or the controller took over).
    virtual void CancelTouchInput() = 0;
    // The touch's gesture is dropped.
    virtual void CancelTouchGesture() = 0;
    // The button bar takes touches (1) or not (0).
    virtual void SetButtonMode(int mode) = 0;
};

// The slots' fonts and the language.
class IGeneralAreaFonts {
public:
    virtual ~IGeneralAreaFonts() = default;
    // A slot's font from the pendant style: size class and bold flag.
    virtual void SetSlotFont(int slot, int size, int bold) = 0;
    // The active slot's font size class; 2 without an active slot.
    virtual int GetActiveFontSize() = 0;
    // The active slot's bold flag; 0 without an active slot.
    virtual int GetActiveFontBold() = 0;
    // Every slot back to size class 2, not bold, and the settings written.
    virtual void ResetFonts() = 0;
    // A language change: the face of the slots, the button bar, the instruction-list menu and the
    // dialogs; the stored lines are converted again with the new language's code page.
    virtual void OnLanguageChanged(const wchar_t* face) = 0;
};

// The display dialogs, run by the layout window inside its dialog frame: the slot fonts through a dialog
// the layout window registers, the division pattern through the area's own dialog. Each answers the
// dialog's result (1 OK).
class IGeneralAreaDialogs {
public:
    virtual ~IGeneralAreaDialogs() = default;
    // Runs the slot-font dialog.
    virtual int DoFontDialog(CMultiFontDlg& dialog) = 0;
    // Runs the division-pattern dialog.
    virtual int DoLayoutDialog() = 0;
    // The division-pattern dialog, for the layout window's registration.
    virtual CDialog* GetLayoutDlg() = 0;
};

// The programs hosted in the slots and what they are told of the controller.
class IGeneralAreaPrograms {
public:
    virtual ~IGeneralAreaPrograms() = default;
    // 1 while a slot hosts a program.
    virtual int HasHostedProgram() = 0;
    // The message area's entries passed to the hosted programs.
    virtual void SendMessagesToPrograms(int count, const uint8_t* entries) = 0;
    // The status packet's 16 given flags and values passed to the hosted programs.
    virtual void SendStatusToPrograms(const int32_t* given, const int32_t* values) = 0;
    // The controller's lamp word passed to the programs that show it.
    virtual void NotifyLampState(int32_t value) = 0;
    // The lamps changed: the programs told when lamp 3 did.
    virtual void OnLampChanged() = 0;
    // The status packet: the user level read again.
    virtual void NotifyUserLevel(int32_t level) = 0;
};
