/*
 * Chooses the port option by platform; it must be set before the bind.
 */
#include "shared/PortOption.h"

#include "shared/WineDetect.h"

int SetPortOption(SOCKET socket) {
    const int option = RunsUnderWine() ? SO_REUSEADDR : SO_EXCLUSIVEADDRUSE;
    BOOL on = TRUE;
    return setsockopt(socket, SOL_SOCKET, option, reinterpret_cast<const char*>(&on), sizeof on);
}
