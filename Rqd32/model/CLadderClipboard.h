// The copy block of the control: lines copied, cut and pasted inside one control. The lines are held in the
// control's own memory and never reach the system clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "Rqd32/model/LadderLineStore.h"

// The held lines in the order in which they were listed.
struct LadderClipBlock {
    std::vector<LadderLineRecord> records;
};

class CLadderClipboard {
public:
    // Shows one of the core's messages (a language id) as a warning.
    using Message = std::function<void(int languageId)>;

    // Copies the listed lines (low 16 bits of each entry: a line of the current section) into a new block
    // that replaces the held one. The store is only read. A line that cannot be read shows message 3510 and
    // gives -1; the held block then stays as it was.
    int16_t CopyLines(const LadderLineStore& store, std::span<const int32_t> lines, const Message& message);
    int32_t GetLineCount() const { return m_block ? static_cast<int32_t>(m_block->records.size()) : 0; }
    const LadderClipBlock* Block() const { return m_block.get(); }

    // Overwrites the line with the one held line; -1 without a block (no message) or when that fails
    // (message 3508). The current line number is selected again afterwards.
    int16_t PasteOverwrite(LadderLineStore& store, int32_t line, const Message& message);
    // Inserts the held lines in block order before the line; at a line past the end they follow the last
    // line. `inserted` counts the lines that went in; the first failure stops with -1 and message 3509. The
    // current line number is selected again afterwards.
    int16_t PasteInsert(LadderLineStore& store, int32_t line, const Message& message, int32_t& inserted);

private:
    std::unique_ptr<LadderClipBlock> m_block;
};
