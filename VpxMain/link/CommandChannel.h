// The command channels: the controller's packets stored into the receive ring and echoed, the
// dispatcher taking their messages from it as they come, the pendant's messages queued in the send ring and
// sent one per packet, and the hand-over of screen records through the LinkMailbox. Plain functions over
// the program's link (ControllerLink.h), whose command channels are CControllerLink's.
#pragma once
#include <cstdint>

// The version text "********" and a terminating 0.
void GetNkbinVersion(char out[9]);

// The language the controller named (LANGUAGE_CMD); 0 with no link.
uint8_t LinkLanguageCode();
