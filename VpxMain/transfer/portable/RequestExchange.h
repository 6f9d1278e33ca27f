// The request channel's exchanges: a request, its acknowledgement, the reply and the pendant's
// acknowledgement of the reply, with the channel's tries and waits. Runs on the caller's thread over the
// transport that StartRequestChannel attaches.
#pragma once
#include "VpxMain/transfer/portable/IRequestTransport.h"

#include <cstdint>

// What a caller passes to SendRequest: the payload, and the reply buffer whose length becomes the length
// of the reply's payload on return.
struct RequestParams {
    const void* payload = nullptr;
    uint16_t length = 0;
    void* reply = nullptr;
    uint16_t replyLength = 0;
};

// Attaches the transport (the channel's start). `controllerAddress` is the only sender whose
// acknowledgements and replies are taken (most significant byte first). Bounded: at most 10 sends or
// empty waits per exchange, and a failure reported to the screen; otherwise (the retry mode) at most 120,
// and the request fails without a report.
void AttachRequestTransport(IRequestTransport* transport, uint32_t controllerAddress, bool bounded);
// Detaches it (the channel's stop): requests still waiting end with -1, and later ones fail at once.
void DetachRequestTransport();

// While set in bounded mode, requests answer -1 at once and nothing is sent.
int SetRequestLinkDown(int flag);
int IsRequestLinkDown();

// One request with up to three exchanges. The reply's status (its first 32-bit word), 0 without a reply,
// or -1 on failure. Calls from several threads are served one after the other.
int SendRequest(uint16_t code, uint16_t subCode, uint8_t replyWanted, RequestParams* params);
// One exchange with a reply of {u32 status, replyLength bytes}. The status, -2 when the controller did
// not answer, -1 on any other failure.
int SendRequestOnce(uint16_t code, uint16_t subCode, RequestParams* params);

// The sequence number of the last request built (tests and diagnostics); SetRequestSequence sets it.
uint16_t LastRequestSequence();
void SetRequestSequence(uint16_t sequence);
