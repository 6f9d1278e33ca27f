// The records that a window message hands to a window of this process. The message carries a token, never
// the record's address: any local process can post the same message code, and a receiver that trusted an
// address in it would free, read or write wherever that process chose. The receiver takes the record by its
// token from the records pending here; a token that is unknown or already taken finds nothing, so nothing
// is freed or written.
//
// Tokens come from one process-wide counter with a random start, so that a token of one kind of record
// never names a record of another kind and an outside process cannot guess a live one from the last.
#pragma once
#include "classlib/SlimLock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace posted_items_detail {

inline uintptr_t NextToken() {
    static SlimLock lock;
    static uintptr_t next = [] {
        std::random_device seed;
        uint64_t start = (static_cast<uint64_t>(seed()) << 32) ^ seed();
        return static_cast<uintptr_t>(start);
    }();
    std::lock_guard<SlimLock> hold(lock);
    if (++next == 0) ++next; // 0 is "no record" in every message
    return next;
}

} // namespace posted_items_detail

// One mailbox per record type and process. Senders may post from any thread; receivers take on theirs.
template <class T> class PostedItems {
public:
    static PostedItems& Instance() {
        static PostedItems mailbox;
        return mailbox;
    }

    // Registers a record for the window `target` and returns its token.
    static uintptr_t Add(std::unique_ptr<T> item, uintptr_t target = 0) {
        return Instance().Store(Entry{std::move(item), nullptr, target});
    }

    // Registers the record, hands its token to `post`, and takes the record back when the post fails.
    static bool Post(std::unique_ptr<T> item, uintptr_t target, const std::function<bool(uintptr_t)>& post) {
        uintptr_t token = Add(std::move(item), target);
        if (post(token)) return true;
        Take(token);
        return false;
    }

    // The record of a token, once: a posted record, or a copy of a lent one. Null for any other token.
    static std::unique_ptr<T> Take(uintptr_t token) {
        if (token == 0) return nullptr;
        PostedItems& self = Instance();
        std::lock_guard<SlimLock> hold(self.m_lock);
        auto found = self.m_items.find(token);
        if (found == self.m_items.end()) {
            ++self.m_refused;
            return nullptr;
        }
        std::unique_ptr<T> item =
            found->second.owned ? std::move(found->second.owned) : std::make_unique<T>(*found->second.lent);
        self.m_items.erase(found);
        return item;
    }

    // Registers a pending record for the window its token is forwarded to, so that it lives as long as
    // that window does; false for a token that is not pending.
    static bool Retarget(uintptr_t token, uintptr_t target) {
        PostedItems& self = Instance();
        std::lock_guard<SlimLock> hold(self.m_lock);
        auto found = self.m_items.find(token);
        if (found == self.m_items.end() || !found->second.owned) return false;
        found->second.target = target;
        return true;
    }

    // Frees the record of a token that will not be delivered; a token already taken is no refusal here.
    static void Discard(uintptr_t token) {
        std::unique_ptr<T> item; // freed outside the lock
        PostedItems& self = Instance();
        std::lock_guard<SlimLock> hold(self.m_lock);
        auto found = self.m_items.find(token);
        if (found == self.m_items.end() || !found->second.owned) return;
        item = std::move(found->second.owned);
        self.m_items.erase(found);
    }

    // A record the sender keeps, registered for the duration of a synchronous send.
    class Loan {
    public:
        explicit Loan(const T& item) : m_token(Instance().Store(Entry{nullptr, &item, 0})) {}
        ~Loan() { Instance().Erase(m_token); }
        Loan(const Loan&) = delete;
        Loan& operator=(const Loan&) = delete;
        uintptr_t Token() const { return m_token; }

    private:
        uintptr_t m_token;
    };

    // Frees the records still pending for a window that goes away (their messages went with it).
    static void DropFor(uintptr_t target) {
        DropIf([target](uintptr_t t) { return t == target; });
    }
    static void DropIf(const std::function<bool(uintptr_t target)>& gone) {
        TakeIf(gone); // freed here, outside the lock
    }
    // Takes back the records pending for the windows that `gone` names, for a sender whose records hold
    // something of its own to give back.
    static std::vector<std::unique_ptr<T>> TakeIf(const std::function<bool(uintptr_t target)>& gone) {
        std::vector<std::unique_ptr<T>> taken;
        PostedItems& self = Instance();
        std::lock_guard<SlimLock> hold(self.m_lock);
        for (auto it = self.m_items.begin(); it != self.m_items.end();) {
            if (it->second.owned && it->second.target && gone(it->second.target)) {
                taken.push_back(std::move(it->second.owned));
                it = self.m_items.erase(it);
            } else {
                ++it;
            }
        }
        return taken;
    }

    static size_t Pending() {
        std::lock_guard<SlimLock> hold(Instance().m_lock);
        return Instance().m_items.size();
    }
    // Tokens refused so far: unknown, or taken before.
    static size_t Refused() {
        std::lock_guard<SlimLock> hold(Instance().m_lock);
        return Instance().m_refused;
    }

private:
    struct Entry {
        std::unique_ptr<T> owned;
        const T* lent;
        uintptr_t target;
    };
    uintptr_t Store(Entry entry) {
        uintptr_t token = posted_items_detail::NextToken();
        std::lock_guard<SlimLock> hold(m_lock);
        m_items.emplace(token, std::move(entry));
        return token;
    }
    void Erase(uintptr_t token) {
        std::lock_guard<SlimLock> hold(m_lock);
        m_items.erase(token);
    }

    SlimLock m_lock;
    std::unordered_map<uintptr_t, Entry> m_items;
    size_t m_refused = 0;
};
