// The input is the start of a mailbox record (the rest of the slot stays zero), read as a word list twice
// (so that a list replaces another), then walked with every cursor move. Counts and words must stay within
// their limits.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/portable/RegWordTable.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    std::memcpy(slot.get(), data, size < RecordView::kSlotSize ? size : RecordView::kSlotSize);
    RegWordTable table;
    for (int round = 0; round < 2; ++round) {
        table.SetWordList(slot.get());
        if (table.Count() < 0 || table.Count() > kRegWordMax) std::abort();
        for (int p = 0; p < table.Count(); ++p)
            if (table.At(p).length > kRegWordTextBytes || table.At(p).length == 0) std::abort();
        int p = table.SelectedPosition();
        for (RegWordMove m : {RegWordMove::Left, RegWordMove::Right, RegWordMove::Up, RegWordMove::Down}) {
            int q = RegWordCursorMove(p, m, table.Count(), [&](int i) { return table.IsUsable(i, 1, 1); });
            if (table.Count() > 0 && (q < 0 || q >= table.Count())) std::abort();
        }
        table.ToggleSort();
        slot[10] ^= 0xFF;
    }
    return 0;
}
