// What the link posts to the screen's windows and their queue refused, owed until a window takes it. On
// Windows a thread's queue takes 10,000 posted messages and every program's posts count, so another
// program can keep the screen's queue full: a controller record, a link event, a lamp window's wake or the
// loss report that is refused there waits here and is posted again by one driver (a thread of the link)
// at one due time, 10 ms after the last refusal, until it is taken, its window is gone or the link stops.
//
// Posts keep their order: while anything is owed, a new post waits behind it, so that the screen takes
// the link's posts in the order the link made them. A post of which only the latest value counts (a lamp
// word, the status byte, the wait screen, a wake) replaces the one of its kind still owed and takes its
// place at the back; the others (records, the link's state, the reconnection question) each count.
// Nothing here waits for the screen: a post is tried once by the thread that makes it, and later only by
// the driver, which tries each owed post without holding the lock, so that a link thread handing a post
// meanwhile waits for one post at most.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

struct OwedPost {
    enum Kind : uint8_t { kRecord, kEvent, kLampWake };
    Kind kind = kEvent;
    uint32_t code = 0;  // a record's screen code, an event's number
    intptr_t value = 0; // a record's mailbox slot, an event's value
    std::wstring text;  // an event's text

    bool operator==(const OwedPost&) const = default;
};

enum class PostOutcome { kTaken, kRefused, kGone };

// The system's side: posts to the window a post is for, and gives back what a post that is given up holds.
class IOwedPostSink {
public:
    virtual ~IOwedPostSink() = default;
    // One try: taken by the window's queue, refused by it (full), or its window is gone.
    virtual PostOutcome Post(const OwedPost& post) = 0;
    // A post that no window will take (its window is gone, or the link stopped): a record gives its slot
    // back, an order's event opens its gate again.
    virtual void GiveUp(const OwedPost& post) = 0;
};

class COwedPosts {
public:
    // How soon after a refusal the driver tries again: the pace of link thread 2's cycle.
    static constexpr uint64_t kRetryUs = 10000;
    static constexpr uint64_t kNothingOwed = UINT64_MAX;

    enum class Handed { kPosted, kOwed, kGivenUp };

    explicit COwedPosts(IOwedPostSink& sink) : m_sink(sink) {}
    COwedPosts(const COwedPosts&) = delete;
    COwedPosts& operator=(const COwedPosts&) = delete;

    // Any thread: posted now when nothing is owed, else owed behind what is. kOwed: the driver is to be
    // woken (it posts at Due()); kGivenUp: its window is gone (GiveUp was called).
    Handed Hand(OwedPost post, uint64_t nowUs);
    // The driver: from the due time on, posts what is owed in order until the queue refuses one; a post
    // whose window is gone is given up. The next due time, or kNothingOwed.
    uint64_t Drive(uint64_t nowUs);
    // The link stopped: every post owed is given up.
    void GiveUpAll();
    uint64_t Due() const;
    size_t Count() const;
    // A later post that replaces an earlier one still owed: the same kind and code, of which only the
    // latest value counts.
    static bool Replaces(const OwedPost& later, const OwedPost& earlier);

private:
    struct Owed {
        uint64_t id; // which post the driver tried, should a later one replace it meanwhile
        OwedPost post;
    };

    IOwedPostSink& m_sink;
    // Held across a post tried at once: nothing is owed then, and no post overtakes another.
    mutable std::mutex m_lock;
    std::deque<Owed> m_owed;
    uint64_t m_nextId = 0;
    uint64_t m_due = kNothingOwed;
};
