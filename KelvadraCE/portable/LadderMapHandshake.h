// The editor's side of the shared block's header. The caller holds the mutex "Kelvadra" around every call.
#pragma once

#include <cstdint>
#include <optional>

#include "shared/LadderEditorProtocol.h"

namespace ladder_map {

inline bool IsFree(const LadderMapHeader& h) { return h.busy0 == 0 && h.busy1 == 0; }

struct Reply {
    uint32_t size = 0;
    uint32_t code = 0;
};

// Takes the host's answer and frees the header; nothing when the header is free.
std::optional<Reply> TakeReply(LadderMapHeader& h);

enum class SaveStart {
    Busy,      // the header is not free: try again later
    Refused,   // the access level may not save; the header is free again
    Requested, // the header holds the request: post TELA_SAVE_MIDCODE
};
// Puts a save request for `code` into a free header, when the level may save.
SaveStart BeginSave(LadderMapHeader& h, uint32_t code, int16_t level);

// Frees a header that stayed busy too long.
inline void GiveUp(LadderMapHeader& h) { h.busy0 = h.busy1 = 0; }

// The save tries: one at once, then one every kSaveRetryMs until kSaveTries are used up (about 5.1 s).
inline constexpr int kSaveTries = 51;
inline constexpr int kSaveRetryMs = 100;

} // namespace ladder_map
