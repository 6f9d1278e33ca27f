// The pendant's keys as plain functions: each calls the program's link.
#include "VpxMain/link/PendantKeys.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

// With no link it still returns 1, so a caller cannot tell from the result whether a key state was
// reset.
int ResetKeyState() {
    CControllerLink* link = ProgramLink();
    return link ? link->ResetKeyState() : 1;
}

int EndKeyState() {
    CControllerLink* link = ProgramLink();
    return link ? link->EndKeyState() : 1;
}

void SetPendantKeyEntry(uint32_t code, uint16_t value) {
    if (CControllerLink* link = ProgramLink()) link->SetPendantKeyEntry(code, value);
}

uint16_t GetPendantKeyEntry(uint32_t code) {
    CControllerLink* link = ProgramLink();
    return link ? link->GetPendantKeyEntry(code) : 0;
}

int16_t GetPendantKeyState(uint32_t code) {
    CControllerLink* link = ProgramLink();
    // 0 is not negative, so callers that test the sign see the key as up.
    return link ? link->GetPendantKeyState(code) : 0;
}

void SetHostedPassThroughKey(int flag) {
    if (CControllerLink* link = ProgramLink()) link->SetHostedPassThroughKey(flag);
}

void SetHostedTabGuardKey(int flag) {
    if (CControllerLink* link = ProgramLink()) link->SetHostedTabGuardKey(flag);
}

// A reference has no null to fall back on, so unlike the functions above this one needs a
// registered link before the call.
CKeyState& PendantKeyState() { return ProgramLink()->PendantKeyState(); }
