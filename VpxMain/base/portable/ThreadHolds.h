// When the calling thread last waited in a blocking exchange, taking none of the messages other threads send
// it. A program that sent it one meanwhile waited on us, so that for a while after such a hold Windows'
// verdict that the program does not respond may be our own doing (the hosted programs' answer state says
// how long). A request to the controller holds its thread so (it waits on sockets only); a modal run inside
// a program's own send holds that program so. Apart from this, "held back" names the sends the pendant keeps
// from a program that does not respond.
#pragma once
#include <cstdint>

// Marks the calling thread held for its lifetime (nested holds count as one).
class ThreadHold {
public:
    ThreadHold();
    ~ThreadHold();
    ThreadHold(const ThreadHold&) = delete;
    ThreadHold& operator=(const ThreadHold&) = delete;
};

// The steady clock in milliseconds, the time base of the holds.
uint64_t HoldClockMs();
// Whether a hold is running on the calling thread.
bool ThreadHeldNow();
// When the last hold of the calling thread ended (HoldClockMs), 0 when it never was held.
uint64_t ThreadHoldEndedMs();
// A hold found after the fact, ending now: a message was found waiting for the calling thread.
void NoteThreadHeld();
