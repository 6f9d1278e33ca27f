// The first byte picks the held type; the rest is the start of a mailbox record (the rest of the slot stays
// zero). The record is decoded, then taken as an end record. Every text must stay within its field and
// every count within the holder's limits.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/portable/CInputDataMng.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    size_t n = size - 1 < RecordView::kSlotSize ? size - 1 : RecordView::kSlotSize;
    std::memcpy(slot.get(), data + 1, n);

    CInputDataMng holder;
    holder.SetInputType(data[0] % 12, 0);
    holder.DecodeInputRequest(slot.get());
    holder.SetEndData(slot.get());

    if (holder.GetText().size() > 132) std::abort();
    if (holder.GetItemCount() > 160) std::abort();
    for (size_t i = 0; i < holder.GetItemCount(); ++i)
        if (holder.GetItem(i).size() > 44) std::abort();
    if (holder.GetMaxItemLength() > 44) std::abort();
    const UserDialogRequestData& d = holder.GetUserDialogData();
    if (d.lineCount < 0 || d.lineCount > 5 || d.buttonCount < 0 || d.buttonCount > 5) std::abort();
    return 0;
}
