#include "VpxMain/link/portable/CPcKeyLatch.h"

namespace {

// A virtual key and the place of its pendant key in the key bytes.
struct PcKey {
    uint32_t virtualKey;
    int byte;
    int bit;
};
constexpr PcKey kPcKeys[CPcKeyLatch::kKeyCount] = {
    {0x25, 0, 0}, // VK_LEFT
    {0x27, 0, 1}, // VK_RIGHT
    {0x26, 0, 2}, // VK_UP
    {0x28, 0, 3}, // VK_DOWN
    {0xA1, 4, 6}, // VK_RSHIFT
    {0xA0, 4, 0}, // VK_LSHIFT
    {0x1B, 1, 3}, // VK_ESCAPE
    {0x0D, 7, 3}, // VK_RETURN
    {0x20, 7, 4}, // VK_SPACE
    {'0', 6, 7},
    {'1', 6, 0},
    {'2', 6, 1},
    {'3', 6, 2},
    {'4', 5, 1},
    {'5', 5, 2},
    {'6', 5, 3},
    {'7', 4, 2},
    {'8', 4, 3},
    {'9', 4, 4},
    // VK_NUMPAD0 to VK_NUMPAD9 at the places of the digits.
    {0x60, 6, 7},
    {0x61, 6, 0},
    {0x62, 6, 1},
    {0x63, 6, 2},
    {0x64, 5, 1},
    {0x65, 5, 2},
    {0x66, 5, 3},
    {0x67, 4, 2},
    {0x68, 4, 3},
    {0x69, 4, 4},
    {0xBE, 7, 0}, // VK_OEM_PERIOD
    {0x6E, 7, 0}, // VK_DECIMAL
    {0xBD, 7, 1}, // VK_OEM_MINUS
    {0x6D, 7, 1}, // VK_SUBTRACT
};

} // namespace

int CPcKeyLatch::IndexOf(uint32_t virtualKey) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kPcKeys[i].virtualKey == virtualKey) return i;
    return -1;
}

uint32_t CPcKeyLatch::KeyAt(int index) { return kPcKeys[index].virtualKey; }

bool CPcKeyLatch::Press(int index, uint64_t nowMs, bool pendantInFront) {
    if (index < 0 || index >= kKeyCount || !pendantInFront) return false;
    // Counted before the key reads down: a read that sees it down then sees its press too, and never takes
    // a press already shown as held for a second one. The keyboard's repeat of a key down is no new press.
    const bool fresh = !(m_keys[index].load() & kDown);
    if (fresh) m_unshown[index].fetch_add(1);
    m_keys[index].store(nowMs << 1 | kDown);
    m_pressed.fetch_or(uint64_t{1} << index);
    return true;
}

bool CPcKeyLatch::Release(int index) {
    if (index < 0 || index >= kKeyCount) return false;
    return (m_keys[index].fetch_and(~kDown) & kDown) != 0;
}

bool CPcKeyLatch::TakeRelease(int index, uint64_t key) {
    // A press or a release after the system's answer changed the word: it then says whether the key is
    // held (a whole tap during the answer leaves it up, a press still held keeps it down).
    if (m_keys[index].compare_exchange_strong(key, key & ~kDown)) return true;
    return (key & kDown) == 0;
}

bool CPcKeyLatch::Show(int index, uint64_t nowMs, bool held, bool tapped) {
    const bool shown = (m_shown >> index) & 1;
    const bool unshown = m_unshown[index].load() != 0;
    // A press not yet shown of a key shown down: the key was released in between, which shows first.
    const bool show = shown ? (held || tapped) && !unshown : held || tapped || unshown;
    if (show == shown) return shown;
    if (nowMs < m_steadyUntilMs[index]) {
        // Too soon after its last change: a tap waits for the next read.
        if (tapped) m_pressed.fetch_or(uint64_t{1} << index);
        return shown;
    }
    m_steadyUntilMs[index] = nowMs + kShowMs;
    if (show && unshown) m_unshown[index].fetch_sub(1);
    return show;
}

void CPcKeyLatch::ShowAll(uint64_t held, uint8_t out[8], uint64_t nowMs) {
    const uint64_t taps = m_pressed.exchange(0);
    uint64_t shows = 0;
    for (int i = 0; i < kKeyCount; ++i)
        if (Show(i, nowMs, (held >> i) & 1, (taps >> i) & 1)) shows |= uint64_t{1} << i;
    m_shown = shows;
    Pack(shows, out);
}

void CPcKeyLatch::ReadSystem(uint64_t systemKeys, uint8_t out[8], uint64_t nowMs) {
    // A key shown down that the system still reads down keeps showing: a press the hook reported for it
    // since is the one shown (the report came late), not a release and a press in between.
    for (int i = 0; i < kKeyCount; ++i)
        if ((systemKeys >> i & 1) && (m_shown >> i & 1)) m_unshown[i].store(0);
    ShowAll(systemKeys, out, nowMs);
}

bool CPcKeyLatch::AnyHeld() const {
    for (const auto& key : m_keys)
        if (key.load() & kDown) return true;
    return false;
}

bool CPcKeyLatch::WantsReads() const {
    if (m_shown || m_pressed.load() || AnyHeld()) return true;
    for (const auto& presses : m_unshown)
        if (presses.load()) return true;
    return false;
}

void CPcKeyLatch::DropTaps() {
    m_pressed.store(0);
    for (auto& presses : m_unshown) presses.store(0);
    m_shown = 0;
}

void CPcKeyLatch::Clear() {
    for (auto& key : m_keys) key.store(0);
    DropTaps();
    for (auto& until : m_steadyUntilMs) until = 0;
}

void CPcKeyLatch::Pack(uint64_t keys, uint8_t out[8]) {
    for (int i = 0; i < 8; ++i) out[i] = 0;
    for (int i = 0; i < kKeyCount; ++i)
        if (keys & (uint64_t{1} << i))
            out[kPcKeys[i].byte] = static_cast<uint8_t>(out[kPcKeys[i].byte] | (1u << kPcKeys[i].bit));
}
