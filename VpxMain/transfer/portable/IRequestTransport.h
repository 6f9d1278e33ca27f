// What the request channel needs of the network: four UDP sockets towards the controller, waits and
// the failure report to the screen. The Win32 side implements it over Winsock; tests use a script.
#pragma once
#include <cstddef>
#include <cstdint>

enum class RequestSocket {
    Request, // sends requests to the controller's port 10025
    Reply,   // receives acknowledgements and replies on port 10024
    Ack,     // sends the pendant's acknowledgements of replies to the controller's port 10027
    Image,   // ladder image requests and their replies, on a port the system chooses
};

class IRequestTransport {
public:
    virtual ~IRequestTransport() = default;
    // Opens the socket when it is closed: 0, or -1 when it cannot be created, configured or bound.
    virtual int Open(RequestSocket socket) = 0;
    virtual bool IsOpen(RequestSocket socket) const = 0;
    virtual void Close(RequestSocket socket) = 0;
    // Sends one datagram to the controller's port of the socket: 0, or -1 on failure.
    virtual int Send(RequestSocket socket, const uint8_t* data, size_t size) = 0;
    // Waits up to `timeoutMs` for one datagram (0: takes one already there): its size (capacity + 1 when
    // it was longer than `capacity`, with `capacity` bytes stored), 0 when none came, -1 when the wait or
    // the receive failed. `from` is the sender's IPv4 address, most significant byte first.
    virtual int Receive(RequestSocket socket, uint8_t* buffer, size_t capacity, uint32_t timeoutMs,
                        uint32_t& from) = 0;
    virtual void Pause(uint32_t ms) = 0;
    // A clock that only goes forward, in milliseconds: each exchange's deadline is read on it.
    virtual uint64_t NowMs() = 0;
    // Tells the screen, before the request returns, that a request got no answer.
    virtual void ReportRequestFailed() = 0;
};
