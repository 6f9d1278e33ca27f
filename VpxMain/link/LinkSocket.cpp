#include "VpxMain/link/LinkSocket.h"

#include "shared/PortOption.h"

#include <cstring>

namespace {
// A socket of the link, bound to its port on the given address with our port option.
SOCKET MakeBound(uint16_t port, uint32_t address) {
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return INVALID_SOCKET;
    int buffer = 1024;
    u_long nonBlocking = 1;
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    local.sin_addr.s_addr = address;
    if (SetPortOption(s) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer) != 0 ||
        setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer) != 0 ||
        bind(s, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        // Read before closesocket, which may set its own error.
        const int error = WSAGetLastError();
        closesocket(s);
        WSASetLastError(error);
        return INVALID_SOCKET;
    }
    return s;
}
} // namespace

bool CLinkSocket::Open(uint16_t port, uint32_t pendant) {
    if (IsOpen()) return true;
    SOCKET s = MakeBound(port, pendant);
    // A pendant address that is none of this machine's still gets a link, on every interface.
    if (s == INVALID_SOCKET && WSAGetLastError() == WSAEADDRNOTAVAIL && pendant != htonl(INADDR_ANY))
        s = MakeBound(port, htonl(INADDR_ANY));
    if (s == INVALID_SOCKET) return false;
    m_socket = s;
    return true;
}

void CLinkSocket::Close() {
    if (!IsOpen()) return;
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

CLinkSocket::Result CLinkSocket::Receive(uint8_t* buffer, size_t capacity, uint32_t timeoutMs,
                                         uint32_t sender, size_t& size) {
    size = 0;
    std::memset(buffer, 0, capacity);
    if (!IsOpen()) return kError;
    if (timeoutMs > 0) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(m_socket, &readable);
        timeval wait = {static_cast<long>(timeoutMs / 1000), static_cast<long>((timeoutMs % 1000) * 1000)};
        int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready < 0) return kError;
        if (ready == 0) return kNothing;
    }
    sockaddr_in from = {};
    int fromSize = sizeof from;
    int n = recvfrom(m_socket, reinterpret_cast<char*>(buffer), static_cast<int>(capacity), 0,
                     reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (n < 0) {
        if (WSAGetLastError() == WSAEWOULDBLOCK) return kNothing;
        // A datagram longer than any packet of the link is not one of them; the socket is fine.
        if (WSAGetLastError() == WSAEMSGSIZE) {
            std::memset(buffer, 0, capacity);
            return kDropped;
        }
        return kError;
    }
    // Only the controller named on the command line may drive the link.
    if (from.sin_family != AF_INET || from.sin_addr.s_addr != sender) {
        std::memset(buffer, 0, capacity);
        return kDropped;
    }
    size = static_cast<size_t>(n);
    return kReceived;
}

bool CLinkSocket::SendTo(const sockaddr_in& to, const uint8_t* data, size_t size) {
    if (!IsOpen()) return false;
    int n = sendto(m_socket, reinterpret_cast<const char*>(data), static_cast<int>(size), 0,
                   reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return n == static_cast<int>(size);
}

bool CLinkSocket::SignalOnReceive(HANDLE ready) {
    return IsOpen() && WSAEventSelect(m_socket, ready, FD_READ) == 0;
}
