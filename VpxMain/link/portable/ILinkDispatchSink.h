// What the command dispatcher asks of the link around it: the send ring, the screen, the events, the
// key sending, the watchdog, the request channel, the bell and the storage media.
#pragma once
#include <cstdint>

class ILinkDispatchSink {
public:
    virtual ~ILinkDispatchSink() = default;

    // Appends one LinkMessage (length field and L bytes) to the send ring.
    virtual void QueueAnswer(const uint8_t* message) = 0;
    // Hands a complete 8192-byte record to the screen (PostLinkCommand).
    virtual void ForwardRecord(const uint8_t* record) = 0;
    virtual void PostEvent(uint32_t event, intptr_t value) = 0;

    virtual void SetKeySending(bool on) = 0;
    virtual void StartWatchdog(uint16_t milliseconds) = 0;
    virtual void StopWatchdog() = 0;
    virtual void SetReconnectCount(int32_t count) = 0;
    virtual void SetRequestLinkDown(int flag) = 0;
    virtual void SetLanguageCode(uint8_t code) = 0;
    virtual void PlayBellPattern(uint8_t pattern) = 0;
    // Free bytes available to the caller on "\Storage Card" (MEDIA_CF_FREE_CMD) or "\USB Memory"
    // (MEDIA_USB_FREE_CMD); 0 when the question fails.
    virtual uint64_t MediaFreeBytes(uint8_t code) = 0;
};
