#include "Rqd32/model/CLadderClipboard.h"

#include "Rqd32/model/LadderErrorText.h"

namespace {

int16_t SelectStoreLine(LadderLineStore& store, int32_t line) {
    const int16_t r = ProbeLine(store, line, kProbeGoTo);
    if (r == 0) CommitProbe(store);
    return r;
}

void Show(const CLadderClipboard::Message& message, int id) {
    if (message) message(id);
}

} // namespace

int16_t CLadderClipboard::CopyLines(const LadderLineStore& store, std::span<const int32_t> lines,
                                    const Message& message) {
    // The lines are walked on a copy, so that the store's current line and probe never move.
    auto work = std::make_unique<LadderLineStore>(store);
    auto block = std::make_unique<LadderClipBlock>();
    block->records.reserve(lines.size());
    for (int32_t entry : lines) {
        auto record = std::make_unique<LadderLineRecord>();
        // A line that cannot be probed would leave the probe on another line: that line must not be copied.
        if (SelectStoreLine(*work, entry & 0xFFFF) != 0 ||
            TransferLineRecord(*work, *record, kTransferRead, false) != 0 || record->count == 0) {
            Show(message, kMsgCopyFailed);
            return -1;
        }
        block->records.push_back(*record);
    }
    m_block = std::move(block);
    return 0;
}

int16_t CLadderClipboard::PasteOverwrite(LadderLineStore& store, int32_t line, const Message& message) {
    const int32_t remembered = GetCurrentLineNo(store);
    if (!m_block) return -1;
    int16_t r = -1;
    if (m_block->records.size() == 1 && SelectStoreLine(store, line) == 0) {
        LadderLineRecord record = m_block->records.front();
        r = TransferLineRecord(store, record, kTransferOverwrite, false) == 0 ? 0 : -1;
    }
    if (r != 0) Show(message, kMsgPasteFailed);
    SelectStoreLine(store, remembered);
    return r;
}

int16_t CLadderClipboard::PasteInsert(LadderLineStore& store, int32_t line, const Message& message,
                                      int32_t& inserted) {
    inserted = 0;
    const int32_t remembered = GetCurrentLineNo(store);
    if (!m_block) return -1;
    int32_t target = line;
    for (const LadderLineRecord& held : m_block->records) {
        LadderLineRecord record = held;
        int16_t r;
        if (SelectStoreLine(store, target) == 0) {
            r = TransferLineRecord(store, record, kTransferInsert, true);
        } else {
            // Past the end: after the last line, so that the held lines keep their order.
            const int32_t lines = GetTotalLineNum(store);
            r = lines > 0 ? SelectStoreLine(store, lines - 1) : 0;
            if (r == 0) r = TransferLineRecord(store, record, kTransferInsert, false);
        }
        if (r != 0) {
            Show(message, kMsgPasteInsertFailed);
            SelectStoreLine(store, remembered);
            return -1;
        }
        ++inserted;
        ++target;
    }
    SelectStoreLine(store, remembered);
    return 0;
}
