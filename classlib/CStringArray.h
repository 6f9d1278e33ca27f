// A growable array of texts.
#pragma once
#include "classlib/CString.h"

#include <algorithm>
#include <vector>

class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return m_items.empty(); }
    void SetSize(int n) { m_items.resize(n > 0 ? static_cast<size_t>(n) : 0); }
    int Add(const CString& s) {
        m_items.push_back(s);
        return GetUpperBound();
    }
    const CString& GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
    CString& ElementAt(int i) { return m_items.at(static_cast<size_t>(i)); }
    void SetAt(int i, const CString& s) { m_items.at(static_cast<size_t>(i)) = s; }
    void SetAtGrow(int i, const CString& s) {
        if (i >= GetSize()) SetSize(i + 1);
        SetAt(i, s);
    }
    const CString& operator[](int i) const { return GetAt(i); }
    CString& operator[](int i) { return ElementAt(i); }
    void InsertAt(int i, const CString& s) { m_items.insert(m_items.begin() + Clamp(i), s); }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || i >= GetSize() || count <= 0) return;
        auto first = m_items.begin() + i;
        m_items.erase(first, first + std::min(count, GetSize() - i));
    }
    void RemoveAll() { m_items.clear(); }

private:
    int Clamp(int i) const { return i < 0 ? 0 : i > GetSize() ? GetSize() : i; }
    std::vector<CString> m_items;
};
