#include "VpxMain/link/portable/COwedPosts.h"

#include "VpxMain/base/portable/LinkEvents.h"

#include <algorithm>

namespace {

// Events of which only the latest value counts: a state the screen shows, or a wake whose value the
// screen takes from the link (CLinkEventGate). The link's state, its text and the reconnection question
// each count.
bool LatestOnly(uint32_t event) {
    switch (event) {
    case LINK_EVENT_LANGUAGE:
    case LINK_EVENT_LAMP_2000:
    case LINK_EVENT_WATCHDOG:
    case LINK_EVENT_LAMPS:
    case LINK_EVENT_STATUS_BYTE:
    case LINK_EVENT_WAIT_SCREEN:
    case LINK_EVENT_LAMP_BLINK:
    case LINK_EVENT_PC_KEYS:
        return true;
    default:
        return false;
    }
}

} // namespace

bool COwedPosts::Replaces(const OwedPost& later, const OwedPost& earlier) {
    if (later.kind != earlier.kind) return false;
    if (later.kind == OwedPost::kLampWake) return true;
    return later.kind == OwedPost::kEvent && later.code == earlier.code && LatestOnly(later.code);
}

COwedPosts::Handed COwedPosts::Hand(OwedPost post, uint64_t nowUs) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed.empty()) {
        const PostOutcome outcome = m_sink.Post(post);
        if (outcome == PostOutcome::kTaken) return Handed::kPosted;
        if (outcome == PostOutcome::kGone) {
            m_sink.GiveUp(post);
            return Handed::kGivenUp;
        }
        m_due = nowUs + kRetryUs;
        m_owed.push_back({m_nextId++, std::move(post)});
        return Handed::kOwed;
    }
    // Replaced: the earlier value goes, the later one waits at the back, after what came before it.
    const auto old = std::find_if(m_owed.begin(), m_owed.end(),
                                  [&](const Owed& earlier) { return Replaces(post, earlier.post); });
    if (old != m_owed.end()) m_owed.erase(old);
    m_owed.push_back({m_nextId++, std::move(post)});
    return Handed::kOwed;
}

uint64_t COwedPosts::Drive(uint64_t nowUs) {
    for (;;) {
        Owed next;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (m_owed.empty()) return m_due = kNothingOwed;
            if (nowUs < m_due) return m_due;
            next = m_owed.front();
        }
        // Tried outside the lock: while it stays owed (at the front), a post handed meanwhile waits behind
        // it.
        const PostOutcome outcome = m_sink.Post(next.post);
        std::lock_guard<std::mutex> hold(m_lock);
        if (outcome == PostOutcome::kRefused) return m_due = nowUs + kRetryUs;
        if (outcome == PostOutcome::kGone) m_sink.GiveUp(next.post);
        // Gone from the front when a later value replaced it meanwhile: that one is still owed.
        if (!m_owed.empty() && m_owed.front().id == next.id) m_owed.pop_front();
    }
}

void COwedPosts::GiveUpAll() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const Owed& owed : m_owed) m_sink.GiveUp(owed.post);
    m_owed.clear();
    m_due = kNothingOwed;
}

uint64_t COwedPosts::Due() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_owed.empty() ? kNothingOwed : m_due;
}

size_t COwedPosts::Count() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_owed.size();
}
