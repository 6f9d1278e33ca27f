// The sockets of the connection check: requests and results go from the pendant's port 10011 to the
// controller's port 10011, answers come to the pendant's port 10010. Only datagrams from the chosen
// controller's address count; anything else is received and dropped.
#pragma once
#include <winsock2.h>

#include "Vpx/portable/ConnectionCheck.h"

class CVpxConnectController : public IConnectTransport {
public:
    // A test's stand-in controller shares the host and takes another port: Wine binds a datagram
    // socket given an interface's address to every address of that interface.
    explicit CVpxConnectController(uint16_t controllerPort = kConnectPort)
        : m_controllerPort(controllerPort) {}
    CVpxConnectController(const CVpxConnectController&) = delete;
    CVpxConnectController& operator=(const CVpxConnectController&) = delete;
    ~CVpxConnectController() override { CloseSockets(); }

    // Closes both sockets and binds them anew to the own address; ERR_CONNECT_SOCKETS after 7 attempts
    // 500 ms apart. The controller's address is where every datagram goes and the only sender heard.
    LauncherError OpenSockets(const Ipv4Bytes& ownAddress, const Ipv4Bytes& controller);
    void CloseSockets();

    LauncherError ExchangeRequest(const ConnectRequest& request, ConnectReply* reply) override;
    LauncherError SendResult(uint8_t resultCode) override;

private:
    bool Send(const uint8_t* data, size_t size);
    // The reply socket reads without blocking: a read finds a datagram or nothing at once.
    bool ReadWithoutWaiting();
    // One datagram from the controller if one is waiting; size 0 when none was. Datagrams of anyone else
    // that are waiting before it are dropped.
    size_t ReceiveFromController(uint8_t* buffer);
    void SendThrice(const ShortPacket& packet);

    SOCKET m_send = INVALID_SOCKET;
    SOCKET m_receive = INVALID_SOCKET;
    sockaddr_in m_controller{};
    uint16_t m_controllerPort;
};
