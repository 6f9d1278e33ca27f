#include "Vpx/LauncherSockets.h"

#include <cstring>

sockaddr_in AddressOf(const Ipv4Bytes& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    std::memcpy(&result.sin_addr, address.data(), 4);
    return result;
}

bool BindTo(SOCKET socket, const sockaddr_in& address) {
    // For this socket alone: another program binding the port with SO_REUSEADDR could take the replies.
    BOOL exclusive = TRUE;
    return setsockopt(socket, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
                      sizeof exclusive) == 0 &&
           bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void CloseSocket(SOCKET& socket) {
    if (socket != INVALID_SOCKET) closesocket(socket);
    socket = INVALID_SOCKET;
}
