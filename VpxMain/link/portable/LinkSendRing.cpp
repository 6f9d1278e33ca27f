/*
 * Refuses a message that would eat into the room reserved for an answer.
 */
#include "VpxMain/link/portable/LinkSendRing.h"

#include "VpxMain/link/portable/LinkMessage.h"

bool LinkSendRing::PutMessage(const uint8_t* message) {
    if (kLinkHeaderSize + ReadU16(message) + kAnswerRoom > ring.freeCount) return false;
    return ring.PutMessage(message);
}
