// The lamps as plain functions: each calls the program's link.
#include "VpxMain/link/PendantLamps.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

int IsLampOn(int number) {
    CControllerLink* link = ProgramLink();
    return link ? link->IsLampOn(number) : 0;
}

void DecodeLampBits(uint16_t on, uint16_t blink) {
    if (CControllerLink* link = ProgramLink()) link->DecodeLampBits(on, blink);
}
