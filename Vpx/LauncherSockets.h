// The datagram-socket helpers that the discovery and the connection check share.
#pragma once
#include <winsock2.h>

#include "Vpx/portable/LauncherAddress.h"

#include <cstdint>

sockaddr_in AddressOf(const Ipv4Bytes& address, uint16_t port);
bool BindTo(SOCKET socket, const sockaddr_in& address);
// Closes an open socket and marks it closed.
void CloseSocket(SOCKET& socket);
