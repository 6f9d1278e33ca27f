#include "VpxMain/link/PendantKeys.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/ControllerLink.h"

#include <atomic>

namespace {
CKeyState g_keys;
std::atomic<HWND> g_mainRoot{nullptr}; // root owner of the main window, found once
std::atomic<bool> g_pcKeysHeld{false}; // the last read found a PC key down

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

// The PC keyboard's keys, only while a window of the pendant is in front. The link thread has no input
// state of its own, so the keys are read asynchronously.
void ReadPcKeys(uint8_t out[8]) {
    for (int i = 0; i < 8; ++i) out[i] = 0;
    HWND mainRoot = g_mainRoot.load();
    HWND foreground = GetForegroundWindow();
    if (!mainRoot || !foreground) return;
    if (GetAncestor(foreground, GA_ROOTOWNER) != mainRoot) return;
    for (const auto& k : kPcKeys)
        if (GetAsyncKeyState(k.vk) & 0x8000) out[k.byte] = static_cast<uint8_t>(out[k.byte] | (1u << k.bit));
}

// Every change of the key or switch bytes wakes link thread 1, which sends it at once.
void Changed() { WakeLinkThread1(); }
} // namespace

CKeyState& PendantKeyState() { return g_keys; }
void SetPendantMainWindow(HWND window) { g_mainRoot = window ? GetAncestor(window, GA_ROOTOWNER) : nullptr; }

int ResetKeyState() {
    g_keys.Reset();
    return 1;
}

int EndKeyState() {
    g_keys.End();
    return 1;
}

void SetPendantKeyEntry(uint32_t code, uint16_t value) {
    g_keys.SetEntry(code, value);
    Changed();
}

void NotePcKeyboardInput() { Changed(); }
bool PcKeysHeld() { return g_pcKeysHeld.load(std::memory_order_relaxed); }
uint16_t GetPendantKeyEntry(uint32_t code) { return g_keys.GetEntry(code); }

namespace {
// GetPendantKeyState over a reader of the thread's key state: down(virtual key).
template <typename Down> int16_t PendantKeyState(uint32_t code, Down down) {
    constexpr int16_t kDown = static_cast<int16_t>(-0x8000);
    if (!g_keys.Initialised()) return 0;
    if (code == VK_SHIFT)
        return g_keys.GetEntry(VK_LSHIFT) || g_keys.GetEntry(VK_RSHIFT) || down(VK_SHIFT) ? kDown : 0;
    int row, bit;
    if (!LocateKey(code, row, bit)) return 0;
    if (g_keys.GetEntry(code)) return kDown;
    if (code < 0x100 && down(static_cast<int>(code))) return kDown;
    return 0;
}
} // namespace

int16_t GetPendantKeyState(uint32_t code) {
    return PendantKeyState(code, [](int key) { return (GetKeyState(key) & 0x8000) != 0; });
}

int16_t GetPendantKeyState(uint32_t code, const uint8_t keyboard[256]) {
    return PendantKeyState(code, [keyboard](int key) { return (keyboard[key & 0xFF] & 0x80) != 0; });
}

int ReadKeyBitmap(uint8_t out[8]) {
    uint8_t pc[8];
    ReadPcKeys(pc);
    bool held = false;
    for (uint8_t b : pc) held = held || b != 0;
    g_pcKeysHeld.store(held, std::memory_order_relaxed);
    bool changed = false;
    int result = g_keys.ReadKeyBitmap(pc, out, &changed);
    if (changed) PostLinkEvent(LINK_EVENT_PC_KEYS, 0);
    return result;
}

int ReadSwitchBytes(uint8_t out[2]) {
    g_keys.ReadSwitchBytes(out);
    return 1;
}

void BuildKeyMasks() { g_keys.BuildKeyMasks(); }
int SelectKeyMask(uint32_t index, int hosted) {
    int result = g_keys.SelectKeyMask(index, hosted);
    Changed();
    return result;
}

int SetKeyMaskBytes(const uint8_t mask[8]) {
    int result = g_keys.SetKeyMaskBytes(mask);
    Changed();
    return result;
}

void SetRemoteKeyBitmap(const uint8_t bitmap[8]) {
    g_keys.SetRemoteKeyBitmap(bitmap);
    Changed();
}

void EnableRemoteKeyBitmap(uint32_t flag) {
    g_keys.EnableRemoteKeyBitmap(flag);
    Changed();
}

void SetHostedKey99(int flag) {
    g_keys.SetHostedKey99(flag);
    Changed();
}

void SetHostedKey802A(int flag) {
    g_keys.SetHostedKey802A(flag);
    Changed();
}

void EnableEscapeOverride(int flag) {
    g_keys.EnableEscapeOverride(flag);
    Changed();
}

int SetEscapeOverrideKey(int flag) {
    int enabled = g_keys.SetEscapeOverrideKey(flag);
    Changed();
    return enabled;
}

void PulsePendantKey(uint32_t code, uint32_t milliseconds) {
    g_keys.StartTimedPulse(code, milliseconds);
    Changed();
}

void PulseEscapeOverride(uint32_t milliseconds) {
    g_keys.StartTimedPulse(CKeyState::kEscapePulse, milliseconds);
    Changed();
}

int SetModeSwitchMask(uint8_t value) {
    int result = g_keys.SetModeSwitchMask(value);
    Changed();
    return result;
}

void ClearModeSwitchMask() {
    g_keys.ClearModeSwitchMask();
    Changed();
}

uint8_t GetModeSwitchPosition() { return g_keys.GetModeSwitchPosition(); }

void StartEmulatedKeyPulse() {
    g_keys.StartEmulatedKeyPulse();
    Changed();
}

void SetAreaLayoutStatus(uint8_t value) { g_keys.SetAreaLayoutStatus(value); }
void SetAreaFontStatus(uint8_t code, int bold, int slot) { g_keys.SetAreaFontStatus(code, bold, slot); }
void SetMainMenuSizeStatus(uint8_t value) { g_keys.SetMainMenuSizeStatus(value); }
void SetPulldownSizeStatus(uint8_t value) { g_keys.SetPulldownSizeStatus(value); }
void SetMainMenuShownStatus(uint8_t value) { g_keys.SetMainMenuShownStatus(value); }
void SetInstListSizeStatus(uint8_t value) { g_keys.SetInstListSizeStatus(value); }
