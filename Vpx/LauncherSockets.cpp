#include "Vpx/LauncherSockets.h"

#include "shared/PortOption.h"

#include <cstring>

sockaddr_in AddressOf(const Ipv4Bytes& address, uint16_t port) {
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    std::memcpy(&result.sin_addr, address.data(), 4);
    return result;
}

bool BindTo(SOCKET socket, const sockaddr_in& address) {
    // Another program binding the port as well could take the replies.
    return SetPortOption(socket) == 0 &&
           bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

void CloseSocket(SOCKET& socket) {
    if (socket != INVALID_SOCKET) closesocket(socket);
    socket = INVALID_SOCKET;
}
