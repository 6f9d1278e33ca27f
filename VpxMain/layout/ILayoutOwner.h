// What the layout window asks of the main dialog that owns it: the state-flag word and the key modes,
// the start-up state, the reports to the launcher and the strip's reactions to link events.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

class ILayoutOwner {
public:
    virtual ~ILayoutOwner() = default;

    virtual HWND GetOwnerWindow() const = 0;

    // State flags and key modes.
    virtual void SetStateFlag(uint32_t bits, bool on) = 0;
    virtual uint32_t GetStateFlags() const = 0;
    virtual void SelectKeyMode(int request) = 0;
    // words: the two 32-bit key words of the mask to use.
    virtual void ResetKeyMode(const uint32_t* words) = 0;
    virtual void SetInputActive(int value) = 0;
    // The wait cursor and the busy key mode while the screen is rebuilt; 0 ends it.
    virtual void SetBusy(int on) = 0;
    virtual int StartKeyPulse() = 0;

    // Start-up.
    virtual int IsStartingUp() const = 0;
    virtual void EndStartUp() = 0;
    virtual int IsReadyPending() const = 0;
    virtual void SetReadyPending(int value) = 0;
    virtual void ResetState() = 0;

    // Reports to the launcher: 0 when delivered, -1 otherwise.
    virtual void SendParentOwnHandle() = 0;
    virtual int RequestParentExit(int32_t request) = 0;
    virtual int SendParentData(uint32_t code, uint32_t size, const void* data) = 0;
    // A program error ends the program (an off-screen buffer could not be made).
    virtual void ExitProgram() = 0;

    // Link events shown on the strip and the key sheet.
    virtual void OnLamps() = 0;
    virtual void OnStatusByte(uint8_t byte) = 0;
    virtual void SetSheetLamps(uint32_t lampWord) = 0;
    virtual void RepaintKeySheet() = 0;
    virtual void SetMovePermission(uint8_t permission) = 0;
    virtual void SetKeySheetLanguage(int language) = 0;
    // The 3D commands for the 3D display link.
    virtual void Send3DData(uint16_t code, const uint8_t* record) = 0;

    // The remote-operation server's hosting window; an owner without one starts nothing.
    virtual int CreateRemoteServerWindow() { return -1; }
    virtual void DestroyRemoteServerWindow() {}
    virtual HWND GetRemoteServerWnd() const { return nullptr; }
    virtual int GetRemoteFlag() const { return 0; }
    virtual void NotifyRemoteServer(int /*kind*/) {}
};
