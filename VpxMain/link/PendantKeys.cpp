// The pendant's keys as plain functions: each calls the program's link.
#include "VpxMain/link/PendantKeys.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/ControllerLink.h"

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

void NotePcKeyboardInput() {
    if (CControllerLink* link = ProgramLink()) link->NotePcKeyboardInput();
}

bool PcKeysHeld() {
    CControllerLink* link = ProgramLink();
    return link ? link->PcKeysHeld() : false;
}

int16_t GetPendantKeyState(uint32_t code) {
    CControllerLink* link = ProgramLink();
    return link ? link->GetPendantKeyState(code) : 0;
}

int16_t GetPendantKeyState(uint32_t code, const uint8_t keyboard[256]) {
    CControllerLink* link = ProgramLink();
    return link ? link->GetPendantKeyState(code, keyboard) : 0;
}

void BuildKeyMasks() {
    if (CControllerLink* link = ProgramLink()) link->BuildKeyMasks();
}

int SelectKeyMask(uint32_t index, int hosted) {
    CControllerLink* link = ProgramLink();
    return link ? link->SelectKeyMask(index, hosted) : 0;
}

int SetKeyMaskBytes(const uint8_t mask[8]) {
    CControllerLink* link = ProgramLink();
    return link ? link->SetKeyMaskBytes(mask) : 0;
}

void SetRemoteKeyBitmap(const uint8_t bitmap[8]) {
    if (CControllerLink* link = ProgramLink()) link->SetRemoteKeyBitmap(bitmap);
}

void EnableRemoteKeyBitmap(uint32_t flag) {
    if (CControllerLink* link = ProgramLink()) link->EnableRemoteKeyBitmap(flag);
}

void SetHostedPassThroughKey(int flag) {
    if (CControllerLink* link = ProgramLink()) link->SetHostedPassThroughKey(flag);
}

void SetHostedTabGuardKey(int flag) {
    if (CControllerLink* link = ProgramLink()) link->SetHostedTabGuardKey(flag);
}

void EnableEscapeOverride(int flag) {
    if (CControllerLink* link = ProgramLink()) link->EnableEscapeOverride(flag);
}

int SetEscapeOverrideKey(int flag) {
    CControllerLink* link = ProgramLink();
    return link ? link->SetEscapeOverrideKey(flag) : 0;
}

void PulsePendantKey(uint32_t code, uint32_t milliseconds) {
    if (CControllerLink* link = ProgramLink()) link->PulsePendantKey(code, milliseconds);
}

void PulseEscapeOverride(uint32_t milliseconds) {
    if (CControllerLink* link = ProgramLink()) link->PulseEscapeOverride(milliseconds);
}

int SetModeSwitchMask(uint8_t value) {
    CControllerLink* link = ProgramLink();
    return link ? link->SetModeSwitchMask(value) : 0;
}

void ClearModeSwitchMask() {
    if (CControllerLink* link = ProgramLink()) link->ClearModeSwitchMask();
}

uint8_t GetModeSwitchPosition() {
    CControllerLink* link = ProgramLink();
    return link ? link->GetModeSwitchPosition() : 0;
}

void StartEmulatedKeyPulse() {
    if (CControllerLink* link = ProgramLink()) link->StartEmulatedKeyPulse();
}

CKeyState& PendantKeyState() { return ProgramLink()->PendantKeyState(); }
