// What the file-transfer server needs of the network: a receive and a send socket towards the
// controller, made again after they fail, and a millisecond clock. The Win32 side implements it over
// Winsock; tests feed frames in memory.
#pragma once
#include <cstddef>
#include <cstdint>

class IFrameTransport {
public:
    virtual ~IFrameTransport() = default;
    // Makes the sockets that failed: 0, or the setup result (3 no socket, 1 option failed, 2 bind
    // failed).
    virtual int Prepare() = 0;
    // Waits up to `timeoutMs` (kWaitForever: without limit) for a datagram from the controller: its size,
    // 0 when none came or the wait was interrupted, -1 when the wait failed, -2 when the receive failed.
    // Datagrams from anyone else are dropped unread.
    static constexpr uint32_t kWaitForever = 0xFFFFFFFF;
    virtual int Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs) = 0;
    // From another thread (the server's stop): ends the wait of Receive now, and every later one at once.
    virtual void Interrupt() = 0;
    // Sends a datagram to the controller: 0, or -1 (the socket is made again before the next receive).
    virtual int Send(const uint8_t* data, size_t size) = 0;
    // Closes the receive socket after a wait inside a connection ran out; Prepare makes it again.
    virtual void CloseReceive() = 0;
    virtual uint64_t NowMs() = 0;
};
