// The discovery of the controllers on the chosen network: the request goes five times to the directed
// broadcast of the own address (port 10017) while a receiver thread collects the answers on port 10016,
// lists each controller once and acknowledges every answer to the controller's port 10017.
#pragma once
#include <winsock2.h>

#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/portable/LauncherError.h"

#include <atomic>
#include <cstdint>

class CVpxDoc;

enum : uint8_t { SENDER_IDLE = 0, SENDER_SENDING = 1, SENDER_SENT = 2, SENDER_FAILED = 255 };

class CVpxSelectController {
public:
    CVpxSelectController() = default;
    CVpxSelectController(const CVpxSelectController&) = delete;
    CVpxSelectController& operator=(const CVpxSelectController&) = delete;
    ~CVpxSelectController() { CloseSockets(); }

    // Fills the document's controller list with the controllers that answered; ERR_NO_CONTROLLER when
    // none did. Returns once the receiver thread has ended, dispatching the thread's messages meanwhile
    // (the operator's input is dropped).
    LauncherError Run(CVpxDoc& doc);
    // The send socket and the two bound to the own address; ERR_DISCOVERY_SOCKETS after 31 attempts
    // 500 ms apart.
    LauncherError OpenSockets(const Ipv4Bytes& ownAddress);
    void CloseSockets();

private:
    LauncherError SendDiscovery(const CVpxDoc& doc, const Ipv4Bytes& ownAddress);

    SOCKET m_send = INVALID_SOCKET;
    SOCKET m_ack = INVALID_SOCKET;
    SOCKET m_reply = INVALID_SOCKET;
    std::atomic<uint8_t> m_senderState{SENDER_IDLE};
};
