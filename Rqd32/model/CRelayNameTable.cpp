/*
 * Looks up name records by number, adding them on demand.
 */
#include "Rqd32/model/CRelayNameTable.h"

RelayNameRecord& CRelayNameTable::FindOrAdd(int32_t number) {
    auto [it, added] = m_records.try_emplace(number);
    // A fresh record holds number 0 until its key is copied in.
    if (added) it->second.number = number;
    return it->second;
}

const RelayNameRecord* CRelayNameTable::Find(int32_t number) const {
    const auto it = m_records.find(number);
    return it == m_records.end() ? nullptr : &it->second;
}
