// A doubly linked list of object pointers. A position is a node: it stays valid while other entries
// come and go. The list never deletes the objects it holds.
#pragma once
#include "classlib/CObject.h"

struct __POSITION;
using POSITION = __POSITION*;

class CObList {
public:
    CObList() = default;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;
    ~CObList() { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    POSITION AddHead(CObject* p) { return InsertBefore(GetHeadPosition(), p); }
    POSITION AddTail(CObject* p) { return InsertAfter(GetTailPosition(), p); }
    CObject* GetHead() const { return m_head->item; }
    CObject* GetTail() const { return m_tail->item; }
    CObject* RemoveHead() { return Unlink(m_head); }
    CObject* RemoveTail() { return Unlink(m_tail); }
    void RemoveAll() {
        while (m_head) Unlink(m_head);
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    // The entry at pos; pos moves to the next (or previous) entry, nullptr past the end.
    CObject* GetNext(POSITION& pos) const {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->item;
    }
    CObject* GetPrev(POSITION& pos) const {
        Node* n = NodeOf(pos);
        pos = Pos(n->prev);
        return n->item;
    }
    CObject* GetAt(POSITION pos) const { return NodeOf(pos)->item; }
    void SetAt(POSITION pos, CObject* p) { NodeOf(pos)->item = p; }
    void RemoveAt(POSITION pos) { Unlink(NodeOf(pos)); }

    // Inserts before pos (at the head when pos is nullptr).
    POSITION InsertBefore(POSITION pos, CObject* p) {
        Node* at = NodeOf(pos);
        Node* n = new Node{p, at ? at->prev : nullptr, at};
        if (!at) {
            n->next = m_head;
            if (m_head)
                m_head->prev = n;
            else
                m_tail = n;
            m_head = n;
        } else {
            if (at->prev)
                at->prev->next = n;
            else
                m_head = n;
            at->prev = n;
        }
        ++m_count;
        return Pos(n);
    }
    // Inserts after pos (at the tail when pos is nullptr).
    POSITION InsertAfter(POSITION pos, CObject* p) {
        Node* at = NodeOf(pos);
        if (!at) {
            Node* n = new Node{p, m_tail, nullptr};
            if (m_tail)
                m_tail->next = n;
            else
                m_head = n;
            m_tail = n;
            ++m_count;
            return Pos(n);
        }
        return at->next ? InsertBefore(Pos(at->next), p) : InsertAfter(nullptr, p);
    }
    POSITION Find(CObject* p, POSITION after = nullptr) const {
        for (Node* n = after ? NodeOf(after)->next : m_head; n; n = n->next)
            if (n->item == p) return Pos(n);
        return nullptr;
    }
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0) n = n->next;
        return Pos(n);
    }

private:
    struct Node {
        CObject* item;
        Node* prev;
        Node* next;
    };
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION pos) { return reinterpret_cast<Node*>(pos); }
    CObject* Unlink(Node* n) {
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        CObject* p = n->item;
        delete n;
        --m_count;
        return p;
    }
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};
