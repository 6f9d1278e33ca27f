// The narrow views of the controller link that the windows are handed: the program makes one link
// (CControllerLink, its application object) and hands the windows its views (a window that uses one role
// is given that one), so that a test of a window fakes the roles it reads.
#pragma once
#include <cstdint>

// The pendant's keys as the main dialog and the windows that press or read them see them.
class ILinkKeys {
public:
    virtual ~ILinkKeys() = default;
    // 0 releases (and releases every key the key sheet latched), 0x8000 presses, 0x8100 latches, 0x8200
    // toggles. Codes outside the key table are ignored.
    virtual void SetPendantKeyEntry(uint32_t code, uint16_t value) = 0;
    // The key's entry as last set.
    virtual uint16_t GetPendantKeyEntry(uint32_t code) const = 0;
    // As GetKeyState: negative (0x8000) while the key's entry is set or Windows reports it down, else 0.
    // VK_SHIFT counts either emulated Shift key.
    virtual int16_t GetPendantKeyState(uint32_t code) const = 0;
    // The same with the thread's keyboard read once by the caller (GetKeyboardState): a picture of many
    // keys asks Windows once, not once for each key.
    virtual int16_t GetPendantKeyState(uint32_t code, const uint8_t keyboard[256]) const = 0;
    // A key message of the PC keyboard reached the pendant: the link reads the keyboard at once.
    virtual void NotePcKeyboardInput() = 0;
    // The last read of the PC keyboard found a key down: the link then reads it every key slot, so that a
    // release whose message went to another program is seen.
    virtual bool PcKeysHeld() const = 0;
    // Mask index 0-10 and the hosted flag; 0, or 0xFFFF for an index above 10.
    virtual int SelectKeyMask(uint32_t index, int hosted) = 0;
    // A key mask of 8 bytes in place of the selected one.
    virtual int SetKeyMaskBytes(const uint8_t mask[8]) = 0;
    // Set, the key is held in the key packet while the hosted-program mask is selected; a press is read
    // by the link at least once, however soon the release follows.
    virtual void SetHostedPassThroughKey(int flag) = 0;
    // The hosted program's Tab guard key.
    virtual void SetHostedTabGuardKey(int flag) = 0;
    // Escape through the override, whatever the key mask.
    virtual void EnableEscapeOverride(int flag) = 0;
    // A press of the key for the given time, held and released by the link thread on its own clock (whole
    // key slots of 20 ms), so that the press has that length on the wire and the caller does not wait.
    virtual void PulsePendantKey(uint32_t code, uint32_t milliseconds) = 0;
    // Escape on the key link through the override for the given time.
    virtual void PulseEscapeOverride(uint32_t milliseconds) = 0;
    // Right Shift for 10 key slots, Tab with it in the last 5.
    virtual void StartEmulatedKeyPulse() = 0;
    // The remote-operation server's key bitmap, and whether the key packet carries it.
    virtual void SetRemoteKeyBitmap(const uint8_t bitmap[8]) = 0;
    virtual void EnableRemoteKeyBitmap(uint32_t flag) = 0;
};

// The mode switch as the alert that asks for REMOTE and the main dialog's strip see it.
class ILinkModeSwitch {
public:
    virtual ~ILinkModeSwitch() = default;
    // The position the mode keys give the switch.
    virtual uint8_t GetModeSwitchPosition() = 0;
    // Holds the switch at the position given in the key packet, whatever the mode keys say.
    virtual int SetModeSwitchMask(uint8_t value) = 0;
    // Lets the mode keys give the position again.
    virtual void ClearModeSwitchMask() = 0;
};

// The controller's lamps as the windows that show or obey them read them.
class ILinkLamps {
public:
    virtual ~ILinkLamps() = default;
    // 1 when bit (number modulo 32) of the steady lamp word is set.
    virtual int IsLampOn(int number) const = 0;
    // The steady lamp word.
    virtual uint32_t GetLampWord() const = 0;
};

// The screen-state bytes of the key packet that tell the controller how the screen is laid out.
class ILinkStatus {
public:
    virtual ~ILinkStatus() = default;
    // The general area's layout pattern.
    virtual void SetAreaLayoutStatus(uint8_t value) = 0;
    // The font size code and boldness of a general area slot (0-4).
    virtual void SetAreaFontStatus(uint8_t code, int bold, int slot) = 0;
    // The main menu's size.
    virtual void SetMainMenuSizeStatus(uint8_t value) = 0;
    // The pull-down bar's size.
    virtual void SetPulldownSizeStatus(uint8_t value) = 0;
    // Whether the main menu is shown.
    virtual void SetMainMenuShownStatus(uint8_t value) = 0;
    // The instruction list's size.
    virtual void SetInstListSizeStatus(uint8_t value) = 0;
};

// The connection as the main dialog and the layout window steer it.
class ILinkControl {
public:
    virtual ~ILinkControl() = default;
    // The pendant's link request byte of the key packet: 0 nothing, 5 asks to be disconnected, 2 declines
    // to give way to a remote pendant. Clears the question mark.
    virtual void SetLinkRequest(uint8_t request) = 0;
    // Waits, at most the time given, until a key packet carrying the link request set last went out;
    // false at once when the link does not run.
    virtual bool WaitForLinkRequestSent(uint32_t timeoutMs) = 0;
    // Waits, at most the time given, until a key packet read after the call went out; false at once when
    // the link does not run.
    virtual bool WaitForNextKeyPacket(uint32_t timeoutMs) = 0;
    // Sets the disconnecting flag; with the cause flag and no cause yet the cause becomes 1 (a request
    // failed).
    virtual void SetDisconnecting(int value, int causeFlag) = 0;
    // While not 0 the key and lamp slots are skipped and nothing is sent on the command channel.
    virtual void SetLinkPaused(uint8_t paused) = 0;
    // 0 once the controller first unlocked the main menu: until then missing echoes count as a lost link
    // even while the watchdog is not armed.
    virtual void SetStartupEchoCheck(int32_t on) = 0;
    // The reconnections so far.
    virtual void SetReconnectCount(int32_t count) = 0;
    virtual int32_t GetReconnectCount() const = 0;
    // Values of the layout window's start-up reads, kept without being used.
    virtual void SetLinkOption(int32_t value) = 0;
    virtual void SetLinkOption2(int32_t value) = 0;
    // Answers RECONNECT_DLG_CMD after the reconnection dialog.
    virtual void QueueReconnectAnswer() = 0;
};

// What the layout window takes from the link: the controller records (WM_LINK_COMMAND carries the token
// of their slot) and the events it posted.
class ILinkInbox {
public:
    virtual ~ILinkInbox() = default;
    // The record in the slot, or null for a slot that holds none.
    virtual const uint8_t* GetLinkMailbox(int slot) = 0;
    // Gives the slot back.
    virtual void FreeLinkMailbox(int slot) = 0;
    // For each WM_LINK_EVENT taken from the queue (handled or drained): the value to act on. An order's
    // event (the language, the watchdog) waits in the queue once per kind and brings the latest value the
    // controller ordered; other events bring the value posted.
    virtual intptr_t TakeLinkEvent(uint32_t event, intptr_t posted) = 0;
};

// The link's addresses as the programs it starts are told them.
class ILinkAddresses {
public:
    virtual ~ILinkAddresses() = default;
    // The controller's address, or the default text when none was set, widened.
    virtual void GetControllerAddress(wchar_t out[16]) const = 0;
    // The pendant's address, or the default text when none was set, widened.
    virtual void GetPendantAddress(wchar_t out[16]) const = 0;
    // The pendant address text as stored (empty when none was set).
    virtual void GetPendantAddressText(char out[16]) const = 0;
};

// The views of one link, as the main dialog, the layout window and the general area take them.
struct LinkViews {
    ILinkKeys& keys;
    ILinkLamps& lamps;
    ILinkStatus& status;
    ILinkModeSwitch& modeSwitch;
    ILinkControl& control;
    ILinkInbox& inbox;
    ILinkAddresses& addresses;
};
