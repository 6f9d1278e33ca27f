// The buzzer as plain functions: each calls the program's link.
#include "VpxMain/link/Buzzer.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

void SetBeepSettings(int regInst, int alarm, int error) {
    if (CControllerLink* link = ProgramLink()) link->SetBeepSettings(regInst, alarm, error);
}

void GetBeepSettings(int& regInst, int& alarm, int& error) {
    regInst = alarm = error = 1;
    if (CControllerLink* link = ProgramLink()) link->GetBeepSettings(regInst, alarm, error);
}

int PendantBeep(uint32_t milliseconds) {
    CControllerLink* link = ProgramLink();
    return link ? link->PendantBeep(milliseconds) : 0;
}

void PlayBellPattern(uint8_t pattern) {
    if (CControllerLink* link = ProgramLink()) link->PlayBellPattern(pattern);
}
