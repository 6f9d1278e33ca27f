// One UDP socket of the controller link: bound to its port on the pendant address with our port option
// (shared/PortOption.h) and 1024-byte buffers. Only datagrams whose source is the controller's address are
// taken; anything else counts as nothing received.
#pragma once
#include <winsock2.h>

#include <cstddef>
#include <cstdint>

class CLinkSocket {
public:
    CLinkSocket() = default;
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;
    ~CLinkSocket() { Close(); }

    // Binds `port` on `pendant` (network byte order), or on every interface when `pendant` is not an
    // address of this machine.
    bool Open(uint16_t port, uint32_t pendant);
    void Close();
    bool IsOpen() const { return m_socket != INVALID_SOCKET; }

    enum Result { kError = -1, kNothing = 0, kReceived = 1, kDropped = 2 };
    // Waits up to timeoutMs for a datagram from `sender` (network byte order); 0 takes what is there
    // without waiting. The buffer is cleared first, so that nothing of an earlier datagram stays behind.
    // A datagram from anyone else, or too long for the buffer, is dropped (kDropped: more may wait).
    Result Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs, uint32_t sender, size_t& size);
    bool SendTo(const sockaddr_in& to, const uint8_t* data, size_t size);
    // Sets `ready` whenever a datagram can be received (again after each receive), so that a thread
    // can sleep on the socket together with other events. Undone when the socket closes.
    bool SignalOnReceive(HANDLE ready);

private:
    SOCKET m_socket = INVALID_SOCKET;
};
