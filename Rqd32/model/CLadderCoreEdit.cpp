// The core's copy block operations and its relay and register names.
#include <algorithm>

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/RelayNameFile.h"

// ---- Copy block ----

int16_t CLadderCore::CopyLinesToClipboard(std::span<const int32_t> lines) {
    return m_clipboard.CopyLines(*m_store, lines, [this](int id) { ShowCoreMessage(id, kAlertWarning); });
}

int16_t CLadderCore::CutLines(std::span<const int32_t> lines) {
    const int section = Section();
    if (section < 0 || lines.empty()) return -1;
    // Lines are deleted from the last entry back: a list out of order or with a line twice would delete
    // lines that were never copied.
    int32_t previous = -1;
    for (int32_t entry : lines) {
        const int32_t n = entry & 0xFFFF;
        if (n <= previous) return -1;
        previous = n;
    }
    const int32_t remembered = GetCurrentLineNo();
    for (int32_t entry : lines)
        if (Check1LineDrawData(section, entry & 0xFFFF) != 0) return -1;
    // Only lines that are safe in the copy block may be deleted.
    if (CopyLinesToClipboard(lines) != 0) return -1;

    int16_t result = 0;
    if (static_cast<int32_t>(lines.size()) < GetTotalLineNum()) {
        std::size_t deleted = 0;
        LadderLineRecord* scratch = m_gridLine.get();
        for (std::size_t i = lines.size(); i-- > 0;) {
            const int32_t n = lines[i] & 0xFFFF;
            if (ProbeLine(*m_store, n, kProbeGoTo) != 0) {
                result = -1;
                break;
            }
            CommitProbe(*m_store);
            if (TransferLineRecord(*m_store, *scratch, kTransferDelete, false) != 0) {
                result = -1;
                break;
            }
            RenumberJumpsDeleted(n);
            ++deleted;
        }
        if (result != 0) ShowCoreMessage(kMsgCutDeleteFailed, kAlertWarning);
        // Lines deleted before a failure stay deleted: the ladder has changed either way.
        if (deleted == lines.size()) ClearChangeFlags(kChangeLine);
        if (deleted > 0) SetChangeFlags(kChangeLadder);
    } else {
        ShowCoreMessage(kMsgCutEveryLine, kAlertWarning);
        ReportLadderError(kErrCutEveryLine, 3);
        result = -1;
    }
    const int32_t select = std::min(remembered, GetTotalLineNum() - 1);
    if (ProbeLine(*m_store, select, kProbeGoTo) == 0) CommitProbe(*m_store);
    return result;
}

int16_t CLadderCore::PasteLines(int32_t line, int mode) {
    const auto message = [this](int id) { ShowCoreMessage(id, kAlertWarning); };
    int16_t r;
    int32_t inserted = 0;
    if (mode == kTransferOverwrite) {
        if (m_clipboard.GetLineCount() != 1) return -1;
        r = m_clipboard.PasteOverwrite(*m_store, line, message);
        if (r == 0) SetChangeFlags(kChangeLadder);
    } else if (mode == kTransferInsert) {
        r = m_clipboard.PasteInsert(*m_store, line, message, inserted);
    } else {
        return -1;
    }
    // Lines inserted before a failure stay: the ladder has changed either way.
    if (inserted > 0) {
        SetChangeFlags(kChangeLadder);
        RenumberJumpsInserted(line, inserted);
    }
    return r == 0 ? 0 : -1;
}

// ---- Relay and register names ----

CRelayNameTable* CLadderCore::NameTable(int kind) {
    if (kind == kKindRegister) return &m_registerNames;
    if (kind == kKindRelay || kind == kKindWordRelay) return &m_relayNames;
    return nullptr;
}

const CRelayNameTable* CLadderCore::NameTable(int kind) const {
    return const_cast<CLadderCore*>(this)->NameTable(kind);
}

int16_t CLadderCore::SetRelayName(int32_t number, std::u16string_view text, int kind, bool shortName) {
    CRelayNameTable* table = NameTable(kind);
    if (!table) return -1;
    if (text.size() > (shortName ? kShortNameChars : kLongNameChars)) return kErrTextTooLong;
    // A name of a number that is never written to the file would be lost at the next save.
    if (!IsValidNameNumber(number, kind)) return kind == kKindRegister ? kErrValueRange : kErrBadRelayNumber;
    // The file holds one byte per character and one entry per line: refuse now what could not be saved.
    if (!IsStorableName(text, shortName)) {
        ReportLadderError(kErrInputData, 0);
        return kErrInputData;
    }
    RelayNameRecord& record = table->FindOrAdd(number);
    (shortName ? record.shortName : record.longName) = std::u16string(text);
    return 0;
}

int16_t CLadderCore::SetRelayShortName(int32_t number, std::u16string_view text, int kind) {
    return SetRelayName(number, text, kind, true);
}

int16_t CLadderCore::SetRelayLongName(int32_t number, std::u16string_view text, int kind) {
    return SetRelayName(number, text, kind, false);
}

std::u16string CLadderCore::GetRelayShortName(int32_t number, int kind) const {
    std::u16string out;
    GetRelayShortNameFitted(number, out, kind);
    return out;
}

std::u16string CLadderCore::GetRelayLongName(int32_t number, int kind) const {
    const CRelayNameTable* table = NameTable(kind);
    const RelayNameRecord* record = table ? table->Find(number) : nullptr;
    return record ? record->longName : std::u16string();
}

int CLadderCore::GetRelayShortNameFitted(int32_t number, std::u16string& out, int kind) const {
    out.clear();
    const CRelayNameTable* table = NameTable(kind);
    const RelayNameRecord* record = table ? table->Find(number) : nullptr;
    if (!record) return -1;
    out = FitShortName(record->shortName);
    return 0;
}

int32_t CLadderCore::GetRelayAreaAttribute(int area) const { return RelayAreaBytes(area); }
