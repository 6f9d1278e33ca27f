#include "VpxMain/remote/portable/RemoteInputPlanner.h"

#include <algorithm>

namespace remote {

namespace {

// What a click may do: move to an absolute point, press or release the three buttons, turn the wheel.
constexpr uint32_t kMouseAllowed =
    kMouseMove | kMouseAbsolute | kMouseButtonDowns | kMouseButtonUps | kMouseWheel;

template <typename T> void Put(std::array<uint8_t, kInputRecord64>& out, size_t at, T value) {
    for (size_t i = 0; i < sizeof(T); ++i)
        out[at + i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
}

bool InAbsoluteRange(int32_t value) { return value >= 0 && value <= kAbsoluteMax; }

// Shift, Ctrl, Alt and the Windows keys, either side: never injected, so that no record can make a
// shortcut of the system out of the pendant's keys.
bool IsModifier(uint16_t vk) {
    return vk == 0x10 || vk == 0x11 || vk == 0x12 || vk == 0x5B || vk == 0x5C || (vk >= 0xA0 && vk <= 0xA5);
}

Injection KeyInjection(uint16_t vk, bool up, const IRemoteInputScreen& screen) {
    Injection key;
    key.type = kInputKeyboard;
    key.vk = vk;
    key.scan = screen.ScanCode(vk);
    key.keyFlags = up ? (kKeyExtended | kKeyUp) : kKeyExtended;
    return key;
}

Injection ButtonUps(uint32_t ups) {
    Injection up;
    up.type = kInputMouse;
    up.mouseFlags = ups;
    return up;
}

} // namespace

std::array<uint8_t, kInputRecord64> ToInput64(const Injection& r) {
    std::array<uint8_t, kInputRecord64> out{};
    Put(out, 0, r.type);
    if (r.type == kInputMouse) {
        Put(out, 8, r.dx);
        Put(out, 12, r.dy);
        Put(out, 16, r.mouseData);
        Put(out, 20, r.mouseFlags);
    } else {
        Put(out, 8, r.vk);
        Put(out, 10, r.scan);
        Put(out, 12, r.keyFlags);
    }
    return out;
}

int32_t AbsoluteToPixel(int32_t value, int32_t extent) {
    return static_cast<int32_t>((static_cast<int64_t>(value) * extent) >> 16);
}

InputPlan RemoteInputPlanner::Plan(const std::vector<RemoteInput>& records,
                                   const IRemoteInputScreen& screen) {
    InputPlan plan;
    if (records.empty()) return plan;
    if (records.front().type == kInputMouse) {
        PlanMouse(records.front(), screen, plan);
        return plan;
    }
    // All presses first, then all releases, as they are injected; the front window is asked for each.
    for (const RemoteInput& r : records)
        if (r.IsPress()) PlanKey(r, screen, plan);
    for (const RemoteInput& r : records)
        if (!r.IsPress()) PlanKey(r, screen, plan);
    return plan;
}

bool IsInjectedKey(uint16_t vk) { return vk < 0x100 && !IsModifier(vk); }

bool ReleasePart(const Injection& record, Injection& release) {
    if (record.type == kInputKeyboard) {
        release = record;
        return (record.keyFlags & kKeyUp) != 0;
    }
    release = ButtonUps(record.mouseFlags & kMouseButtonUps);
    return release.mouseFlags != 0;
}

void RemoteInputPlanner::PlanMouse(const RemoteInput& record, const IRemoteInputScreen& screen,
                                   InputPlan& plan) {
    const uint32_t flags = record.mouseFlags;
    // Only a move to an absolute point on the primary screen can be checked before it is made: without
    // MOVE the buttons act wherever the cursor is, and the virtual desk maps the point differently.
    bool allowed = (flags & kMouseMove) && (flags & kMouseAbsolute) && !(flags & kMouseVirtualDesk) &&
                   InAbsoluteRange(record.dx) && InAbsoluteRange(record.dy) && screen.PendantInFront();
    if (allowed) {
        int32_t width = 0, height = 0;
        screen.ScreenSize(width, height);
        allowed = width > 0 && height > 0 &&
                  screen.PendantAt(AbsoluteToPixel(record.dx, width), AbsoluteToPixel(record.dy, height));
    }
    if (!allowed) {
        // A refused record still lets go of the buttons the client holds, where the cursor is.
        const uint32_t ups = flags & kMouseButtonUps & (m_buttons << 1);
        if (ups) {
            plan.now.push_back(ButtonUps(ups));
            m_buttons &= ~(ups >> 1);
        }
        return;
    }
    Injection click;
    click.type = kInputMouse;
    click.dx = record.dx;
    click.dy = record.dy;
    click.mouseFlags = flags & kMouseAllowed;
    click.mouseData = (flags & kMouseWheel) ? record.mouseData : 0;
    plan.now.push_back(click);
    // The platform presses before it releases: a record with both is a whole click.
    m_buttons = (m_buttons | (flags & kMouseButtonDowns)) & ~((flags & kMouseButtonUps) >> 1);
}

void RemoteInputPlanner::PlanKey(const RemoteInput& record, const IRemoteInputScreen& screen,
                                 InputPlan& plan) {
    if (record.type != kInputKeyboard || !IsRemoteKey(record.vk)) return;
    const uint16_t vk = record.vk;
    const bool injected = IsInjectedKey(vk);
    if (record.IsPress()) {
        if (!screen.PendantInFront()) return;
        plan.bitmapPresses.push_back(record);
        if (!injected) return;
        plan.now.push_back(KeyInjection(vk, false, screen));
        if (!Holds(vk)) m_keys.push_back(vk);
        return;
    }
    // Clearing key bits is always safe; the key-up itself goes to another window only for a held key.
    plan.bitmapReleases.push_back(record);
    if (!injected || (!Holds(vk) && !screen.PendantInFront())) return;
    plan.later.push_back(KeyInjection(vk, true, screen));
    Forget(vk);
}

std::vector<Injection> RemoteInputPlanner::ReleaseAll(const IRemoteInputScreen& screen) {
    std::vector<Injection> ups;
    for (uint16_t vk : m_keys) ups.push_back(KeyInjection(vk, true, screen));
    if (m_buttons) ups.push_back(ButtonUps(m_buttons << 1));
    m_keys.clear();
    m_buttons = 0;
    return ups;
}

bool RemoteInputPlanner::Holds(uint16_t vk) const {
    return std::find(m_keys.begin(), m_keys.end(), vk) != m_keys.end();
}

void RemoteInputPlanner::Forget(uint16_t vk) {
    m_keys.erase(std::remove(m_keys.begin(), m_keys.end(), vk), m_keys.end());
}

} // namespace remote
