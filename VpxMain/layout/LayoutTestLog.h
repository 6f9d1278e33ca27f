// Lines of the link's test log (LinkTestLog.h) about what reaches the layout window: each controller
// command with its record, each link event. Written only while the test scenarios ask for the log.
#pragma once
#include "classlib/AfxWin.h"

#include <cstdint>

// "command code=0x.. slot=.. length=.. part=p/n data=<hex up to the last non-zero byte>", or "missing".
void LogLinkCommand(uint32_t code, int slot, const uint8_t* record);
// "event N value=0x..", with the text of LINK_EVENT_TEXT and the lamp word of LINK_EVENT_LAMPS.
void LogLinkEvent(uint32_t event, LPARAM value, const wchar_t* text);
