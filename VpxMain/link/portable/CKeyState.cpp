#include "VpxMain/link/portable/CKeyState.h"

#include "VpxMain/link/portable/CKeyPacketTimer.h"

#include <algorithm>

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;

bool Pressed(const KeyMatrix& matrix, uint32_t code) { return matrix.Get(code) != 0; }

// A timed press's state word: its phase, and the count of starts above it.
constexpr uint32_t kPhase = 3, kFree = 0, kToPress = 1, kPressed = 2;
uint32_t Phase(uint32_t state) { return state & kPhase; }
} // namespace

void CKeyState::Load(const std::atomic<uint8_t> (&from)[8], uint8_t out[8]) {
    for (int i = 0; i < 8; ++i) out[i] = from[i].load(kRelaxed);
}

void CKeyState::Store(std::atomic<uint8_t> (&to)[8], const uint8_t in[8]) {
    for (int i = 0; i < 8; ++i) to[i].store(in[i], kRelaxed);
}

void CKeyState::Reset() {
    m_matrix.Clear();
    for (auto& b : m_raw) b.store(0, kRelaxed);
    m_initialised.store(true, kRelaxed);
}

void CKeyState::End() { m_initialised.store(false, kRelaxed); }

void CKeyState::SetEntry(uint32_t code, uint16_t value) {
    if (Initialised()) m_matrix.Set(code, value);
}

uint16_t CKeyState::GetEntry(uint32_t code) const { return Initialised() ? m_matrix.Get(code) : 0; }

int CKeyState::ReadKeyBitmap(const uint8_t pcKeys[8], uint8_t out[8], bool* rawChanged) {
    if (rawChanged) *rawChanged = false;
    for (int i = 0; i < 8; ++i) out[i] = 0;
    if (!Initialised()) return 0;
    uint8_t bytes[kKeyRows];
    m_matrix.Pack(bytes);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(bytes[i] | pcKeys[i]);
    bool changed = false;
    for (int i = 0; i < kKeyRows; ++i)
        if (m_raw[i].load(kRelaxed) != bytes[i]) changed = true;
    if (changed)
        for (int i = 0; i < kKeyRows; ++i) m_raw[i].store(bytes[i], kRelaxed);
    if (rawChanged) *rawChanged = changed;
    for (int i = 0; i < 8; ++i) out[i] = static_cast<uint8_t>(bytes[i] & m_activeMask[i].load(kRelaxed));
    return 1;
}

int CKeyState::ReadSwitchBytes(uint8_t out[2]) {
    out[0] = out[1] = 0;
    if (!Initialised()) return 0;
    uint8_t byte0 = 0;
    if (Pressed(m_matrix, 0x802C)) byte0 |= 0x01;
    if (Pressed(m_matrix, 0x802B)) byte0 |= 0x02;
    bool teach = Pressed(m_matrix, 0x802D), play = Pressed(m_matrix, 0x802E),
         remote = Pressed(m_matrix, 0x802F);
    if (teach + play + remote == 1) m_modeSwitchPosition.store(teach ? 2 : play ? 3 : 1, kRelaxed);
    byte0 = static_cast<uint8_t>(byte0 | ((m_modeSwitchPosition.load(kRelaxed) & 3) << 2));
    out[0] = byte0;
    out[1] = Pressed(m_matrix, 0x8031) ? 15 : 0;
    return 1;
}

uint8_t CKeyState::AdjustSwitchByte0(uint8_t byte0, bool keySending) const {
    uint8_t mask = m_modeSwitchMask.load(kRelaxed);
    if (mask) byte0 &= mask;
    if (!keySending) byte0 &= static_cast<uint8_t>(~0x01);
    if (!Pressed(m_matrix, 0x8030)) byte0 |= 0x20;
    if (Pressed(m_matrix, 0x8031)) byte0 |= 0x40;
    return byte0;
}

bool CKeyState::KeyPulseRunning() const {
    bool timed = false;
    for (const TimedPulse& p : m_timed)
        timed = timed || Phase(p.state.load(std::memory_order_acquire)) != kFree;
    return timed || m_keyPulse.load(kRelaxed) != 0 || m_pulseSlot.load(kRelaxed) != 0;
}

bool CKeyState::StartTimedPulse(uint32_t code, uint32_t milliseconds, uint64_t nowUs) {
    const uint32_t slotMs = static_cast<uint32_t>(kKeySlotUs / 1000);
    const uint64_t slots = std::clamp<uint32_t>((milliseconds + slotMs - 1) / slotMs, 1, 0xFFFF);
    TimedPulse* place = nullptr;
    for (TimedPulse& p : m_timed)
        if (Phase(p.state.load(std::memory_order_acquire)) != kFree && p.code.load(kRelaxed) == code)
            place = &p;
    for (TimedPulse& p : m_timed)
        if (!place && Phase(p.state.load(std::memory_order_acquire)) == kFree) place = &p;
    if (!place) return false;
    place->code.store(code, kRelaxed);
    place->endUs.store(nowUs + slots * kKeySlotUs, kRelaxed);
    const uint32_t starts = (place->state.load(kRelaxed) & ~kPhase) + (kPhase + 1);
    place->state.store(starts | kToPress, std::memory_order_release);
    return true;
}

void CKeyState::PressTimed(uint32_t code, bool down) {
    if (code != kEscapePulse) {
        SetEntry(code, down ? 0x8000 : 0);
        return;
    }
    EnableEscapeOverride(down ? 1 : 0);
    if (down)
        SetEscapeOverrideKey(1);
    else
        m_escapeKey.store(0, kRelaxed);
}

void CKeyState::AdvanceTimedPulses(uint64_t nowUs) {
    for (TimedPulse& p : m_timed) {
        uint32_t state = p.state.load(std::memory_order_acquire);
        if (Phase(state) == kFree) continue;
        // A press started again meanwhile changed the word: the swap fails and the next read takes it.
        if (nowUs < p.endUs.load(kRelaxed)) {
            if (Phase(state) == kToPress) {
                PressTimed(p.code.load(kRelaxed), true);
                p.state.compare_exchange_strong(state, (state & ~kPhase) | kPressed,
                                                std::memory_order_acq_rel);
            }
            continue;
        }
        // Over: released, or never pressed when its whole time passed unread.
        if (Phase(state) == kPressed) PressTimed(p.code.load(kRelaxed), false);
        p.state.compare_exchange_strong(state, state & ~kPhase, std::memory_order_acq_rel);
    }
}

void CKeyState::SetTap(std::atomic<uint8_t>& tap, int flag) {
    if (flag)
        tap.store(3, kRelaxed);
    else
        tap.fetch_and(static_cast<uint8_t>(~1u), kRelaxed);
}

bool CKeyState::ReadTap(std::atomic<uint8_t>& tap) {
    // The value the clear replaced: a press made between a load and a clear would be lost unread.
    return tap.fetch_and(static_cast<uint8_t>(~2u), kRelaxed) != 0;
}

void CKeyState::DropHostedTaps() {
    DropTap(m_hostedPassThrough);
    DropTap(m_hostedTabGuard);
}

void CKeyState::ApplyKeyAdjustments(uint8_t keys[8], bool newSlot) {
    // Key pulse: right Shift for 10 key slots, Tab with it in the last 5.
    if (newSlot) {
        uint16_t pulse = m_keyPulse.load(kRelaxed);
        m_pulseSlot.store(pulse, kRelaxed);
        if (pulse >= 1) m_keyPulse.store(static_cast<uint16_t>(pulse - 1), kRelaxed);
    }
    uint16_t slot = m_pulseSlot.load(kRelaxed);
    if (slot >= 1) keys[4] |= 0x40;
    if (slot >= 1 && slot <= 5) keys[0] |= 0x80;
    // A Space held while the mask changed is not sent until released or joined by another key.
    if (!(m_spaceRelease.load(kRelaxed) & 1)) {
        bool other = false;
        for (int i = 0; i < 7; ++i) other = other || keys[i] != 0;
        if (!(keys[7] & 0x10) || other) m_spaceRelease.fetch_or(1, kRelaxed);
    }
    if (!(m_spaceRelease.load(kRelaxed) & 1)) keys[7] &= static_cast<uint8_t>(~0x10);
    // A hosted key's press counts as read whichever mask is selected: it never shows up later.
    const bool passThrough = ReadTap(m_hostedPassThrough), tabGuard = ReadTap(m_hostedTabGuard);
    if (m_selected.load(kRelaxed) == kHostedKeyMask) {
        keys[0] = static_cast<uint8_t>((keys[0] & ~0x10) | (passThrough ? 0x10 : 0));
        keys[6] = static_cast<uint8_t>((keys[6] & ~0x20) | (tabGuard ? 0x20 : 0));
    }
    if (m_escapeOverride.load(kRelaxed) & 1)
        keys[1] = static_cast<uint8_t>((keys[1] & ~0x08) | (m_escapeKey.load(kRelaxed) ? 0x08 : 0));
}

void CKeyState::ReadRemoteKeys(uint8_t out[8]) const {
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(m_remoteBitmap[i].load(kRelaxed) & m_remoteMask[i].load(kRelaxed));
}

void CKeyState::BuildKeyMasks() {
    uint8_t masks[kKeyMaskCount][8];
    BuildKeyMaskTable(masks);
    for (int m = 0; m < kKeyMaskCount; ++m) Store(m_masks[m], masks[m]);
}

void CKeyState::ApplyMask(const uint8_t candidate[8], uint8_t index) {
    const uint8_t zero[8] = {};
    if (RemoteEnabled()) {
        Store(m_remoteMask, candidate);
        Store(m_activeMask, zero);
    } else {
        Store(m_activeMask, candidate);
        Store(m_remoteMask, zero);
    }
    m_selected.store(index, kRelaxed);
    m_spaceRelease.store(0, kRelaxed);
}

int CKeyState::SelectKeyMask(uint32_t index, int hosted) {
    if (index >= kKeyMaskCount) {
        m_selected.store(kNoKeyMask, kRelaxed);
        return 0xFFFF;
    }
    uint8_t candidate[8];
    Load(m_masks[index], candidate);
    if (hosted == 1) {
        candidate[0] &= static_cast<uint8_t>(~0x10);
        candidate[6] &= static_cast<uint8_t>(~0x20);
    }
    ApplyMask(candidate, static_cast<uint8_t>(index));
    return 0;
}

int CKeyState::SetKeyMaskBytes(const uint8_t mask[8]) {
    ApplyMask(mask, kNoKeyMask);
    return 0;
}

void CKeyState::ActiveKeyMask(uint8_t out[8]) const { Load(m_activeMask, out); }
void CKeyState::RemoteKeyMask(uint8_t out[8]) const { Load(m_remoteMask, out); }
void CKeyState::KeyMask(int index, uint8_t out[8]) const {
    if (index >= 0 && index < kKeyMaskCount) Load(m_masks[index], out);
}

void CKeyState::SetRemoteKeyBitmap(const uint8_t bitmap[8]) { Store(m_remoteBitmap, bitmap); }

void CKeyState::EnableEscapeOverride(int flag) {
    if (flag)
        m_escapeOverride.fetch_or(1, kRelaxed);
    else
        m_escapeOverride.fetch_and(static_cast<uint16_t>(~1u), kRelaxed);
}

int CKeyState::SetEscapeOverrideKey(int flag) {
    int enabled = m_escapeOverride.load(kRelaxed) & 1;
    if (enabled) m_escapeKey.store(flag ? 1 : 0, kRelaxed);
    return enabled;
}

int CKeyState::SetModeSwitchMask(uint8_t value) {
    if (value & 0x0C) m_modeSwitchMask.store(static_cast<uint8_t>(value | 0xF3), kRelaxed);
    return value & 0x0C;
}

uint8_t CKeyState::GetModeSwitchPosition() {
    uint8_t bytes[2];
    if (!ReadSwitchBytes(bytes)) return 0;
    return bytes[0] & 0x0C;
}

void CKeyState::SetAreaFontStatus(uint8_t code, int bold, int slot) {
    if (slot < 0 || slot > 4) return;
    m_areaFont[slot].store(static_cast<uint8_t>(bold ? (code | 0x80) : code), kRelaxed);
}

KeyStatusBytes CKeyState::StatusBytes() const {
    KeyStatusBytes s;
    s.areaLayout = m_areaLayout.load(kRelaxed);
    for (int i = 0; i < 5; ++i) s.areaFont[i] = m_areaFont[i].load(kRelaxed);
    s.mainMenuSize = m_mainMenuSize.load(kRelaxed);
    s.pulldownSize = m_pulldownSize.load(kRelaxed);
    s.mainMenuShown = m_mainMenuShown.load(kRelaxed);
    s.instListSize = m_instListSize.load(kRelaxed);
    return s;
}
