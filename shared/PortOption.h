// The option a socket of ours takes before it binds one of our fixed UDP ports, so that no other program
// can bind the same port and take the controller's datagrams. On Windows that is SO_EXCLUSIVEADDRUSE: with
// SO_REUSEADDR any process may bind the port as well, and which socket then gets a datagram is undefined.
// Under Wine it is SO_REUSEADDR, for two measured reasons: a peer on loopback (the controller simulator
// on 127.0.0.2) cannot bind the port of a socket without it (WSAEACCES), and the exclusive ports of a
// program that was killed stayed held long after it ended on a loaded machine, so that the program
// started next could not bind them.
#pragma once
#include <winsock2.h>

// setsockopt's result: 0, or SOCKET_ERROR with WSAGetLastError telling why.
int SetPortOption(SOCKET socket);
