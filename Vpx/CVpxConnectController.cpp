#include "Vpx/CVpxConnectController.h"

#include "Vpx/LauncherSockets.h"
#include "Vpx/LauncherWait.h"

#include <windows.h>

#include <chrono>
#include <cstring>

namespace {
constexpr int kBindAttempts = 7;
constexpr DWORD kBindPauseMs = 500;
constexpr int kTries = 20;
constexpr DWORD kTryPauseMs = 50;
constexpr DWORD kAckPauseMs = 20;
} // namespace

LauncherError CVpxConnectController::OpenSockets(const Ipv4Bytes& ownAddress, const Ipv4Bytes& controller) {
    CloseSockets();
    m_controller = AddressOf(controller, m_controllerPort);
    bool sendBound = false, receiveBound = false;
    for (int attempt = 0; attempt < kBindAttempts; ++attempt) {
        if (attempt > 0) WaitDroppingInput(nullptr, kBindPauseMs);
        if (m_send == INVALID_SOCKET) m_send = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (m_receive == INVALID_SOCKET) m_receive = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (!sendBound && m_send != INVALID_SOCKET)
            sendBound = BindTo(m_send, AddressOf(ownAddress, kConnectPort));
        if (!receiveBound && m_receive != INVALID_SOCKET)
            receiveBound =
                BindTo(m_receive, AddressOf(ownAddress, kConnectReplyPort)) && ReadWithoutWaiting();
        if (sendBound && receiveBound) return 0;
    }
    CloseSockets();
    return ERR_CONNECT_SOCKETS;
}

void CVpxConnectController::CloseSockets() {
    CloseSocket(m_send);
    CloseSocket(m_receive);
}

bool CVpxConnectController::Send(const uint8_t* data, size_t size) {
    if (m_send == INVALID_SOCKET) return false;
    return sendto(m_send, reinterpret_cast<const char*>(data), static_cast<int>(size), 0,
                  reinterpret_cast<const sockaddr*>(&m_controller),
                  sizeof m_controller) == static_cast<int>(size);
}

bool CVpxConnectController::ReadWithoutWaiting() {
    u_long nonBlocking = 1;
    return ioctlsocket(m_receive, FIONBIO, &nonBlocking) == 0;
}

size_t CVpxConnectController::ReceiveFromController(uint8_t* buffer) {
    if (m_receive == INVALID_SOCKET) return 0;
    // Another host's datagrams are dropped without ending the try, for a try's pause at most: read one a
    // try, a stream of them used up every try before the controller's answer was read. They are read
    // without a wait before each (measured under Wine on a loaded machine: a select and a read cost about
    // 1.2 ms a datagram, a read alone about 0.2 ms): read slower than they come, they filled the socket's
    // queue, and the stack dropped the controller's answer behind them.
    auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTryPauseMs);
    do {
        std::memset(buffer, 0, kMostReceived);
        sockaddr_in sender{};
        int senderSize = sizeof sender;
        int received = recvfrom(m_receive, reinterpret_cast<char*>(buffer), static_cast<int>(kMostReceived),
                                0, reinterpret_cast<sockaddr*>(&sender), &senderSize);
        if (received == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) break; // nothing more now
        if (received > 0 && sender.sin_family == AF_INET &&
            sender.sin_addr.s_addr == m_controller.sin_addr.s_addr)
            return static_cast<size_t>(received);
    } while (std::chrono::steady_clock::now() < stop);
    std::memset(buffer, 0, kMostReceived);
    return 0;
}

void CVpxConnectController::SendThrice(const ShortPacket& packet) {
    for (int i = 0; i < 3; ++i) {
        Send(packet.data(), packet.size());
        WaitDroppingInput(nullptr, kAckPauseMs);
    }
}

LauncherError CVpxConnectController::ExchangeRequest(const ConnectRequest& request, ConnectReply* reply) {
    uint8_t buffer[kMostReceived];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0) WaitDroppingInput(nullptr, kTryPauseMs);
        if (!Send(request.data(), request.size())) continue;
        size_t size = ReceiveFromController(buffer);
        if (std::optional<ConnectReply> read = ReadConnectReply(buffer, size)) {
            *reply = *read;
            SendThrice(kConnectAck);
            return 0;
        }
    }
    return ERR_NO_REPLY;
}

LauncherError CVpxConnectController::SendResult(uint8_t resultCode) {
    ShortPacket result = BuildConnectResult(resultCode);
    uint8_t buffer[kMostReceived];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0) WaitDroppingInput(nullptr, kTryPauseMs);
        if (!Send(result.data(), result.size())) continue;
        if (IsResultAnswer(buffer, ReceiveFromController(buffer))) {
            SendThrice(kResultAnswerAck);
            return 0;
        }
    }
    return ERR_NO_RESULT_ANSWER;
}
