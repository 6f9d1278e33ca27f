// The command channels: the controller's packets stored into the receive ring and echoed, the
// dispatcher taking their messages from it as they come, the pendant's messages queued in the send ring and
// sent one per packet, and the hand-over of screen records through the LinkMailbox.
#pragma once
#include "VpxMain/link/portable/LinkPackets.h"

#include <cstddef>
#include <cstdint>

// Appends a LinkMessage (length field and L bytes) to the send ring, from any thread but the dispatcher's.
// A message that does not fit the room left beside the one kept for the dispatcher's answers is dropped;
// the messages already queued stay.
void QueueLinkMessage(const uint8_t* message);
// Queues {L 2, code, sub-code 0}.
void QueueLinkCode(uint8_t code);
// Answers RECONNECT_DLG_CMD after the reconnection dialog.
void QueueReconnectAnswer();
// Hands a complete 8192-byte record to the layout window: nothing while the link is disconnecting;
// waits for a free mailbox slot, counting a lost link after 6000 tries (about 60 s).
void PostLinkCommand(const uint8_t* record);
// The layout window, for each WM_LINK_EVENT it takes from its queue (handled or drained): an event of
// a repeated order is posted again only once the last one alike was taken (CLinkEventGate).
void LinkEventTaken(uint32_t event, intptr_t value);
// The version text "********" and a terminating 0.
void GetNkbinVersion(char out[9]);

// For the link threads.
// Link start: both rings empty, dispatcher reset, no packet stored yet, counters 0.
void ResetCommandChannel(uint8_t pendantKind);
// Link thread 1, one received controller datagram: true when it is to be echoed (stored now, or a
// repetition of the last stored packet).
bool ReceiveControllerPacket(const uint8_t* datagram, size_t size);
// Link thread 2: dispatches the next message of the receive ring; false when there was none, or when
// it waits for the answers before it to go out (the send ring half full).
bool DispatchOneMessage();
// Link thread 2: builds the next pendant packet from the send ring; false when the ring is held by a
// writer or empty.
bool TakePendantPacket(uint8_t packet[kCommandPacketSize], uint16_t& sequence);
// Link thread 2: whether either ring holds a message; a wait until one does (or the timeout), and the
// wake-up that ends such a wait at once (the link's stop).
bool CommandWorkPending();
void WaitForCommandWork(uint32_t timeoutMs);
void WakeCommandThread();
// Set when a new controller packet was stored; link thread 2 watches it while it waits for an echo.
bool NewPacketArrived();
void ClearNewPacketFlag();
bool KeySendingOn();
uint8_t LinkLanguageCode();
