#include "VpxMain/hosted/portable/NotRespondingKeys.h"

std::optional<NotRespondingAnswer> NotRespondingKeys::AnswerOf(uint32_t virtualKey) {
    if (virtualKey == kWaitKey) return NotRespondingAnswer::Wait;
    if (virtualKey == kEndKey) return NotRespondingAnswer::End;
    return std::nullopt;
}

NotRespondingKeys::Step NotRespondingKeys::Take(const Key& key) {
    const std::optional<NotRespondingAnswer> answer = AnswerOf(key.virtualKey);
    if (!answer) return {};
    if (key.up) {
        if (m_pressed != key.virtualKey) return {};
        m_pressed.reset();
        return {true, answer};
    }
    // A repeat of a taken press stays taken; a press of the other key meanwhile replaces it.
    if (m_pressed == key.virtualKey) return {true, std::nullopt};
    if (key.modifierDown || !key.pendantInFront || !key.focusOurs) {
        m_pressed.reset();
        return {};
    }
    m_pressed = key.virtualKey;
    return {true, std::nullopt};
}
