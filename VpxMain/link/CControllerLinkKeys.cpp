// The controller link's keys: the key matrix that the key sheet, the switch strip and the
// remote-operation handling set, the key masks the screen selects, the screen-state bytes of the key
// packet, and the PC keyboard's keys while the pendant is in front.
#include "VpxMain/link/CControllerLink.h"

namespace {

// Where a PC key adds its bit to the key bytes.
struct PcKey {
    int vk;
    int byte;
    int bit;
};
constexpr PcKey kPcKeys[] = {
    {VK_LEFT, 0, 0},    {VK_RIGHT, 0, 1},     {VK_UP, 0, 2},       {VK_DOWN, 0, 3},    {VK_RSHIFT, 4, 6},
    {VK_LSHIFT, 4, 0},  {VK_ESCAPE, 1, 3},    {VK_RETURN, 7, 3},   {VK_SPACE, 7, 4},   {'0', 6, 7},
    {'1', 6, 0},        {'2', 6, 1},          {'3', 6, 2},         {'4', 5, 1},        {'5', 5, 2},
    {'6', 5, 3},        {'7', 4, 2},          {'8', 4, 3},         {'9', 4, 4},        {VK_NUMPAD0, 6, 7},
    {VK_NUMPAD1, 6, 0}, {VK_NUMPAD2, 6, 1},   {VK_NUMPAD3, 6, 2},  {VK_NUMPAD4, 5, 1}, {VK_NUMPAD5, 5, 2},
    {VK_NUMPAD6, 5, 3}, {VK_NUMPAD7, 4, 2},   {VK_NUMPAD8, 4, 3},  {VK_NUMPAD9, 4, 4}, {VK_OEM_PERIOD, 7, 0},
    {VK_DECIMAL, 7, 0}, {VK_OEM_MINUS, 7, 1}, {VK_SUBTRACT, 7, 1},
};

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

// The PC keyboard's keys, only while a window of the pendant is in front. The link thread has no input
// state of its own, so the keys are read asynchronously. The keys first: with none down the foreground
// does not matter, and under Wine each of the two reads is a round trip through the Wine server, which
// an idle link would pay with every key packet.
void CControllerLink::ReadPcKeys(uint8_t out[8]) const {
    bool any = false;
    for (int i = 0; i < 8; ++i) out[i] = 0;
    HWND mainRoot = m_mainRoot.load();
    if (!mainRoot) return;
    for (const auto& k : kPcKeys) {
        if (GetAsyncKeyState(k.vk) & 0x8000) {
            out[k.byte] = static_cast<uint8_t>(out[k.byte] | (1u << k.bit));
            any = true;
        }
    }
    if (!any) return;
    HWND foreground = GetForegroundWindow();
    if (foreground && GetAncestor(foreground, GA_ROOTOWNER) == mainRoot) return;
    for (int i = 0; i < 8; ++i) out[i] = 0;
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

int CControllerLink::ReadKeyBitmap(uint8_t out[8]) {
    uint8_t pc[8];
    ReadPcKeys(pc);
    bool held = false;
    for (uint8_t b : pc) held = held || b != 0;
    m_pcKeysHeld.store(held, std::memory_order_relaxed);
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
    m_keys.StartTimedPulse(code, milliseconds);
    WakeLinkThread1();
}

void CControllerLink::PulseEscapeOverride(uint32_t milliseconds) {
    m_keys.StartTimedPulse(CKeyState::kEscapePulse, milliseconds);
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
