// The program's controller link (CControllerLink) as plain functions: the program registers the link it
// made, and these call it, for what is one per program (the link's start and stop, its addresses and
// start-up values, which the application object, the main dialog and the hosted programs ask for) and for
// the tests that fill the program's mailbox. The windows that press keys, read lamps or steer the
// connection are handed the link's narrow views instead (LinkRoles.h). With no link registered (a test of
// a window alone) these do nothing and read as a link that never started: the default addresses.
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
void SetModeKeyStart(uint8_t position);
uint8_t GetModeKeyStart();

// What the link queued for a WM_LINK_COMMAND or WM_LINK_EVENT, by the token in its lparam, once; null for
// a token that is not the link's (another program posted the message) or was taken before.
std::unique_ptr<PostedLinkCommand> TakePostedLinkCommand(LPARAM token);
std::unique_ptr<PostedLinkEvent> TakePostedLinkEvent(LPARAM token);

// The mailbox of controller records (LinkMailbox). The layout window reads and frees its records through
// the link's inbox (LinkRoles.h: ILinkInbox); these serve the tests and benchmarks that fill and watch it.
// StoreLinkCommand stores a record and registers its slot as the link does: the token a WM_LINK_COMMAND
// then carries, or 0 when every slot is busy.
uintptr_t StoreLinkCommand(const uint8_t* record);
void ClearLinkMailbox();
int CountBusyLinkMailbox();

// An address text of at most 15 characters, widened.
void WidenLinkAddress(const char* text, wchar_t out[16]);
// Microseconds of a monotonic clock, the link's time base.
uint64_t LinkClockUs();
