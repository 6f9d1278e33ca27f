// The jump history of the control: the lines the user jumped to, at most 100, with a current position, so
// that the user can go back and forth between them as in a browser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct CJumpLineLogData {
    int32_t section = -1;
    int32_t line = -1;
    int32_t first = -1; // first and last word of the line
    int32_t last = -1;
};

class CJumpLineLog {
public:
    static constexpr std::size_t kMaxEntries = 100;

    // The word range of a line of a section; false when the line does not exist.
    using RangeLookup = std::function<bool(int section, int32_t line, int32_t& first, int32_t& last)>;

    // Records a jump to a line. Nothing changes when the current entry already names it. Inside the list the
    // position moves on, and an entry that names another line is overwritten and ends the list.
    void Add(const CJumpLineLogData& target);

    // Move the current position; nullptr when there is no such entry (the position then stays).
    const CJumpLineLogData* Back();
    const CJumpLineLogData* Next();
    const CJumpLineLogData* Top();
    const CJumpLineLogData* Last();

    bool IsBackExists() const { return m_current > 0; }
    bool IsNextExists() const {
        return m_current >= 0 && static_cast<std::size_t>(m_current) + 1 < m_entries.size();
    }

    // `count` lines were inserted at `line` of a section: later entries of that section move down.
    void LinesInserted(int section, int32_t line, int32_t count, const RangeLookup& lookup);
    // A line of a section was deleted: its entries go, later entries of that section move up.
    void LineDeleted(int section, int32_t line, const RangeLookup& lookup);

    void Clear();
    const std::vector<CJumpLineLogData>& Entries() const { return m_entries; }
    int Current() const { return m_current; }

private:
    void Relookup(CJumpLineLogData& e, const RangeLookup& lookup);

    std::vector<CJumpLineLogData> m_entries;
    int m_current = -1;
};
