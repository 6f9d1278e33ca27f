#include "Rqd32/model/CJumpLineLog.h"

namespace {

// Entries name a line by section and number: line 3 of the system ladder is not line 3 of the user ladder.
bool SameLine(const CJumpLineLogData& a, const CJumpLineLogData& b) {
    return a.section == b.section && a.line == b.line;
}

} // namespace

void CJumpLineLog::Add(const CJumpLineLogData& target) {
    if (m_current >= 0 && SameLine(m_entries[static_cast<std::size_t>(m_current)], target)) return;
    if (m_entries.empty() || static_cast<std::size_t>(m_current) + 1 >= m_entries.size()) {
        m_entries.push_back(target);
        m_current = static_cast<int>(m_entries.size()) - 1;
    } else {
        ++m_current;
        CJumpLineLogData& next = m_entries[static_cast<std::size_t>(m_current)];
        if (!SameLine(next, target)) {
            next = target;
            m_entries.resize(static_cast<std::size_t>(m_current) + 1);
        }
    }
    if (m_entries.size() > kMaxEntries) {
        m_entries.erase(m_entries.begin());
        if (m_current > 0) --m_current;
    }
}

const CJumpLineLogData* CJumpLineLog::Back() {
    if (m_current <= 0) return nullptr;
    --m_current;
    return &m_entries[static_cast<std::size_t>(m_current)];
}

const CJumpLineLogData* CJumpLineLog::Next() {
    if (!IsNextExists()) return nullptr;
    ++m_current;
    return &m_entries[static_cast<std::size_t>(m_current)];
}

const CJumpLineLogData* CJumpLineLog::Top() {
    if (m_entries.empty()) return nullptr;
    m_current = 0;
    return &m_entries.front();
}

const CJumpLineLogData* CJumpLineLog::Last() {
    if (m_entries.empty()) return nullptr;
    m_current = static_cast<int>(m_entries.size()) - 1;
    return &m_entries.back();
}

void CJumpLineLog::Relookup(CJumpLineLogData& e, const RangeLookup& lookup) {
    if (!lookup || !lookup(e.section, e.line, e.first, e.last)) e.first = e.last = -1;
}

void CJumpLineLog::LinesInserted(int section, int32_t line, int32_t count, const RangeLookup& lookup) {
    for (CJumpLineLogData& e : m_entries) {
        if (e.section == section && e.line >= line) {
            e.line += count;
            Relookup(e, lookup);
        }
    }
}

void CJumpLineLog::LineDeleted(int section, int32_t line, const RangeLookup& lookup) {
    for (std::size_t i = 0; i < m_entries.size();) {
        CJumpLineLogData& e = m_entries[i];
        if (e.section == section && e.line == line) {
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
            if (static_cast<int>(i) <= m_current && m_current > 0) --m_current;
            continue;
        }
        if (e.section == section && e.line > line) {
            e.line -= 1;
            Relookup(e, lookup);
        }
        ++i;
    }
    if (m_entries.empty()) m_current = -1;
}

void CJumpLineLog::Clear() {
    m_entries.clear();
    m_current = -1;
}
