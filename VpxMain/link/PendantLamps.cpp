// The lamps as plain functions: each calls the program's link.
#include "VpxMain/link/PendantLamps.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

int SetLampState(uint32_t mask, int state, uint32_t periodMs) {
    CControllerLink* link = ProgramLink();
    return link ? link->SetLampState(mask, state, periodMs) : 0;
}

int IsLampOn(int number) {
    CControllerLink* link = ProgramLink();
    return link ? link->IsLampOn(number) : 0;
}

void DecodeLampBits(uint16_t on, uint16_t blink) {
    if (CControllerLink* link = ProgramLink()) link->DecodeLampBits(on, blink);
}
