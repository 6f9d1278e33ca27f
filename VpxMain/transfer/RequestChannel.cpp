#include "VpxMain/transfer/RequestChannel.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/transfer/portable/RequestExchange.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <initializer_list>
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
// after the stop never reaches a destroyed object.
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
        BOOL on = TRUE;
        sockaddr_in local = m_pendant;
        local.sin_port = htons(LocalPort(s));
        // Not SO_EXCLUSIVEADDRUSE: under Wine the exclusive ports of a pendant that was killed stay held
        // long after it ended when the machine is loaded, and the pendant started next could not bind.
        if (setsockopt(created, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) !=
                0 ||
            bind(created, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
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
        fd_set read;
        FD_ZERO(&read);
        FD_SET(sock, &read);
        timeval wait = {static_cast<long>(timeoutMs / 1000), static_cast<long>((timeoutMs % 1000) * 1000)};
        int ready = select(0, &read, nullptr, nullptr, &wait);
        if (ready == 0) return 0;
        if (ready < 0) return -1;
        sockaddr_in sender = {};
        int senderSize = sizeof sender;
        int n = recvfrom(sock, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0,
                         reinterpret_cast<sockaddr*>(&sender), &senderSize);
        from = ntohl(sender.sin_addr.s_addr);
        if (n == SOCKET_ERROR) return WSAGetLastError() == WSAEMSGSIZE ? static_cast<int>(capacity) + 1 : -1;
        return n;
    }
    // The request thread's pause between tries.
    void Pause(uint32_t ms) override { Sleep(ms); }
    uint64_t NowMs() override { return GetTickCount64(); }
    void ReportRequestFailed() override {
        if (m_window) SendMessageW(m_window, WM_LINK_EVENT, LINK_EVENT_REQUEST_FAILED, 0);
    }

private:
    static int Index(RequestSocket s) { return static_cast<int>(s); }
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
