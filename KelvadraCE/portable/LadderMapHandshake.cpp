/*
 * Passes the header's ownership through its busy flags, claiming it only when free and clearing it
 * after a reply.
 */
#include "KelvadraCE/portable/LadderMapHandshake.h"

#include "KelvadraCE/portable/StatusTexts.h"

namespace ladder_map {

std::optional<Reply> TakeReply(LadderMapHeader& h) {
    if (IsFree(h)) return std::nullopt;
    const Reply reply{h.size, h.code};
    h = LadderMapHeader{};
    return reply;
}

SaveStart BeginSave(LadderMapHeader& h, uint32_t code, int16_t level) {
    if (!IsFree(h)) return SaveStart::Busy;
    h = LadderMapHeader{0, 1, static_cast<uint32_t>(ladder_image::kImageBytes), code};
    // The header is already filled here, so a refusal must clear both flags.
    if (!edit_access::MayWrite(level)) {
        GiveUp(h);
        return SaveStart::Refused;
    }
    h.busy0 = 1;
    h.busy1 = 0;
    return SaveStart::Requested;
}

} // namespace ladder_map
