#include "VpxMain/hosted/portable/HostedResponseState.h"

#include "shared/HostedProgramProtocol.h"
#include "shared/LadderEditorProtocol.h"

#include <algorithm>

namespace hosted {

namespace {

constexpr uint32_t kEditorOrder[] = {TELA_SAVE_RESULT, TELA_LOCALE, TELA_LAYOUT,
                                     TELA_USER_LEVEL,  TELA_ACTIVE, TELA_MESSAGE_FLAG};
constexpr uint32_t kUserProgramOrder[] = {VPX2EXE_LANGUAGE_CMD, VPX2EXE_CONTROL_CMD, VPX2EXE_STATUS_CMD,
                                          VPX2EXE_MESSAGE_CMD};

} // namespace

bool VerdictCouldBeOurs(bool insideSentMessage, bool heldNow, uint64_t holdEndedMs, uint64_t nowMs) {
    if (insideSentMessage || heldNow) return true;
    return holdEndedMs != 0 && nowMs < holdEndedMs + kNotRespondingMs;
}

std::span<const uint32_t> LadderEditorOwedOrder() { return kEditorOrder; }

std::span<const uint32_t> UserProgramOwedOrder() { return kUserProgramOrder; }

void HostedResponseState::Started() {
    std::vector<uint32_t> order = std::move(m_order);
    *this = HostedResponseState{};
    m_order = std::move(order);
}

bool HostedResponseState::Responded() {
    const bool held = m_sendsHeldBack;
    m_silentSinceMs = 0;
    m_askAfterMs = 0;
    m_sendsHeldBack = false;
    return held;
}

bool HostedResponseState::ProbeReturned() {
    m_probeOut = false;
    return Responded();
}

void HostedResponseState::CheckFailed(uint64_t nowMs) {
    if (m_silentSinceMs) return;
    m_silentSinceMs = nowMs ? nowMs : 1;
    m_askAfterMs = m_silentSinceMs + kAskAfterMs;
}

void HostedResponseState::SendFailed(uint32_t code, uint64_t nowMs) {
    m_sendsHeldBack = true;
    m_failedCode = code;
    CheckFailed(nowMs);
}

void HostedResponseState::OperatorWaits(uint64_t nowMs) {
    if (!Responds()) m_askAfterMs = nowMs + kAskAfterMs;
}

bool HostedResponseState::OperatorEnds(uint64_t nowMs) {
    if (m_ending || m_ended) return false;
    m_ending = true;
    m_endChosenMs = nowMs;
    return true;
}

bool HostedResponseState::AskOperatorNow(uint64_t nowMs) const {
    return !Responds() && !m_ending && !m_ended && nowMs >= m_askAfterMs;
}

void HostedResponseState::Owe(uint32_t code, const uint8_t* data, size_t length) {
    if (std::find(m_order.begin(), m_order.end(), code) == m_order.end()) return;
    m_owed[code].assign(data, data + (data ? length : 0));
}

std::vector<OwedRecord> HostedResponseState::TakeOwed() {
    std::vector<OwedRecord> due;
    for (uint32_t code : m_order) {
        auto at = m_owed.find(code);
        if (at != m_owed.end()) due.push_back({code, std::move(at->second)});
    }
    m_owed.clear();
    return due;
}

} // namespace hosted
