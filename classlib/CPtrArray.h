// A growable array of untyped pointers; the array never owns what they point to.
#pragma once
#include <algorithm>
#include <vector>

class CPtrArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    void SetSize(int n) { m_items.resize(n > 0 ? static_cast<size_t>(n) : 0, nullptr); }
    int Add(void* p) {
        m_items.push_back(p);
        return GetUpperBound();
    }
    void* GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
    void SetAt(int i, void* p) { m_items.at(static_cast<size_t>(i)) = p; }
    void SetAtGrow(int i, void* p) {
        if (i >= GetSize()) SetSize(i + 1);
        SetAt(i, p);
    }
    void* operator[](int i) const { return GetAt(i); }
    void*& operator[](int i) { return m_items.at(static_cast<size_t>(i)); }
    void InsertAt(int i, void* p) { m_items.insert(m_items.begin() + std::clamp(i, 0, GetSize()), p); }
    void RemoveAt(int i, int count = 1) {
        if (i < 0 || i >= GetSize() || count <= 0) return;
        auto first = m_items.begin() + i;
        m_items.erase(first, first + std::min(count, GetSize() - i));
    }
    void RemoveAll() { m_items.clear(); }

private:
    std::vector<void*> m_items;
};
