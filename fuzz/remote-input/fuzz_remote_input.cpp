// The input is a series of steps: one byte of screen state (bit 0 the pendant in front, bits 1-2 the screen
// size, bit 3 the pendant under every point, else under the left half only), one byte of record count, then
// that many 28-byte records (as the client sends them). Every injected record is checked against the rules
// and against an independent model of what the client holds; leaving must let go of exactly that.
#include "VpxMain/remote/portable/RemoteInputPlanner.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using remote::Injection;

struct Screen : remote::IRemoteInputScreen {
    bool inFront = false;
    bool everywhere = false;
    int32_t width = 0, height = 0;
    bool PendantInFront() const override { return inFront; }
    void ScreenSize(int32_t& w, int32_t& h) const override { w = width, h = height; }
    bool PendantAt(int32_t x, int32_t y) const override {
        if (x < 0 || y < 0 || x >= width || y >= height) __builtin_trap(); // only points on the screen
        return everywhere || x < width / 2;
    }
    uint16_t ScanCode(uint16_t vk) const override { return static_cast<uint16_t>(vk ^ 0x5A5A); }
};

constexpr int32_t kSizes[4][2] = {{0, 0}, {640, 480}, {1024, 768}, {65536, 2}};

void Check(const Injection& in, const Screen& screen, std::set<uint16_t>& keys, uint32_t& buttons) {
    if (in.type == remote::kInputKeyboard) {
        if (!remote::IsRemoteKey(in.vk) || in.scan != screen.ScanCode(in.vk) || in.dx || in.dy ||
            in.mouseData || in.mouseFlags)
            __builtin_trap();
        if (in.keyFlags == remote::kKeyExtended) {
            if (!screen.inFront) __builtin_trap();
            keys.insert(in.vk);
        } else if (in.keyFlags == (remote::kKeyExtended | remote::kKeyUp)) {
            if (!screen.inFront && !keys.count(in.vk)) __builtin_trap();
            keys.erase(in.vk);
        } else {
            __builtin_trap();
        }
        return;
    }
    if (in.type != remote::kInputMouse || in.vk || in.scan || in.keyFlags) __builtin_trap();
    const uint32_t f = in.mouseFlags;
    if (f & (remote::kMouseMove | remote::kMouseAbsolute)) {
        // A click: an absolute move over the pendant, in front, with only the allowed flags.
        const uint32_t allowed = remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseButtonDowns |
                                 remote::kMouseButtonUps | remote::kMouseWheel;
        if ((f & ~allowed) || !(f & remote::kMouseMove) || !(f & remote::kMouseAbsolute) || !screen.inFront)
            __builtin_trap();
        if (in.dx < 0 || in.dx > remote::kAbsoluteMax || in.dy < 0 || in.dy > remote::kAbsoluteMax)
            __builtin_trap();
        if (!screen.PendantAt(remote::AbsoluteToPixel(in.dx, screen.width),
                              remote::AbsoluteToPixel(in.dy, screen.height)))
            __builtin_trap();
        if (in.mouseData && !(f & remote::kMouseWheel)) __builtin_trap();
        buttons = (buttons | (f & remote::kMouseButtonDowns)) & ~((f & remote::kMouseButtonUps) >> 1);
        return;
    }
    // Otherwise only the release, where the cursor is, of buttons the client holds.
    if (!f || (f & ~remote::kMouseButtonUps) || ((f >> 1) & ~buttons) || in.dx || in.dy || in.mouseData)
        __builtin_trap();
    buttons &= ~(f >> 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    remote::RemoteInputPlanner planner;
    Screen screen;
    std::set<uint16_t> keys;
    uint32_t buttons = 0;
    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t state = data[at];
        const size_t count = data[at + 1] % 5;
        at += 2;
        screen.inFront = state & 1;
        screen.width = kSizes[(state >> 1) & 3][0];
        screen.height = kSizes[(state >> 1) & 3][1];
        screen.everywhere = state & 8;
        const size_t bytes = count * remote::kInputRecord32;
        if (bytes == 0 || at + bytes > size) break;
        // An exact-size copy, so that an over-read is caught.
        std::vector<uint8_t> payload(data + at, data + at + bytes);
        at += bytes;
        std::vector<remote::RemoteInput> records;
        if (!remote::DecodeRemoteInput(payload.data(), payload.size(), records)) __builtin_trap();
        remote::InputPlan plan = planner.Plan(records, screen);
        for (const Injection& in : plan.now) Check(in, screen, keys, buttons);
        for (const Injection& in : plan.later) Check(in, screen, keys, buttons);
        if (!plan.later.empty() && records.front().type == remote::kInputMouse) __builtin_trap();
        for (const Injection& in : plan.now) remote::ToInput64(in);
    }
    // Leaving lets go of exactly what the model holds.
    std::set<uint16_t> held(planner.HeldKeys().begin(), planner.HeldKeys().end());
    if (held != keys || planner.HeldButtons() != buttons) __builtin_trap();
    for (const Injection& up : planner.ReleaseAll(screen)) {
        if (up.type == remote::kInputKeyboard) {
            if (up.keyFlags != (remote::kKeyExtended | remote::kKeyUp) || !keys.erase(up.vk))
                __builtin_trap();
        } else if (up.mouseFlags != (buttons << 1)) {
            __builtin_trap();
        } else {
            buttons = 0;
        }
    }
    if (!keys.empty() || buttons || !planner.HeldKeys().empty() || planner.HeldButtons()) __builtin_trap();
    return 0;
}
