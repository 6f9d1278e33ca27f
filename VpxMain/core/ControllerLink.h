// The controller link: key and lamp channel, command channels and link threads.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

// 1 on success, 0 when Winsock cannot be started.
int StartControllerLink(HWND layoutWindow, uint8_t pendantKind, HWND launcherWindow);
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
