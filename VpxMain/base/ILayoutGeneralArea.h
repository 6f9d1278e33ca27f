// The general area (area 3 of the layout window) as the layout window sees it. It lives here, below the
// layout library, because the general area's own library implements it and must not reach up.
// Records are LinkMailbox records (8192 bytes, data from offset 8); the area reads them within their
// bounds and does not keep the pointer.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

class CDialog;
class CMultiFontDlg;

// Area 3: the general-area manager.
class ILayoutGeneralArea {
public:
    virtual ~ILayoutGeneralArea() = default;
    virtual HWND GetWindow() = 0;
    virtual int EnterArea(uint16_t entryWord) = 0;
    virtual int LeaveArea(uint16_t entryWord) = 0;
    virtual int GetActiveKeyMask() = 0;
    virtual HWND GetActiveContentWnd() = 0;
    virtual int GetActiveContentKind() = 0;
    virtual HWND GetActivePopup() = 0;
    // The active slot's open input window, or none.
    virtual HWND GetOpenInputWindow() = 0;
    // The static control of the active window's character grid, or none.
    virtual HWND GetMatrixStatic() = 0;
    virtual int32_t GetAreaWidth() = 0;
    // The active slot frame's character cell height (its line pitch); 0 without an active frame.
    virtual int32_t GetActiveCellHeight() = 0;
    virtual void SetAreaGeometry(int left, int top, int width, int height) = 0;
    virtual void UpdateLayout() = 0;
    virtual void ShowManager() = 0;
    virtual void SetLayoutPattern(uint32_t pattern) = 0;
    virtual void SetSlotFont(int slot, int size, int bold) = 0;
    virtual void CreateKindBuffers() = 0;
    virtual void InitDataStore() = 0;
    virtual void FreeDataStore() = 0;
    // The window commands and the update parameters; the draw command goes to StartAreaProgram and the
    // activation to SetActiveArea instead, whose results the layout window needs.
    virtual void GeneralAreaCommand(uint16_t code, const uint8_t* record) = 0;
    virtual int StartAreaProgram(const uint8_t* record) = 0;
    virtual int SetActiveArea(const uint8_t* record) = 0;
    virtual void PassInputData(const uint8_t* record) = 0;
    virtual void ShowStateMessage(const uint8_t* record) = 0;
    virtual void SetButtonInfo(const uint8_t* record) = 0;
    virtual void SetButtonMode(int mode) = 0;
    virtual void SendLadderMonitorData(const uint8_t* record) = 0;
    virtual void SetInputRequest(int inputType, const uint8_t* record, uint16_t code) = 0;
    virtual void StartInput() = 0;
    virtual void OnInputEnd(const uint8_t* record, uint16_t code) = 0;
    virtual int EndInput(int mode) = 0;
    virtual int GetActiveInputType() = 0;
    virtual void ResetActiveInput() = 0;
    virtual int GetActiveOperationMode() = 0;
    virtual void OnInstructionRequest(const uint8_t* record, uint16_t code) = 0;
    virtual bool IsInstMenuActive() = 0;
    // 1 while the instruction-list menu is visible and lamp 3 is off.
    virtual int IsSelectMenuOpen() = 0;
    // The active slot's font size class (2 without an active slot) and bold flag (0 without one).
    virtual int GetActiveFontSize() = 0;
    virtual int GetActiveFontBold() = 0;
    // Every slot back to size class 2, not bold, and the settings written.
    virtual void ResetFonts() = 0;
    virtual void SetAreaFocus(int flag) = 0;
    virtual void AddFlags(uint32_t flags) = 0;
    virtual int HasHostedProgram() = 0;
    virtual void SendMessagesToPrograms(int count, const uint8_t* entries) = 0;
    virtual void SendStatusToPrograms(const int32_t* given, const int32_t* values) = 0;
    virtual void NotifyLampState(int32_t value) = 0;
    virtual void OnLampChanged() = 0;
    virtual void OnTouchDown(HWND window, int x, int y) = 0;
    virtual void OnTouchUp(int x, int y, int flag) = 0;
    virtual void CancelTouchInput() = 0;
    virtual void CancelTouchGesture() = 0;
    // The status packet: the user level read again, and a pop-up closed when status kind 9 changes.
    virtual void NotifyUserLevel(int32_t level) = 0;
    virtual void CloseActivePopup() = 0;
    // The instruction-list menu's button and sub-button sizes, font size index and bold flag.
    virtual void PlaceInstMenu(int32_t buttonWidth, int32_t buttonHeight, int32_t subWidth, int32_t subHeight,
                               int32_t fontSize, int32_t fontBold) = 0;
    // A language change: the face of the slots, the button bar, the instruction-list menu and the
    // dialogs; the stored lines are converted again with the new language's code page.
    virtual void OnLanguageChanged(const wchar_t* face) = 0;
    // The display dialogs, run by the layout window inside its dialog frame: the slot fonts through a
    // dialog the layout window registers, the division pattern through the area's own dialog. Each
    // answers the dialog's result (1 OK).
    virtual int DoFontDialog(CMultiFontDlg& dialog) = 0;
    virtual int DoLayoutDialog() = 0;
    virtual CDialog* GetLayoutDlg() = 0;
};
