// The pendant's keys as the rest of the program sees them: the key matrix that the key sheet, the
// switch strip and the remote-operation handling set, the key masks the screen selects, and the
// screen-state bytes of the key packet. Plain functions over the program's link (ControllerLink.h), whose
// key state is CControllerLink's; with none registered, keys read as not initialised.
#pragma once
#include "VpxMain/link/portable/CKeyState.h"
#include "classlib/AfxWin.h"

#include <cstdint>

// 1; marks the key state initialised and clears the matrix (the link's start).
int ResetKeyState();
// 1; marks it not initialised (the link's stop).
int EndKeyState();

// 0 releases (and releases every key the key sheet latched), 0x8000 presses, 0x8100 latches, 0x8200
// toggles. Codes outside the key table are ignored.
void SetPendantKeyEntry(uint32_t code, uint16_t value);
uint16_t GetPendantKeyEntry(uint32_t code);
// A key message of the PC keyboard reached the pendant: the link reads the keyboard at once.
void NotePcKeyboardInput();
// The last read of the PC keyboard found a key down: the link then reads it every key slot, so that a
// release whose message went to another program is seen.
bool PcKeysHeld();
// As GetKeyState: negative (0x8000) while the key's entry is set or Windows reports it down, else 0.
// VK_SHIFT counts either emulated Shift key.
int16_t GetPendantKeyState(uint32_t code);
// The same with the thread's keyboard read once by the caller (GetKeyboardState): a picture of many keys
// asks Windows once, not once for each key.
int16_t GetPendantKeyState(uint32_t code, const uint8_t keyboard[256]);

// The 8 key bytes under the active mask, with the PC keyboard's keys while the pendant is in front; a
// change of the raw keys posts LINK_EVENT_PC_KEYS. 1, or 0 when not initialised.

void BuildKeyMasks();
// Mask index 0-10 and the hosted flag; 0, or 0xFFFF for an index above 10.
int SelectKeyMask(uint32_t index, int hosted);
int SetKeyMaskBytes(const uint8_t mask[8]);

void SetRemoteKeyBitmap(const uint8_t bitmap[8]);
void EnableRemoteKeyBitmap(uint32_t flag);
// Set, the key is held in the key packet while the hosted-program mask is selected; a press is read by
// the link at least once, however soon the release follows.
void SetHostedPassThroughKey(int flag);
void SetHostedTabGuardKey(int flag);
void EnableEscapeOverride(int flag);
int SetEscapeOverrideKey(int flag);
// A press of the key for the given time, held and released by the link thread on its own clock (whole
// key slots of 20 ms), so that the press has that length on the wire and the caller does not wait.
void PulsePendantKey(uint32_t code, uint32_t milliseconds);
// Escape on the key link through the override, whatever the key mask, for the given time.
void PulseEscapeOverride(uint32_t milliseconds);

int SetModeSwitchMask(uint8_t value);
void ClearModeSwitchMask();
uint8_t GetModeSwitchPosition();
// Right Shift for 10 key slots, Tab with it in the last 5.
void StartEmulatedKeyPulse();

// The program's key state (a link must be registered).
CKeyState& PendantKeyState();
