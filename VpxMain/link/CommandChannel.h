// The command channels: the controller's packets stored into the receive ring and echoed, the
// dispatcher taking their messages from it as they come, the pendant's messages queued in the send ring and
// sent one per packet, and the hand-over of screen records through the LinkMailbox. Plain functions over
// the program's link (ControllerLink.h), whose command channels are CControllerLink's.
#pragma once
#include <cstdint>

// Appends a LinkMessage (length field and L bytes) to the send ring, from any thread but the dispatcher's.
// A message that does not fit the room left beside the one kept for the dispatcher's answers is dropped;
// the messages already queued stay.
void QueueLinkMessage(const uint8_t* message);
// Queues {L 2, code, sub-code 0}.
void QueueLinkCode(uint8_t code);
// Hands a complete 8192-byte record to the layout window: nothing while the link is disconnecting;
// waits for a free mailbox slot, counting a lost link after 6000 tries (about 60 s).
void PostLinkCommand(const uint8_t* record);
// The version text "********" and a terminating 0.
void GetNkbinVersion(char out[9]);

// The language the controller named (LANGUAGE_CMD); 0 with no link.
uint8_t LinkLanguageCode();
