// The request channel's sockets: started and stopped with the controller link. The exchanges
// themselves (SendRequest and the request wrappers) are in RequestExchange.h and RequestCodes.h.
#pragma once
#include <windows.h>

// Stores the addresses (an empty text gives "10.0.0.2" for the controller and "10.0.0.4" for the
// pendant), starts Winsock 2.2, opens the request, reply, acknowledgement and image sockets, each bound
// to the pendant address with our port option (shared/PortOption.h). `window` receives
// LINK_EVENT_REQUEST_FAILED (sent, not posted). Only the two-way mode exists. 0, or -1 when Winsock cannot
// start or a socket cannot be opened.
int StartRequestChannel(HWND window, int twoWay, int bounded, const char controller[16],
                        const char pendant[16]);
// Closes the four sockets and calls WSACleanup; a request still waiting ends with -1. 0.
int StopRequestChannel();
