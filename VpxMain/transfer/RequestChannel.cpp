#include "VpxMain/transfer/RequestChannel.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/transfer/portable/RequestExchange.h"
#include "shared/PostedMessage.h"
#include "shared/PortOption.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <cstring>

namespace {
constexpr uint16_t kRequestPort = 10025;
constexpr uint16_t kReplyPort = 10024;
constexpr uint16_t kAckPort = 10027;

sockaddr_in Address(const char* text, const char* fallback, uint16_t port) {
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    if (inet_pton(AF_INET, text[0] ? text : fallback, &a.sin_addr) != 1)
        inet_pton(AF_INET, fallback, &a.sin_addr);
    return a;
}

// The Winsock side of the channel. It lives for the whole program, so that a report still on its way
// after the stop never reaches a destroyed object. The sockets are not connected to the controller: it
// may answer from any port, and a connected socket hears one port only (measured under Wine, as on
// Linux; a connect to port 0 heard the address's every port under Wine, which Windows does not promise).
class CRequestSockets final : public IRequestTransport {
public:
    void Configure(HWND window, const sockaddr_in& controller, const sockaddr_in& pendant) {
        m_window = window;
        m_controller = controller;
        m_pendant = pendant;
    }
    uint32_t ControllerAddress() const { return ntohl(m_controller.sin_addr.s_addr); }

    int Open(RequestSocket s) override {
        SOCKET& sock = m_sockets[Index(s)];
        if (sock != INVALID_SOCKET) return 0;
        SOCKET created = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        if (created == INVALID_SOCKET) return -1;
        sockaddr_in local = m_pendant;
        local.sin_port = htons(LocalPort(s));
        if (SetPortOption(created) != 0 ||
            bind(created, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            (Receives(s) && WatchReads(s, created) != 0)) {
            closesocket(created);
            return -1;
        }
        sock = created;
        return 0;
    }
    bool IsOpen(RequestSocket s) const override { return m_sockets[Index(s)] != INVALID_SOCKET; }
    void Close(RequestSocket s) override {
        SOCKET& sock = m_sockets[Index(s)];
        if (sock != INVALID_SOCKET) closesocket(sock);
        sock = INVALID_SOCKET;
    }
    void CloseAll() {
        for (RequestSocket s :
             {RequestSocket::Request, RequestSocket::Reply, RequestSocket::Ack, RequestSocket::Image})
            Close(s);
    }
    int Send(RequestSocket s, const uint8_t* data, size_t size) override {
        SOCKET sock = m_sockets[Index(s)];
        sockaddr_in to = m_controller;
        to.sin_port = htons(s == RequestSocket::Ack ? kAckPort : kRequestPort);
        int sent = sendto(sock, reinterpret_cast<const char*>(data), static_cast<int>(size), 0,
                          reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return sent == static_cast<int>(size) ? 0 : -1;
    }
    int Receive(RequestSocket s, uint8_t* buffer, size_t capacity, uint32_t timeoutMs,
                uint32_t& from) override {
        SOCKET sock = m_sockets[Index(s)];
        uint64_t end = NowMs() + timeoutMs;
        for (;;) {
            sockaddr_in sender = {};
            int senderSize = sizeof sender;
            int n = recvfrom(sock, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0,
                             reinterpret_cast<sockaddr*>(&sender), &senderSize);
            from = ntohl(sender.sin_addr.s_addr);
            if (n != SOCKET_ERROR) return n;
            int error = WSAGetLastError();
            if (error == WSAEMSGSIZE) return static_cast<int>(capacity) + 1;
            if (error != WSAEWOULDBLOCK) return -1;
            // Nothing yet: wait for the socket's event, which the receive that found nothing re-armed.
            uint64_t now = NowMs();
            if (now >= end) return 0;
            DWORD r =
                WSAWaitForMultipleEvents(1, &m_ready[Index(s)], FALSE, static_cast<DWORD>(end - now), FALSE);
            if (r == WSA_WAIT_TIMEOUT) return 0;
            if (r != WSA_WAIT_EVENT_0) return -1;
            WSAResetEvent(m_ready[Index(s)]);
        }
    }
    // The request thread's pause between tries.
    void Pause(uint32_t ms) override { Sleep(ms); }
    // Not GetTickCount64, which steps every ~16 ms: a wait resumed after a stranger's datagram must end
    // when it was due.
    uint64_t NowMs() override {
        using namespace std::chrono;
        return static_cast<uint64_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void ReportRequestFailed() override {
        if (m_window)
            SendItemInLParam(
                m_window, WM_LINK_EVENT, LINK_EVENT_REQUEST_FAILED,
                std::make_unique<PostedLinkEvent>(PostedLinkEvent{LINK_EVENT_REQUEST_FAILED, 0, {}}));
    }

private:
    static int Index(RequestSocket s) { return static_cast<int>(s); }
    static bool Receives(RequestSocket s) { return s == RequestSocket::Reply || s == RequestSocket::Image; }
    // Non-blocking, with an event for its datagrams: a datagram already there is read at once, one call
    // each. Measured under Wine on a loaded machine: select and recvfrom cost about 1.1 ms a datagram,
    // slower than a host sending 1,000 a second, a non-blocking recvfrom about 0.2 ms.
    int WatchReads(RequestSocket s, SOCKET sock) {
        WSAEVENT& ready = m_ready[Index(s)];
        if (!ready) ready = WSACreateEvent();
        if (ready == WSA_INVALID_EVENT) ready = nullptr;
        return ready && WSAEventSelect(sock, ready, FD_READ) == 0 ? 0 : -1;
    }
    static uint16_t LocalPort(RequestSocket s) {
        switch (s) {
        case RequestSocket::Request:
            return kRequestPort;
        case RequestSocket::Reply:
            return kReplyPort;
        case RequestSocket::Ack:
            return kAckPort;
        default:
            return 0; // the image socket: a port the system chooses
        }
    }

    HWND m_window = nullptr;
    sockaddr_in m_controller = {};
    sockaddr_in m_pendant = {};
    SOCKET m_sockets[4] = {INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET, INVALID_SOCKET};
    WSAEVENT m_ready[4] = {};
};

CRequestSockets g_sockets;
bool g_started = false;
bool g_cleanupRegistered = false;

void CleanupAtExit() { WSACleanup(); }
} // namespace

int StartRequestChannel(HWND window, int twoWay, int bounded, const char controller[16],
                        const char pendant[16]) {
    if (g_started) StopRequestChannel();
    char controllerText[16] = {}, pendantText[16] = {};
    if (controller) std::memcpy(controllerText, controller, 15);
    if (pendant) std::memcpy(pendantText, pendant, 15);
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return -1;
    if (!g_cleanupRegistered) std::atexit(CleanupAtExit);
    g_cleanupRegistered = true;
    g_started = true;
    (void)twoWay; // the one-way mode (port 10029, no acknowledgements) is never selected
    g_sockets.Configure(window, Address(controllerText, "10.0.0.2", 0), Address(pendantText, "10.0.0.4", 0));
    for (RequestSocket s :
         {RequestSocket::Request, RequestSocket::Reply, RequestSocket::Ack, RequestSocket::Image})
        if (g_sockets.Open(s) != 0) {
            g_sockets.CloseAll();
            return -1;
        }
    AttachRequestTransport(&g_sockets, g_sockets.ControllerAddress(), bounded != 0);
    return 0;
}

int StopRequestChannel() {
    DetachRequestTransport();
    g_sockets.CloseAll();
    if (g_started) WSACleanup();
    g_started = false;
    return 0;
}
