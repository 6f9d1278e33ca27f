/*
 * Tracks one owed picture, however many messages arrive.
 */
#include "KelvadraCE/portable/PictureSchedule.h"

#include <algorithm>

void PictureSchedule::Handled(Clock::time_point now) {
    // Later messages leave the start time alone, so a steady stream can't postpone the limit.
    if (!m_owed) m_owedSince = now;
    m_owed = true;
    m_lastHandled = now;
}

PictureSchedule::Step PictureSchedule::Due(Clock::time_point now) const {
    if (!m_owed) return {};
    // A 70 ms drawing raises the limit to 630 ms.
    const bool overdue = now - m_owedSince >= std::max(kLongestWait, kWaitPerDrawing * m_lastDrawing);
    if (!overdue && now - m_lastHandled < kQuiet) return {Step::Wait, m_lastHandled + kQuiet - now, false};
    return {Step::Draw, {}, !overdue};
}

void PictureSchedule::Drawn(Clock::duration took) {
    m_owed = false;
    m_lastDrawing = took;
}
