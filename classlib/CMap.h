// Maps by key: CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> and the pointer maps built on it.
#pragma once
#include "classlib/CObList.h"
#include "classlib/CString.h"

#include <map>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    bool Lookup(ARG_KEY key, VALUE& value) const {
        auto it = m_items.find(key);
        if (it == m_items.end()) return false;
        value = it->second;
        return true;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { m_items[key] = value; }
    VALUE& operator[](ARG_KEY key) { return m_items[key]; }
    bool RemoveKey(ARG_KEY key) { return m_items.erase(key) > 0; }
    void RemoveAll() { m_items.clear(); }

    // Walks the entries in key order: pos is a key's entry; nullptr past the end.
    POSITION GetStartPosition() const { return Pos(m_items.begin()); }
    void GetNextAssoc(POSITION& pos, KEY& key, VALUE& value) const {
        auto it = m_items.find(*reinterpret_cast<const KEY*>(pos));
        key = it->first;
        value = it->second;
        pos = Pos(std::next(it));
    }

private:
    using Map = std::map<KEY, VALUE>;
    POSITION Pos(typename Map::const_iterator it) const {
        return it == m_items.end() ? nullptr : reinterpret_cast<POSITION>(const_cast<KEY*>(&it->first));
    }
    Map m_items;
};

using CMapWordToPtr = CMap<uint16_t, uint16_t, void*, void*>;
using CMapPtrToPtr = CMap<void*, void*, void*, void*>;
using CMapStringToPtr = CMap<CString, const CString&, void*, void*>;
using CMapStringToString = CMap<CString, const CString&, CString, const CString&>;
