// The input is the start of a mailbox record (the rest of the 8192-byte slot stays zero, as the link
// leaves it). Every decoder the layout window uses runs over it; each result must lie within the record.
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/pane/portable/WinAreaRecords.h"
#include "VpxMain/layout/portable/LayoutRecords.h"
#include "VpxMain/messagearea/portable/MessageRecords.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

// Every decoder gets the same bytes whatever kind of record they describe, so each must cope with
// records meant for another. A broken rule ends in abort, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly one slot on the heap: a read past it is caught.
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    // Input longer than the slot is cut here, so the copy can't write past the allocation.
    std::memcpy(slot.get(), data, size < RecordView::kSlotSize ? size : RecordView::kSlotSize);
    RecordView record(slot.get());
    // This comes first because the checks below use DataEnd as their upper limit, which proves
    // nothing unless DataEnd itself lies inside the slot.
    if (record.DataEnd() > RecordView::kSlotSize || record.DataEnd() < RecordView::kDataOffset) std::abort();

    StartupParams params;
    ApplyStartupParamRecord(params, record);
    // The update parameters are decoded by the data store, which the layout window reads back.
    CMultiDataMng store;
    // Only a record the store accepts with 0 is applied, on top of the startup values already in
    // params. The level floor of 24 is tested after both steps, so neither may lower it further.
    if (store.SetUpdatePrm(record.Raw(), RecordView::kSlotSize) == 0)
        ApplyUpdateParams(params, store.GetUpdateParams());
    if (params.level < 24) std::abort();
    PendantStyle style = DecodePendantStyle(record);
    (void)ButtonSizeFromStyleCode(style.mainMenuSize, 2);

    UserMenuInfo info = DecodeUserMenuInfo(record);
    // Items are 28 bytes each after a 12-byte head, so 3 items need DataEnd to be at least 12 + 84
    // = 96. An empty list is exempt, as a short record may give no items.
    if (!info.items.empty() && 12 + 28 * info.items.size() > record.DataEnd()) std::abort();
    // Tabs count from 1 and hold eight items each: items 0 to 7 belong to tab 1, item 8 to tab 2.
    for (const UserMenuItem& item : info.items)
        if (std::strlen(item.text) > 24 || item.tab != item.item / 8 + 1) std::abort();
    UserMenuIndication indication = DecodeUserMenuIndication(record);
    if (!indication.tabBits.empty() && 12 + indication.tabBits.size() > record.DataEnd()) std::abort();
    WinAreaUpdate update = DecodeWinAreaUpdate(record.Raw(), record.DataEnd());
    if (!update.entries.empty() && 12 + 4 * update.entries.size() > record.DataEnd()) std::abort();

    for (const MenuInfo& menu : {ReadTopMenuInfo(record), ReadSubMenuInfo(record)}) {
        if (!menu.entries.empty() && 16 + 32 * menu.entries.size() > record.DataEnd()) std::abort();
        for (const MenuEntry& entry : menu.entries)
            if (std::strlen(entry.text) > 24) std::abort();
    }
    MenuDisplay topShown = ReadTopMenuDisplay(record);
    // The ids are 2 bytes each. The head is 12 bytes here but 16 for the submenu, so 5 ids need 22
    // bytes here and 26 there.
    if (!topShown.ids.empty() && 12 + 2 * topShown.ids.size() > record.DataEnd()) std::abort();
    MenuDisplay subShown = ReadSubMenuDisplay(record);
    if (!subShown.ids.empty() && 16 + 2 * subShown.ids.size() > record.DataEnd()) std::abort();
    PulldownCaptions captions = ReadPulldownCaptions(record);
    // The count may exceed the captions actually decoded, but never the reverse.
    if (captions.captions.size() > captions.count) std::abort();
    for (const std::string& caption : captions.captions)
        if (caption.size() > 16) std::abort();
    PulldownItems items = ReadPulldownItems(record);
    if (!items.items.empty() && 12 + 24 * items.items.size() > record.DataEnd()) std::abort();
    for (const std::string& item : items.items)
        if (item.size() > 24) std::abort();
    MessageInfoPacket messages = DecodeMessageInfoPacket(record);
    if (messages.entries.size() > messages.count) std::abort();
    for (const MessageInfoEntry& entry : messages.entries)
        if (entry.text.size() > kMessageTextLimit || entry.dataLength > kMessageDataLimit) std::abort();
    StatusDataPacket status = DecodeStatusDataPacket(record);
    for (int k = 0; k < kStatusKinds; ++k)
        if (status.given[k] < 0 || status.given[k] > 0xFFFF) std::abort();
    ErrorDialogRecord error = ReadErrorDialogRecord(record);
    if (error.message.size() > 256 || error.code.size() > 16 || error.subCode.size() > 8 ||
        error.detail.size() > 96 || error.caption.size() > 16)
        std::abort();

    // One byte more than the 256 asked for below, leaving room for a terminator.
    char text[257];
    // The last offset leaves only three bytes of the slot, so a read of 256 must stop at the
    // slot's end.
    for (size_t offset : {size_t{8}, size_t{0x108}, size_t{0x120}, RecordView::kSlotSize - 3})
        if (record.Text(offset, 256, text) > 256) std::abort();
    return 0;
}
