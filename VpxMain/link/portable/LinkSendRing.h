// The send ring: the pendant's messages on their way to the controller, one per pendant packet. Two
// kinds of writers share it: the dispatcher, whose answers must never be dropped (the controller saw its
// order echoed and will not send it again), and the other threads (the screen's messages).
//
// So the ring always keeps room for one answer, and link thread 2 takes the controller's next message
// from the receive ring only while the ring is less than half full (MayTakeOrder). When answers cannot go
// out as fast as orders come in, the orders wait in the receive ring; once it is full the controller's
// packets are neither stored nor echoed, and the controller sends them again. The other half stays free
// for the screen's messages, which never wait for the link: one that finds no room is dropped.
#pragma once
#include "VpxMain/link/portable/CLinkDispatcher.h"
#include "VpxMain/link/portable/LinkRing.h"

#include <cstddef>
#include <cstdint>

struct LinkSendRing {
    // Kept free for the answer of the message being dispatched.
    static constexpr size_t kAnswerRoom = kLargestLinkAnswer;
    // Orders are taken only while answers and messages fill less than this.
    static constexpr size_t kOrderLimit = LinkRing::kSize / 2;

    LinkRing ring;

    // Whether link thread 2 may take the next controller message while the ring holds `used` bytes.
    // Only link thread 2 both takes orders and empties the ring, so the answer's room stays free until
    // the answer is queued, whatever other writers add meanwhile.
    static bool MayTakeOrder(size_t used) { return used + kAnswerRoom <= kOrderLimit; }

    // The dispatcher's answer: it may use the room kept for it. False (dropped) only when it was
    // dispatched against MayTakeOrder or is longer than any answer.
    bool PutAnswer(const uint8_t* message) { return ring.PutMessage(message); }
    // Any other writer's message: never into the room kept for an answer. False when it was dropped.
    bool PutMessage(const uint8_t* message);
};
