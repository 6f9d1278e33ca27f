// The main program's side of the ladder block's header. The caller holds the mutex "Kelvadra" around every
// call and never across a controller transfer: while a transfer runs the header reads busy, so the editor
// and the ladder control keep their hands off the image without waiting on the mutex.
#pragma once

#include "shared/LadderEditorProtocol.h"

namespace ladder_host {

// A load starts only on a free header, which then reads busy; false leaves the header alone.
bool BeginLoad(LadderMapHeader& h);
// After the controller read: the image ready for the editor, or a free header when the read failed.
void FinishLoad(LadderMapHeader& h, bool read);

// What a save does with a header that the editor has marked ready.
struct SavePlan {
    bool ready = false; // the editor has put an image to save
    bool write = false; // send the image to the controller
    bool store = false; // then ask the controller to store it and answer TELA_SAVE_RESULT
};
// Checks the header; a ready header is marked busy for the transfer (or freed when its code asks nothing).
SavePlan BeginSave(LadderMapHeader& h);
// Frees the header after a save, or when the editor never made it ready.
inline void Free(LadderMapHeader& h) { h = LadderMapHeader{}; }

// After the mutex was abandoned by a process that died holding it: a half-written header (busy, or words
// that no side writes) would block every later load and save, so it is freed. A ready image is kept.
void RepairAbandoned(LadderMapHeader& h);

// The save's ready checks: one at once, then one every kSaveCheckMs, each with its own hold of the mutex.
inline constexpr int kSaveChecks = 101;
inline constexpr int kSaveCheckMs = 100;
// Waits on "Kelvadra" end after this long; the wait then counts as failed.
inline constexpr uint32_t kMutexWaitMs = 3000;

// TELA_SAVE_RESULT: 0 stored, -1 not (a store answer other than 0, or a save that could not proceed).
inline int32_t SaveResult(bool stored) { return stored ? 0 : -1; }

} // namespace ladder_host
