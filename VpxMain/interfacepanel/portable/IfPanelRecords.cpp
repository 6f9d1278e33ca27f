// Decoders of the interface-panel records.
#include "VpxMain/interfacepanel/portable/IfPanelRecords.h"

namespace {

constexpr size_t kEntriesAt = 12;
constexpr size_t kItemEntrySize = 84;

bool HasPage(const RecordView& record) { return record.Has(8, 1) && record.U8(8) < kIfpPageCount; }

void CopyText(const RecordView& record, size_t offset, char* out, size_t width) {
    for (size_t i = 0; i < width && record.Has(offset + i, 1); ++i)
        out[i] = static_cast<char>(record.U8(offset + i));
}

} // namespace

bool DecodeIfpGroupState(const RecordView& record, IfpGroupState& out) {
    if (!record.Has(8, 4)) return false;
    IfpGroupState state;
    state.launcherState = record.U8(8);
    size_t count = record.U8(11);
    for (size_t k = 0; k < count && record.Has(kEntriesAt + 4 * k, 4); ++k) {
        size_t at = kEntriesAt + 4 * k;
        state.entries.push_back({record.U16(at), record.U8(at + 2), record.U8(at + 3)});
    }
    out = std::move(state);
    return true;
}

bool DecodeIfpGroupNames(const RecordView& record, IfpGroupNames& out) {
    if (!record.Has(8, 1)) return false;
    IfpGroupNames names;
    for (int i = 0; i < kIfpNameCount; ++i)
        CopyText(record, 8 + kIfpNameBytes * static_cast<size_t>(i), names.names[i].data(), kIfpNameBytes);
    out = names;
    return true;
}

bool DecodeIfpPageData(const RecordView& record, IfpPageData& out) {
    if (!record.Has(8, 2) || !HasPage(record)) return false;
    IfpPageData page;
    page.page = record.U8(8);
    page.textSet = record.U8(9);
    for (int i = 0; i < kIfpRows; ++i) page.operableMasks[i] = record.U8(12 + static_cast<size_t>(i));
    out = page;
    return true;
}

bool DecodeIfpItemInfo(const RecordView& record, IfpItemInfo& out) {
    if (!record.Has(8, 2) || !HasPage(record)) return false;
    IfpItemInfo info;
    info.page = record.U8(8);
    size_t count = record.U8(9);
    for (size_t k = 0; k < count && k < kIfpMaxDefinitions; ++k) {
        size_t at = kEntriesAt + kItemEntrySize * k;
        if (!record.Has(at, kItemEntrySize)) break;
        IfpItemEntry e;
        e.column = record.U8(at);
        e.row = record.U8(at + 1);
        e.shown = record.U8(at + 4);
        e.type = record.U8(at + 5);
        e.colourCode = record.U8(at + 6);
        e.textColourCode = record.U8(at + 7);
        e.valueFlags = record.U8(at + 9);
        CopyText(record, at + 12, e.caption.data(), kIfpCaptionBytes);
        if (!e.InGrid()) info.lastOutside = static_cast<int>(info.entries.size());
        info.entries.push_back(e);
    }
    out = std::move(info);
    return true;
}

bool DecodeIfpStates(const RecordView& record, IfpStates& out) {
    if (!record.Has(8, 2) || !HasPage(record)) return false;
    IfpStates states;
    states.page = record.U8(8);
    size_t count = record.U8(9);
    for (size_t k = 0; k < count && record.Has(kEntriesAt + 4 * k, 4); ++k) {
        size_t at = kEntriesAt + 4 * k;
        IfpStateEntry e{record.U8(at), record.U8(at + 1), record.U16(at + 2)};
        if ((e.column < kIfpColumns && e.row < kIfpRows) || e.IsMainSwitch()) states.entries.push_back(e);
    }
    out = std::move(states);
    return true;
}

bool DecodeIfpValueInput(const RecordView& record, IfpValueInput& out) {
    if (!record.Has(8, 2)) return false;
    IfpValueInput v;
    v.column = record.U8(8);
    v.row = record.U8(9);
    v.numberKind = record.U8(10);
    v.maxChars = record.U8(11);
    v.minValue = static_cast<int32_t>(record.U32(12));
    v.maxValue = static_cast<int32_t>(record.U32(16));
    v.flags = record.U16(20);
    out = v;
    return true;
}

uint32_t DecodeIfpValueInputEnd(const RecordView& record) { return record.U32(8); }
