// The controller link's keys: the key matrix that the key sheet, the switch strip and the
// remote-operation handling set, the key masks the screen selects, the screen-state bytes of the key
// packet, and the PC keyboard's keys while the pendant is in front.
#include "VpxMain/link/CControllerLink.h"

#include "VpxMain/link/ControllerLink.h"

namespace {

// GetPendantKeyState over a reader of the thread's key state: down(virtual key).
template <typename Down> int16_t KeyStateOf(const CKeyState& keys, uint32_t code, Down down) {
    constexpr int16_t kDown = static_cast<int16_t>(-0x8000);
    if (!keys.Initialised()) return 0;
    if (code == VK_SHIFT)
        return keys.GetEntry(VK_LSHIFT) || keys.GetEntry(VK_RSHIFT) || down(VK_SHIFT) ? kDown : 0;
    int row, bit;
    if (!LocateKey(code, row, bit)) return 0;
    if (keys.GetEntry(code)) return kDown;
    if (code < 0x100 && down(static_cast<int>(code))) return kDown;
    return 0;
}

} // namespace

bool CControllerLink::PendantInFront() const {
    HWND mainRoot = m_mainRoot.load();
    HWND foreground = GetForegroundWindow();
    return mainRoot && foreground && GetAncestor(foreground, GA_ROOTOWNER) == mainRoot;
}

// The PC keyboard's keys, only while a window of the pendant is in front: as the hook reported them, or,
// without the hook, as the system reads them now. The link thread takes no key messages, so its own key
// state (GetKeyState) never shows a key: the system's is read (GetAsyncKeyState). The foreground is asked
// for only while a key is down, and with the hook the system's keys only for the keys held: under Wine
// each question is a round trip through the Wine server, which an idle link would pay at every read.
// Without the hook the system's read goes through the latch too, which the hook may still have told of a
// press (its late call), so that each press goes out once.
// Once the hook is back from a gap (lost, or a call the system may have dropped it for), the keys the
// system holds down are held in the latch: a key held through the gap was read from the system meanwhile,
// and the hook reports no press for it.
void CControllerLink::ReadPcKeys(uint8_t out[8], uint64_t nowUs) {
    auto down = [](uint32_t key) { return (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0; };
    const uint32_t gaps = m_pcHook.Gaps();
    if (m_pcHook.Running()) {
        const uint64_t now = nowUs / 1000;
        if (gaps != m_pcGapsRead && PendantInFront()) m_pcLatch.HoldSystemKeys(now, down);
        m_pcGapsRead = gaps;
        const bool held = m_pcLatch.AnyHeld();
        m_pcLatch.Read(out, now, held && PendantInFront(), down);
        m_pcKeysHeld.store(m_pcLatch.AnyHeld(), std::memory_order_relaxed);
        m_pcReadsWanted = m_pcLatch.WantsReads();
        return;
    }
    uint64_t keys = 0;
    if (m_mainRoot.load())
        for (int i = 0; i < CPcKeyLatch::kKeyCount; ++i)
            if (down(CPcKeyLatch::KeyAt(i))) keys |= uint64_t{1} << i;
    if (keys && !PendantInFront()) keys = 0;
    // A late call still reported its key to the latch: the latch takes the press the system shows, so
    // that it does not go out a second time once the hook is back.
    m_pcLatch.ReadSystem(keys, out, nowUs / 1000);
    m_pcKeysHeld.store(keys != 0, std::memory_order_relaxed);
    m_pcReadsWanted = m_pcLatch.WantsReads();
}

// Link thread 1, at each pass: what the key step does not read in the link's present state (nothing while
// the slots are skipped, paused or disconnecting, or the key socket cannot send; no keys with key sending
// off; the remote server's keys in place of the PC's) is dropped from every store that keeps a tap for the
// next read, so that no tap reaches a packet later than the key slot that follows it. Keys still held stay
// held: they count once reading resumes.
void CControllerLink::DropUnreadKeys(bool read, bool sending) {
    if (!read || !sending || m_keys.RemoteEnabled()) m_pcLatch.DropTaps();
    if (!read || !sending) m_keys.DropHostedTaps();
    if (!read)
        m_keyTimer.DropHeld();
    else if (!sending)
        m_keyTimer.DropHeldKeys();
}

void CControllerLink::SetPendantMainWindow(HWND window) {
    m_mainRoot = window ? GetAncestor(window, GA_ROOTOWNER) : nullptr;
}

int CControllerLink::ResetKeyState() {
    m_keys.Reset();
    return 1;
}

int CControllerLink::EndKeyState() {
    m_keys.End();
    return 1;
}

// Every change of the key or switch bytes below wakes link thread 1, which sends it at once.
void CControllerLink::SetPendantKeyEntry(uint32_t code, uint16_t value) {
    m_keys.SetEntry(code, value);
    WakeLinkThread1();
}

int16_t CControllerLink::GetPendantKeyState(uint32_t code) const {
    return KeyStateOf(m_keys, code, [](int key) { return (GetKeyState(key) & 0x8000) != 0; });
}

int16_t CControllerLink::GetPendantKeyState(uint32_t code, const uint8_t keyboard[256]) const {
    return KeyStateOf(m_keys, code, [keyboard](int key) { return (keyboard[key & 0xFF] & 0x80) != 0; });
}

int CControllerLink::ReadKeyBitmap(uint8_t out[8], uint64_t nowUs) {
    uint8_t pc[8];
    ReadPcKeys(pc, nowUs);
    bool changed = false;
    int result = m_keys.ReadKeyBitmap(pc, out, &changed);
    if (changed) PostLinkEvent(LINK_EVENT_PC_KEYS, 0);
    return result;
}

int CControllerLink::ReadSwitchBytes(uint8_t out[2]) {
    m_keys.ReadSwitchBytes(out);
    return 1;
}

int CControllerLink::SelectKeyMask(uint32_t index, int hosted) {
    int result = m_keys.SelectKeyMask(index, hosted);
    WakeLinkThread1();
    return result;
}

int CControllerLink::SetKeyMaskBytes(const uint8_t mask[8]) {
    int result = m_keys.SetKeyMaskBytes(mask);
    WakeLinkThread1();
    return result;
}

void CControllerLink::SetRemoteKeyBitmap(const uint8_t bitmap[8]) {
    m_keys.SetRemoteKeyBitmap(bitmap);
    WakeLinkThread1();
}

void CControllerLink::EnableRemoteKeyBitmap(uint32_t flag) {
    m_keys.EnableRemoteKeyBitmap(flag);
    WakeLinkThread1();
}

void CControllerLink::SetHostedPassThroughKey(int flag) {
    m_keys.SetHostedPassThroughKey(flag);
    WakeLinkThread1();
}

void CControllerLink::SetHostedTabGuardKey(int flag) {
    m_keys.SetHostedTabGuardKey(flag);
    WakeLinkThread1();
}

void CControllerLink::EnableEscapeOverride(int flag) {
    m_keys.EnableEscapeOverride(flag);
    WakeLinkThread1();
}

void CControllerLink::PulsePendantKey(uint32_t code, uint32_t milliseconds) {
    m_keys.StartTimedPulse(code, milliseconds, LinkClockUs());
    WakeLinkThread1();
}

void CControllerLink::PulseEscapeOverride(uint32_t milliseconds) {
    m_keys.StartTimedPulse(CKeyState::kEscapePulse, milliseconds, LinkClockUs());
    WakeLinkThread1();
}

int CControllerLink::SetModeSwitchMask(uint8_t value) {
    int result = m_keys.SetModeSwitchMask(value);
    WakeLinkThread1();
    return result;
}

void CControllerLink::ClearModeSwitchMask() {
    m_keys.ClearModeSwitchMask();
    WakeLinkThread1();
}

void CControllerLink::StartEmulatedKeyPulse() {
    m_keys.StartEmulatedKeyPulse();
    WakeLinkThread1();
}
