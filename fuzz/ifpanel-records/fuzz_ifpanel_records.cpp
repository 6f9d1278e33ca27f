// The input is the start of a mailbox record (the rest of the 8192-byte slot stays zero). The seven
// decoders run over it and the results go through a page, which must never index outside its grid.
#include "VpxMain/interfacepanel/portable/IfPanelPageState.h"
#include "VpxMain/interfacepanel/portable/IfPanelRecords.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    std::memcpy(slot.get(), data, size < RecordView::kSlotSize ? size : RecordView::kSlotSize);
    RecordView record(slot.get());
    // One page takes the results of all the steps below, so each later step works on whatever the
    // earlier ones left in it.
    IfPanelPageState page;

    IfpGroupState group;
    // Entries of 4 bytes follow a 12-byte start, so 10 entries need the data to reach byte 52. An
    // empty list is exempt, having no entry to lie outside.
    if (DecodeIfpGroupState(record, group) && !group.entries.empty() &&
        12 + 4 * group.entries.size() > record.DataEnd())
        std::abort();
    IfpGroupNames names;
    DecodeIfpGroupNames(record, names);
    IfpPageData pageData;
    if (DecodeIfpPageData(record, pageData)) {
        if (pageData.page > 14) std::abort();
        page.SetOperableMask(pageData.operableMasks);
    }
    IfpItemInfo info;
    if (DecodeIfpItemInfo(record, info)) {
        // 97 entries of 84 bytes end at 12 + 8148 = 8160, within the 8192-byte slot; a 98th would
        // end at 8244.
        if (info.entries.size() > 97 ||
            (!info.entries.empty() && 12 + 84 * info.entries.size() > record.DataEnd()))
            std::abort();
        // The returned count must stay below the number of entries, so a successful decode with no
        // entries would abort as well (0 >= 0).
        int outside = page.ApplyDefinitions(info);
        if (outside >= static_cast<int>(info.entries.size())) std::abort();
    }
    IfpStates states;
    if (DecodeIfpStates(record, states)) {
        int main = page.ApplyStates(states);
        // A negative result names no entry; any other is an index into the decoded states and must
        // point at a main switch.
        if (main >= 0 && !states.entries[static_cast<size_t>(main)].IsMainSwitch()) std::abort();
    }
    IfpValueInput value;
    if (DecodeIfpValueInput(record, value)) {
        (void)IfpNumberText(static_cast<uint16_t>(value.minValue), value.row, value.column);
        (void)IfpPaletteColour(value.numberKind, 0);
    }
    (void)DecodeIfpValueInputEnd(record);
    // Runs even when no decoder accepted the record, so the icon lookup also meets cells that were
    // never defined.
    for (int row = 0; row < kIfpRows; ++row)
        for (int column = 0; column < kIfpColumns; ++column) {
            const IfpItem& item = page.Item(row, column);
            (void)IfpIconId(item.iconKind, item.itemColour);
        }
    return 0;
}
