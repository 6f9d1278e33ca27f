// The command channels as plain functions: each calls the program's link.
#include "VpxMain/link/CommandChannel.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

#include <cstring>

void GetNkbinVersion(char out[9]) { std::memcpy(out, "********", 9); }

uint8_t LinkLanguageCode() {
    CControllerLink* link = ProgramLink();
    return link ? link->LinkLanguageCode() : 0;
}
