// The program's controller link as plain functions: each calls the link its owner registered.
#include "VpxMain/link/ControllerLink.h"

#include "VpxMain/link/CControllerLink.h"
#include "shared/PostedMessage.h"
#include "shared/VpxMainCommandLine.h"

#include <cstring>

namespace {
// Set by the link's owner (CVpxMainApp), not by this module.
CControllerLink* programLink = nullptr;
} // namespace

// The text is cut at 15 characters so that the 0 always fits in the 16th element; elements after
// the 0 keep what they held. The cast stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
void WidenLinkAddress(const char* text, wchar_t out[16]) {
    int i = 0;
    for (; i < 15 && text[i]; ++i) out[i] = static_cast<unsigned char>(text[i]);
    out[i] = 0;
}

// Stores the pointer without owning it or taking a lock, so the owner must register before others
// call and pass null before the link is destroyed.
void SetProgramLink(CControllerLink* link) { programLink = link; }
CControllerLink* ProgramLink() { return programLink; }

int StartControllerLink(HWND layoutWindow, uint8_t pendantKind, HWND launcherWindow) {
    CControllerLink* link = ProgramLink();
    return link ? link->Start(layoutWindow, pendantKind, launcherWindow) : 0;
}

// With no link there is nothing to end, so this reports success, while the start above reports 0.
int StopControllerLink() {
    if (CControllerLink* link = ProgramLink()) return link->Stop();
    return 1;
}

void SetControllerAddress(const char address[16]) {
    if (CControllerLink* link = ProgramLink()) link->SetControllerAddress(address);
}

void SetPendantAddress(const char address[16]) {
    if (CControllerLink* link = ProgramLink()) link->SetPendantAddress(address);
}

void GetControllerAddress(wchar_t out[16]) {
    if (CControllerLink* link = ProgramLink())
        link->GetControllerAddress(out);
    else
        WidenLinkAddress(VpxMainCommandLine::kDefaultController, out);
}

void GetPendantAddress(wchar_t out[16]) {
    if (CControllerLink* link = ProgramLink())
        link->GetPendantAddress(out);
    else
        WidenLinkAddress(VpxMainCommandLine::kDefaultPendant, out);
}

void SetModeKeyStart(uint8_t position) {
    if (CControllerLink* link = ProgramLink()) link->SetModeKeyStart(position);
}

uint8_t GetModeKeyStart() {
    CControllerLink* link = ProgramLink();
    return link ? link->GetModeKeyStart() : 0;
}

// The lparam is used as a key to look up, not as a pointer, because a window message can come from
// anyone.
std::unique_ptr<PostedLinkCommand> TakePostedLinkCommand(LPARAM token) {
    return TakePosted<PostedLinkCommand>(WM_LINK_COMMAND, static_cast<uintptr_t>(token));
}

std::unique_ptr<PostedLinkEvent> TakePostedLinkEvent(LPARAM token) {
    return TakePosted<PostedLinkEvent>(WM_LINK_EVENT, static_cast<uintptr_t>(token));
}

uintptr_t StoreLinkCommand(const uint8_t* record) {
    CControllerLink* link = ProgramLink();
    // No link gives -1, as a refused store does, since slot 0 is a valid slot; both then return
    // token 0.
    const int slot = link ? link->Mailbox().Store(record) : -1;
    if (slot < 0) return 0;
    // Only the slot number travels with the token; the record stays in the mailbox until its slot
    // is freed.
    return PostedItems<PostedLinkCommand>::Add(std::make_unique<PostedLinkCommand>(PostedLinkCommand{slot}));
}

void ClearLinkMailbox() {
    if (CControllerLink* link = ProgramLink()) link->Mailbox().Clear();
}

int CountBusyLinkMailbox() {
    CControllerLink* link = ProgramLink();
    return link ? link->Mailbox().CountBusy() : 0;
}

uint64_t LinkClockUs() {
    // The frequency is fixed while Windows runs, so it is read once, on the first call.
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the remainder are scaled apart, because the full counter times 1000000
    // could overflow 64 bits. At 10000000 ticks a second, 25000005 ticks give 2000000 + 500000 =
    // 2500000.
    return static_cast<uint64_t>(now.QuadPart / frequency * 1000000 +
                                 now.QuadPart % frequency * 1000000 / frequency);
}
