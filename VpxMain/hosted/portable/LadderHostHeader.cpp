#include "VpxMain/hosted/portable/LadderHostHeader.h"

namespace ladder_host {

bool BeginLoad(LadderMapHeader& h) {
    if (h.busy0 != 0 || h.busy1 != 0) return false;
    h = LadderMapHeader{0, 1, 0, 0};
    return true;
}

void FinishLoad(LadderMapHeader& h, bool read) {
    h = read ? LadderMapHeader{1, 0, static_cast<uint32_t>(ladder_image::kImageBytes), TELA_LOAD_MIDCODE}
             : LadderMapHeader{};
}

SavePlan BeginSave(LadderMapHeader& h) {
    SavePlan plan;
    if (h.busy0 != 1 || h.busy1 != 0) return plan;
    plan.ready = true;
    plan.write = h.code == TELA_SAVE_MIDCODE || h.code == TELA_SAVE_STORE;
    plan.store = h.code == TELA_SAVE_STORE;
    if (plan.write)
        h = LadderMapHeader{0, 1, 0, h.code};
    else
        Free(h);
    return plan;
}

void RepairAbandoned(LadderMapHeader& h) {
    const bool ready = h.busy0 == 1 && h.busy1 == 0;
    const bool free = h.busy0 == 0 && h.busy1 == 0;
    if (!ready && !free) Free(h);
}

} // namespace ladder_host
