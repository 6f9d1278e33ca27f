// What the layout window asks of the main dialog that owns it, one small interface per role: the
// state-flag word and the key modes, the start-up state, the reports to the launcher, the strip's
// reactions to link events, and the remote-operation server's hosting window. The main dialog plays
// every role; the layout window holds the first four as ILayoutOwner and the server's host on its own.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

// The main dialog's state-flag word and the key modes.
class IOwnerKeyState {
public:
    virtual ~IOwnerKeyState() = default;
    // Sets or clears bits of the state-flag word.
    virtual void SetStateFlag(uint32_t bits, bool on) = 0;
    // The state-flag word.
    virtual uint32_t GetStateFlags() const = 0;
    // Selects a key mode by its request number.
    virtual void SelectKeyMode(int request) = 0;
    // words: the two 32-bit key words of the mask to use.
    virtual void ResetKeyMode(const uint32_t* words) = 0;
    // An input begins (non-zero) or ends: the state word's input flag, the key mode and the key mask.
    virtual void SetInputActive(int value) = 0;
    // The wait cursor and the busy key mode while the screen is rebuilt; 0 ends it.
    virtual void SetBusy(int on) = 0;
    // Starts the emulated key pulse: 0, or -1 during an input.
    virtual int StartKeyPulse() = 0;
};

// The pendant's start-up, which the first controller records end.
class IOwnerStartUp {
public:
    virtual ~IOwnerStartUp() = default;
    // Non-zero until the start-up ended.
    virtual int IsStartingUp() const = 0;
    // The start-up ends.
    virtual void EndStartUp() = 0;
    // Non-zero while the pendant's ready request is still to be sent (after the main menu's unlock).
    virtual int IsReadyPending() const = 0;
    // 0 once it was sent; 1 again after a reconnection.
    virtual void SetReadyPending(int value) = 0;
    // Back to the state before the start-up (a disconnection).
    virtual void ResetState() = 0;
};

// Reports to the launcher (0 when delivered, -1 otherwise) and the end of the program.
class IOwnerLauncherReports {
public:
    virtual ~IOwnerLauncherReports() = default;
    // The main dialog's window handle to the launcher.
    virtual void SendParentOwnHandle() = 0;
    // Asks the launcher to end the pendant.
    virtual int RequestParentExit(int32_t request) = 0;
    // A data report of the given code.
    virtual int SendParentData(uint32_t code, uint32_t size, const void* data) = 0;
};

// Link events shown on the strip and the key sheet.
class IOwnerStripEvents {
public:
    virtual ~IOwnerStripEvents() = default;
    // The lamps changed.
    virtual void OnLamps() = 0;
    // The controller's status byte.
    virtual void OnStatusByte(uint8_t byte) = 0;
    // The key sheet's lamps.
    virtual void SetSheetLamps(uint32_t lampWord) = 0;
    // The shown key sheet drawn again.
    virtual void RepaintKeySheet() = 0;
    // The controller's permission of the robot-move switches.
    virtual void SetMovePermission(uint8_t permission) = 0;
    // The key sheet's language.
    virtual void SetKeySheetLanguage(int language) = 0;
    // The 3D commands for the 3D display link.
    virtual void Send3DData(uint16_t code, const uint8_t* record) = 0;
};

// The main dialog as the layout window holds it.
class ILayoutOwner : public IOwnerKeyState,
                     public IOwnerStartUp,
                     public IOwnerLauncherReports,
                     public IOwnerStripEvents {
public:
    // The main dialog's window: the owner of the layout window's dialogs, raised on PP_CMD_RAISE.
    virtual HWND GetOwnerWindow() const = 0;
};

// The remote-operation server's hosting window; a layout window without a host starts no server.
class IRemoteServerHost {
public:
    virtual ~IRemoteServerHost() = default;
    // Makes the hosting window and starts the server: 0, or -1 when it did not start.
    virtual int CreateRemoteServerWindow() = 0;
    // Stops the server and destroys its window.
    virtual void DestroyRemoteServerWindow() = 0;
    // 1 while a server runs.
    virtual int GetRemoteFlag() const = 0;
    // A setting changed (1 font, 2 language): the server is told.
    virtual void NotifyRemoteServer(int kind) = 0;
};
