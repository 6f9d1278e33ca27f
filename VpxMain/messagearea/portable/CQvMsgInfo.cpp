/*
 * Keeps the messages in the order they were added, with one current position that its users share.
 * Messages start inactive, get their data block by key and count for GetCurrent, Next and Prev
 * once MarkAllActive has run. The getters also change state: they turn a position of -1 into the
 * first or last message, and clear the position when nothing is active. Next and Prev do nothing
 * while the position is -1, so a getter or SelectNth has to come first.
 */
#include "VpxMain/messagearea/portable/CQvMsgInfo.h"

#include <algorithm>
#include <cstring>

// Destroys the messages, so pointers obtained from GetCurrent, GetCurrentOrLast or At must not be
// used afterwards.
void CQvMsgInfo::RemoveAll() {
    m_messages.clear();
    m_current = -1;
}

int CQvMsgInfo::Add(const std::u16string& text, int32_t iconId, int32_t commandValue, int32_t key) {
    auto message = std::make_unique<CQvMessages>();
    message->text = text;
    message->iconId = iconId;
    message->commandValue = commandValue;
    message->key = key;
    // Each message is its own heap object, so pointers handed out earlier stay valid when the
    // vector grows.
    m_messages.push_back(std::move(message));
    return Count();
}

int CQvMsgInfo::SetData(const uint8_t* data, int32_t key, int32_t length) {
    for (auto& message : m_messages) {
        if (message->key != key) continue;
        // The block holds 128 bytes whatever length the controller gives.
        int32_t n = std::clamp<int32_t>(length, 0, static_cast<int32_t>(sizeof message->data));
        // Cleared first, so that a shorter block leaves no bytes of a longer earlier one; with
        // null data the block stays zero but the length is still recorded.
        std::memset(message->data, 0, sizeof message->data);
        if (data && n > 0) std::memcpy(message->data, data, static_cast<size_t>(n));
        message->dataLength = n;
        return 1;
    }
    return 0;
}

int CQvMsgInfo::MarkAllActive() {
    for (auto& message : m_messages) message->active = 1;
    return 1;
}

// Takes the message at the position and moves on until an active one was taken; at most once round, so
// that a list without an active message leaves the position where it was.
void CQvMsgInfo::Next() {
    if (m_current < 0 || m_messages.empty()) return;
    int count = Count();
    int position = m_current;
    for (int step = 0; step < count; ++step) {
        bool active = m_messages[static_cast<size_t>(position)]->active != 0;
        position = (position + 1) % count;
        if (active) {
            m_current = position;
            return;
        }
    }
}

void CQvMsgInfo::Prev() {
    if (m_current < 0 || m_messages.empty()) return;
    int count = Count();
    int position = m_current;
    for (int step = 0; step < count; ++step) {
        bool active = m_messages[static_cast<size_t>(position)]->active != 0;
        // Adding count before the remainder keeps the result from going negative: from 0 in a list
        // of 3, (0 + 3 - 1) % 3 gives 2.
        position = (position + count - 1) % count;
        if (active) {
            m_current = position;
            return;
        }
    }
}

CQvMessages* CQvMsgInfo::GetCurrent() {
    // This also covers the empty list, so the indexing below has at least one message to find.
    if (CountActive() == 0) {
        m_current = -1;
        return nullptr;
    }
    if (m_current < 0) m_current = 0;
    CQvMessages* message = m_messages[static_cast<size_t>(m_current)].get();
    return message->active ? message : nullptr;
}

CQvMessages* CQvMsgInfo::GetCurrentOrLast() {
    if (CountActive() == 0) {
        m_current = -1;
        return nullptr;
    }
    // Without a position the reading starts at the end of the list. Unlike GetCurrent, the message
    // is returned even when it is inactive itself.
    if (m_current < 0) m_current = Count() - 1;
    return m_messages[static_cast<size_t>(m_current)].get();
}

// 0 and 1 give the head; one past the last clears the position (readers then start from an end); any
// larger number keeps the head.
void CQvMsgInfo::SelectNth(int n) {
    if (m_messages.empty()) {
        m_current = -1;
        return;
    }
    // With three messages, 3 gives index 2, 4 gives -1 and 5 stays at index 0.
    m_current = 0;
    if (n <= 1) return;
    if (n <= Count()) {
        m_current = n - 1;
    } else if (n == Count() + 1) {
        m_current = -1;
    }
}

int CQvMsgInfo::CountActive() const {
    return static_cast<int>(std::count_if(m_messages.begin(), m_messages.end(),
                                          [](const auto& message) { return message->active != 0; }));
}

void CQvMsgInfo::SetMetrics(int maxCharWidth, int height) {
    // Halving first makes the full cell exactly two half cells: a width of 17 gives 8 and 16.
    m_halfCell = maxCharWidth / 2;
    m_lineHeight = height + 8;
    m_cell = 2 * m_halfCell;
}

uint8_t CQvMsgInfo::GetDataByte(int position) {
    // Goes through GetCurrent and so may set or clear the position; without a message, or outside
    // 0 to 127, the byte reads as 0.
    CQvMessages* message = GetCurrent();
    if (!message || position < 0 || position >= static_cast<int>(sizeof message->data)) return 0;
    return message->data[position];
}

int CQvMsgInfo::GetDataLength() {
    CQvMessages* message = GetCurrent();
    return message ? message->dataLength : 0;
}
