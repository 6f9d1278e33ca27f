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
        m_owed.push_back(std::move(post));
        return Handed::kOwed;
    }
    // Replaced: the earlier value goes, the later one waits at the back, after what came before it.
    const auto old = std::find_if(m_owed.begin(), m_owed.end(),
                                  [&](const OwedPost& earlier) { return Replaces(post, earlier); });
    if (old != m_owed.end()) m_owed.erase(old);
    m_owed.push_back(std::move(post));
    return Handed::kOwed;
}

uint64_t COwedPosts::Drive(uint64_t nowUs) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_owed.empty()) return m_due = kNothingOwed;
    if (nowUs < m_due) return m_due;
    while (!m_owed.empty()) {
        const PostOutcome outcome = m_sink.Post(m_owed.front());
        if (outcome == PostOutcome::kRefused) return m_due = nowUs + kRetryUs;
        if (outcome == PostOutcome::kGone) m_sink.GiveUp(m_owed.front());
        m_owed.pop_front();
    }
    return m_due = kNothingOwed;
}

void COwedPosts::GiveUpAll() {
    std::lock_guard<std::mutex> hold(m_lock);
    for (const OwedPost& post : m_owed) m_sink.GiveUp(post);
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
