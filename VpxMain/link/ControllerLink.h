// The program's controller link (CControllerLink) as plain functions: the program registers the link it
// made, and these call it, so that the many windows that press keys, read lamps or ask the link for its
// addresses need not be handed the object. With no link registered (a test of a window alone) they do
// nothing and read as a link that never started: no keys, no lamps, the default addresses.
#pragma once
#include "VpxMain/base/portable/LinkEvents.h"
#include "classlib/AfxWin.h"

#include <cstdint>
#include <memory>

class CControllerLink;

// The program's link, made and registered by its owner (the application object), which unregisters it
// with null before it ends; null while none is registered.
void SetProgramLink(CControllerLink* link);
CControllerLink* ProgramLink();

// 1 on success, 0 when Winsock cannot be started. The link's window messages go to the layout window,
// which frees what they carry.
int StartControllerLink(HWND layoutWindow, uint8_t pendantKind, HWND launcherWindow);
// 1. Ends the link threads (waiting briefly for each) and closes the sockets.
int StopControllerLink();

// Addresses as text of at most 15 characters in 16-byte fields; empty means the default
// ("10.0.0.2" for the controller, "10.0.0.4" for the pendant).
void SetControllerAddress(const char address[16]);
void SetPendantAddress(const char address[16]);
// The address, or the default text when none was set.
void GetControllerAddress(wchar_t out[16]);
void GetPendantAddress(wchar_t out[16]);
// The pendant address text as stored (empty when none was set).
void GetPendantAddressText(char out[16]);
void SetRequestRetryMode(uint8_t mode);
void SetModeKeyStart(uint8_t position);
uint8_t GetModeKeyStart();

// The pendant's link request byte of the key packet: 0 nothing, 5 asks to be disconnected, 2 declines
// to give way to a remote pendant. Clears the question mark.
void SetLinkRequest(uint8_t request);
// Waits, at most the time given, until a key packet carrying the link request set last went out; false at
// once when the link does not run.
bool WaitForLinkRequestSent(uint32_t timeoutMs);
// Waits, at most the time given, until a key packet read after the call went out; false at once when the
// link does not run.
bool WaitForNextKeyPacket(uint32_t timeoutMs);
uint8_t GetLinkRequest();
// Sets the disconnecting flag; with the cause flag and no cause yet the cause becomes 1 (a request
// failed).
void SetDisconnecting(int value, int causeFlag);
int IsDisconnecting();
// While not 0 the key and lamp slots are skipped and nothing is sent on the command channel.
void SetLinkPaused(uint8_t paused);
// 0 once the controller first unlocked the main menu: until then missing echoes count as a lost link
// even while the watchdog is not armed.
void SetStartupEchoCheck(int32_t on);
void SetReconnectCount(int32_t count);
int32_t GetReconnectCount();
// Values of the layout window's start-up reads, kept without being used.
void SetLinkOption(int32_t value);
void SetLinkOption2(int32_t value);

// The text whose token LINK_EVENT_TEXT carries, once; null for a token that is not the link's.
std::unique_ptr<LinkEventText> TakeLinkEventText(LPARAM value);
// Frees the text of a LINK_EVENT_TEXT that will not be handled (a drained queue).
void FreeLinkEventText(LPARAM value);

// The mailbox of controller records (LinkMailbox): WM_LINK_COMMAND carries the slot.
int StoreLinkMailbox(const uint8_t* record);
const uint8_t* GetLinkMailbox(int slot);
void FreeLinkMailbox(int slot);
void ClearLinkMailbox();
int CountBusyLinkMailbox();

// An address text of at most 15 characters, widened.
void WidenLinkAddress(const char* text, wchar_t out[16]);
// Microseconds of a monotonic clock, the link's time base.
uint64_t LinkClockUs();
