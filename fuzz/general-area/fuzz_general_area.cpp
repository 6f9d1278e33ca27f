// The input is the start of a mailbox record (the rest of the 8192-byte slot stays zero, as the link
// leaves it). Each reader's result must lie within the record and its fields.
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/pane/portable/WinAreaRecords.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    std::memcpy(slot.get(), data, size < RecordView::kSlotSize ? size : RecordView::kSlotSize);
    RecordView record(slot.get());

    AreaButtons buttons;
    int enabled = DecodeAreaButtons(record, buttons);
    if (enabled < 0 || enabled > 4) std::abort();
    for (const AreaButton& b : buttons)
        if (std::strlen(b.caption) > 16 || b.enabled != (b.caption[0] != 0)) std::abort();

    StateMessageRecord message = DecodeStateMessage(record);
    if (message.length > 128 || std::strlen(message.text) != message.length) std::abort();

    WinAreaUpdate update = DecodeWinAreaUpdate(record.Raw(), record.DataEnd());
    if (12 + 4 * update.entries.size() > record.DataEnd() && !update.entries.empty()) std::abort();
    return 0;
}
