// One table of names (relays, or registers): a record per named number with a short name (shown under the
// part in the grid) and a long name (shown in lists), kept in ascending order of number.
#pragma once

#include <cstdint>
#include <map>
#include <string>

inline constexpr std::size_t kShortNameChars = 8;
inline constexpr std::size_t kLongNameChars = 60;

struct RelayNameRecord {
    std::u16string shortName;
    std::u16string longName;
    int32_t number = 0;
};

class CRelayNameTable {
public:
    // The record of a number; a new one with empty names when there is none.
    RelayNameRecord& FindOrAdd(int32_t number);
    const RelayNameRecord* Find(int32_t number) const;
    void Clear() { m_records.clear(); }
    bool Empty() const { return m_records.empty(); }
    std::size_t Size() const { return m_records.size(); }
    // In ascending order of number.
    const std::map<int32_t, RelayNameRecord>& Records() const { return m_records; }

private:
    std::map<int32_t, RelayNameRecord> m_records;
};
