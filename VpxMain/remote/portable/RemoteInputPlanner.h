// Turns the remote client's input records into the records the pendant injects, so that a client can only
// press the pendant's own keys and click on the pendant's own windows. Nothing of a client's record reaches
// the injection as sent: a key is rebuilt from its key code (scan code from the key map, flags only key-up
// and extended), a click from its absolute point, button flags and wheel; the client's time and extra
// value are dropped. Every key and button the client holds is remembered, so that leaving lets all go.
#pragma once
#include "VpxMain/remote/portable/RemoteServerRules.h"

#include <cstdint>
#include <vector>

namespace remote {

// The platform's flag values of the input record, as the client sends them and the pendant injects them.
inline constexpr uint32_t kKeyExtended = 0x0001;
inline constexpr uint32_t kKeyUp = 0x0002;
inline constexpr uint32_t kMouseMove = 0x0001;
inline constexpr uint32_t kMouseLeftDown = 0x0002, kMouseLeftUp = 0x0004;
inline constexpr uint32_t kMouseRightDown = 0x0008, kMouseRightUp = 0x0010;
inline constexpr uint32_t kMouseMiddleDown = 0x0020, kMouseMiddleUp = 0x0040;
inline constexpr uint32_t kMouseWheel = 0x0800;
inline constexpr uint32_t kMouseVirtualDesk = 0x4000;
inline constexpr uint32_t kMouseAbsolute = 0x8000;
inline constexpr uint32_t kMouseButtonDowns = kMouseLeftDown | kMouseRightDown | kMouseMiddleDown;
inline constexpr uint32_t kMouseButtonUps = kMouseLeftUp | kMouseRightUp | kMouseMiddleUp;
// An absolute point runs 0 to 65535 over the primary screen.
inline constexpr int32_t kAbsoluteMax = 65535;

// One record the pendant injects, made by the planner alone.
struct Injection {
    uint32_t type = kInputKeyboard;
    uint16_t vk = 0, scan = 0;
    uint32_t keyFlags = 0;
    int32_t dx = 0, dy = 0;
    uint32_t mouseData = 0, mouseFlags = 0;
    bool operator==(const Injection&) const = default;
};
// The record in the 64-bit platform layout (type, then the union at offset 8); time and extra stay zero.
std::array<uint8_t, kInputRecord64> ToInput64(const Injection& record);

// What the planner asks of the screen.
class IRemoteInputScreen {
public:
    virtual ~IRemoteInputScreen() = default;
    // Whether the foreground window is the pendant's own (its main window, or a window owned by it).
    virtual bool PendantInFront() const = 0;
    // The primary screen's size in pixels, over which absolute points are spread.
    virtual void ScreenSize(int32_t& width, int32_t& height) const = 0;
    // Whether the window under the screen pixel is the pendant's own (followed to its root owner), so that
    // a window of another program lying over the pendant is not clicked through.
    virtual bool PendantAt(int32_t x, int32_t y) const = 0;
    // The key map's scan code of a virtual key (0 for the pendant's own codes).
    virtual uint16_t ScanCode(uint16_t vk) const = 0;
};

// Whether a key of the remote key table is injected as a key: only the pendant's own single-byte codes
// that are not Shift, Ctrl, Alt or a Windows key. The system reads only the low byte of a code, so 0x8011
// would press Ctrl; the other codes only set their bits in the remote key bitmap.
bool IsInjectedKey(uint16_t vk);
// What of a planned record may go out when, just before it is injected, the pendant is no longer in
// front: a key-up as it is, a click's button-ups alone (where the cursor is), so that nothing stays held;
// false for a press, a move or a wheel, which go out only while the pendant is in front.
bool ReleasePart(const Injection& record, Injection& release);

// The pixel that the platform maps an absolute coordinate to: value * extent / 65536, rounded down.
int32_t AbsoluteToPixel(int32_t value, int32_t extent);

// One code 4: the records to inject at once, those to inject after the release delay, and the keyboard
// records that move the remote key bitmap (accepted presses, every release of a table key).
struct InputPlan {
    std::vector<Injection> now;
    std::vector<Injection> later;
    std::vector<RemoteInput> bitmapPresses;
    std::vector<RemoteInput> bitmapReleases;
};

class RemoteInputPlanner {
public:
    // A first mouse record alone, or the keyboard records of the remote key table (presses now, releases
    // later when both kinds come); keys that are not injected only move the bitmap. Presses, clicks and
    // releases of keys the client does not hold need the pendant in front (and a click its point over the
    // pendant); the release of a key or button that the client holds always goes out, so that nothing stays
    // held.
    InputPlan Plan(const std::vector<RemoteInput>& records, const IRemoteInputScreen& screen);
    // The client leaves: a key-up for every key it holds, a button-up (where the cursor is) for every
    // button; then it holds nothing.
    std::vector<Injection> ReleaseAll(const IRemoteInputScreen& screen);
    const std::vector<uint16_t>& HeldKeys() const { return m_keys; }
    // The button-down flags of the buttons the client holds.
    uint32_t HeldButtons() const { return m_buttons; }

private:
    void PlanMouse(const RemoteInput& record, const IRemoteInputScreen& screen, InputPlan& plan);
    void PlanKey(const RemoteInput& record, const IRemoteInputScreen& screen, InputPlan& plan);
    bool Holds(uint16_t vk) const;
    void Forget(uint16_t vk);

    std::vector<uint16_t> m_keys;
    uint32_t m_buttons = 0;
};

} // namespace remote
