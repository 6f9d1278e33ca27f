// The remote client's input planner against hostile records: what is injected is built from the key code
// or the checked point alone, only while the pendant is in front, and leaving lets go of all it holds.
#include "VpxMain/remote/portable/RemoteInputPlanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

namespace remote {
// GoogleTest finds this through the argument's namespace, so it has to stay in remote; a failed
// comparison then shows fields instead of raw bytes. The mouse branch sets std::dec first because
// std::hex from a record printed earlier stays set on the stream.
void PrintTo(const Injection& in, std::ostream* os) {
    if (in.type == kInputKeyboard)
        *os << "key vk=" << std::hex << in.vk << " scan=" << in.scan << " flags=" << in.keyFlags;
    else
        *os << "mouse " << std::dec << in.dx << "," << in.dy << std::hex << " flags=" << in.mouseFlags
            << " data=" << in.mouseData;
}
} // namespace remote

namespace {

using remote::Injection;
using remote::RemoteInput;

// A 1000 x 500 screen whose left half is the pendant; only 0x25 has a scan code in the key map.
struct Screen : remote::IRemoteInputScreen {
    // Tests change this between calls to Plan to move the pendant behind another window without
    // building a new planner.
    bool inFront = true;
    bool PendantInFront() const override { return inFront; }
    void ScreenSize(int32_t& w, int32_t& h) const override { w = 1000, h = 500; }
    // Takes pixels, not the 0 to 65535 coordinates of a mouse record, so the planner has to
    // convert the point with ScreenSize before it asks.
    bool PendantAt(int32_t x, int32_t) const override { return x < 500; }
    // Any code but 0x25 gives 0, so a scan code of 0x4B in a result can only have come from here
    // and not from the client's record.
    uint16_t ScanCode(uint16_t vk) const override { return vk == 0x25 ? 0x4B : 0; }
};

// The client's flags are written as plain numbers in the tables: 1 is a press, 2 a release. What
// is injected carries the extended flag in both directions.
constexpr uint32_t kDown = remote::kKeyExtended, kUp = remote::kKeyExtended | remote::kKeyUp;
// On the 1000 pixel wide screen 100 * 1000 / 65536 is 1 and 40000 * 1000 / 65536 is 610; the
// pendant ends at 500.
constexpr int32_t kOverPendant = 100, kOverOther = 40000; // pixels 1 and 610

// Time and extra are filled with nonzero values as a client could send them; KeyIn and MouseIn
// expect results without them.
RemoteInput Key(uint16_t vk, uint32_t flags, uint16_t scan = 0, uint32_t type = remote::kInputKeyboard) {
    RemoteInput r;
    r.type = type;
    r.vk = vk;
    r.scan = scan;
    r.keyFlags = flags;
    r.time = 0x1234;
    r.extra = 0xDEAD;
    return r;
}
RemoteInput Mouse(int32_t x, int32_t y, uint32_t flags, uint32_t data = 0) {
    RemoteInput r;
    r.type = remote::kInputMouse;
    r.dx = x;
    r.dy = y;
    r.mouseFlags = flags;
    r.mouseData = data;
    r.time = 0x1234;
    r.extra = 0xDEAD;
    return r;
}
// Builds an expected injection. Fields that are not set keep their defaults, so the comparison
// also notices a planner that fills in something more.
Injection KeyIn(uint16_t vk, uint32_t flags, uint16_t scan = 0) {
    Injection in;
    in.type = remote::kInputKeyboard;
    in.vk = vk;
    in.scan = scan;
    in.keyFlags = flags;
    return in;
}
Injection MouseIn(int32_t x, int32_t y, uint32_t flags, uint32_t data = 0) {
    Injection in;
    in.type = remote::kInputMouse;
    in.dx = x;
    in.dy = y;
    in.mouseFlags = flags;
    in.mouseData = data;
    return in;
}

// A click needs all three flags: the move and absolute bits tie the button to the point that was
// checked.
constexpr uint32_t kClick = remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseLeftDown;

// One call to Plan: the records that arrive together and whether the pendant is in front at that
// time.
struct Step {
    bool inFront;
    std::vector<RemoteInput> records;
};

TEST(RemoteInputPlanner, HostileRecordsTable) {
    struct Case {
        const char* name;
        std::vector<Step> before; // planned first, their injections not checked
        Step step;
        // Key presses are expected in now and key releases in later, whatever their order in the
        // message. Mouse records go into now, button releases included.
        std::vector<Injection> now, later;
        // In the order the keys were pressed, as the comparison is of whole vectors.
        std::vector<uint16_t> heldKeys;
        // Held buttons are kept as their down flags. In the last case only the left button is
        // held, so of the client's left and right releases just the left one goes out.
        uint32_t heldButtons;
    } cases[] = {
        {"a press is rebuilt from the key code: key map scan code, extended, no time or extra",
         {},
         {true, {Key(0x25, 1, 0x1E)}},
         {KeyIn(0x25, kDown, 0x4B)},
         {},
         {0x25},
         0},
        {"scan-code flags are a release of the key code, never the scan code's key",
         {},
         {true, {Key(0x9D, 0x9, 0x1E)}},
         {},
         {KeyIn(0x9D, kUp)},
         {},
         0},
        {"flags 0 is a release, not a press that would stay held",
         {},
         {true, {Key(0x9C, 0)}},
         {},
         {KeyIn(0x9C, kUp)},
         {},
         0},
        {"codes of 0x100 and above and modifiers are never injected: no Ctrl+Esc, no Alt+Tab",
         {},
         {true, {Key(0x8011, 1), Key(0x1B, 1), Key(0x8012, 1), Key(0x09, 1), Key(0xA0, 1), Key(0x8011, 2)}},
         {KeyIn(0x1B, kDown), KeyIn(0x09, kDown)},
         {},
         {0x1B, 0x09},
         0},
        {"keys outside the remote key table and other record types go nowhere",
         {},
         {true, {Key(0x41, 1), Key(0x9D, 1, 0, 2), Key(0x41, 2)}},
         {},
         {},
         {},
         0},
        {"presses first, releases later; a key pressed and let go is not held",
         {},
         {true, {Key(0x9D, 2), Key(0x9D, 1), Key(0x9C, 1)}},
         {KeyIn(0x9D, kDown), KeyIn(0x9C, kDown)},
         {KeyIn(0x9D, kUp)},
         {0x9C},
         0},
        {"no press and no stray release while another window is in front",
         {},
         {false, {Key(0x9D, 1), Key(0x8006, 2)}},
         {},
         {},
         {},
         0},
        {"a held key is let go also behind another window",
         {{true, {Key(0x9D, 1)}}},
         {false, {Key(0x9D, 2)}},
         {},
         {KeyIn(0x9D, kUp)},
         {},
         0},
        {"a click over the pendant keeps its point and allowed flags only",
         {},
         {true, {Mouse(kOverPendant, 7, kClick | 0x80 | 0x2000, 5)}},
         {MouseIn(kOverPendant, 7, kClick)},
         {},
         {},
         remote::kMouseLeftDown},
        {"the wheel keeps its delta",
         {},
         {true,
          {Mouse(kOverPendant, 7, remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseWheel, 120)}},
         {MouseIn(kOverPendant, 7, remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseWheel, 120)},
         {},
         {},
         0},
        {"ABSOLUTE without MOVE would click where the cursor is",
         {},
         {true, {Mouse(kOverPendant, 7, remote::kMouseAbsolute | remote::kMouseLeftDown)}},
         {},
         {},
         {},
         0},
        {"a relative move is not checked",
         {},
         {true, {Mouse(1, 1, remote::kMouseMove | remote::kMouseLeftDown)}},
         {},
         {},
         {},
         0},
        {"VIRTUALDESK maps the point differently",
         {},
         {true, {Mouse(kOverPendant, 7, kClick | remote::kMouseVirtualDesk)}},
         {},
         {},
         {},
         0},
        {"a point over another window", {}, {true, {Mouse(kOverOther, 7, kClick)}}, {}, {}, {}, 0},
        {"points off the normalised range", {}, {true, {Mouse(-1, 7, kClick)}}, {}, {}, {}, 0},
        {"points past the normalised range", {}, {true, {Mouse(7, 65536, kClick)}}, {}, {}, {}, 0},
        {"no click while another window is in front",
         {},
         {false, {Mouse(kOverPendant, 7, kClick)}},
         {},
         {},
         {},
         0},
        {"a mouse record first: that record alone",
         {},
         {true, {Mouse(kOverPendant, 7, kClick), Key(0x9D, 1)}},
         {MouseIn(kOverPendant, 7, kClick)},
         {},
         {},
         remote::kMouseLeftDown},
        {"a refused record still lets go of a held button, where the cursor is",
         {{true, {Mouse(kOverPendant, 7, kClick)}}},
         {true,
          {Mouse(kOverOther, 7,
                 remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseLeftUp |
                     remote::kMouseRightUp)}},
         {MouseIn(0, 0, remote::kMouseLeftUp)},
         {},
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new planner for each case, because held keys and buttons carry over from one Plan to
        // the next.
        remote::RemoteInputPlanner planner;
        Screen screen;
        for (const Step& s : c.before) {
            screen.inFront = s.inFront;
            planner.Plan(s.records, screen);
        }
        screen.inFront = c.step.inFront;
        remote::InputPlan plan = planner.Plan(c.step.records, screen);
        EXPECT_EQ(c.now, plan.now);
        EXPECT_EQ(c.later, plan.later);
        // Held state is compared after the step, so a key pressed and released within the same
        // message must already be gone.
        EXPECT_EQ(c.heldKeys, planner.HeldKeys());
        EXPECT_EQ(c.heldButtons, planner.HeldButtons());
    }
}

TEST(RemoteInputPlanner, KeyBitsFollowAcceptedPressesAndEveryRelease) {
    remote::RemoteInputPlanner planner;
    Screen screen;
    screen.inFront = false;
    // Behind another window the press of 0x9D leaves no bit, while the release of 0x8006 is
    // reported although that key was never pressed and is never injected. 0x41 is not in the key
    // table and is dropped even as a release.
    auto plan = planner.Plan({Key(0x9D, 1), Key(0x8006, 0), Key(0x41, 2)}, screen);
    EXPECT_TRUE(plan.bitmapPresses.empty());
    ASSERT_EQ(1u, plan.bitmapReleases.size());
    EXPECT_EQ(0x8006, plan.bitmapReleases[0].vk);
    screen.inFront = true;
    plan = planner.Plan({Key(0x9D, 1)}, screen);
    ASSERT_EQ(1u, plan.bitmapPresses.size());
}

TEST(RemoteInputPlanner, TheFrontWindowIsAskedForEveryRecord) {
    // The pendant is in front for the first question only: a key that moved the focus elsewhere does not
    // take the record's next keys with it.
    struct FrontOnce : Screen {
        // Mutable because PendantInFront is const in the interface.
        mutable int asked = 0;
        bool PendantInFront() const override { return ++asked == 1; }
    } screen;
    remote::RemoteInputPlanner planner;
    auto plan = planner.Plan({Key(0x9D, 1), Key(0x9C, 1), Key(0x8006, 1)}, screen);
    // The first answer lets 0x9D through; the second and third refuse 0x9C and 0x8006.
    EXPECT_EQ(std::vector<Injection>{KeyIn(0x9D, kDown)}, plan.now);
    EXPECT_EQ(1u, plan.bitmapPresses.size());
    // One question for each of the three records, so an answer is not reused for the next one.
    EXPECT_EQ(3, screen.asked);
    // And just before each record goes out, what is left of it once the pendant is not in front.
    struct Case {
        Injection planned;
        bool goes;
        // Compared only when goes is true; the other rows leave it empty.
        Injection sent;
    } cases[] = {
        {KeyIn(0x9D, kDown), false, {}},
        {KeyIn(0x9D, kUp), true, KeyIn(0x9D, kUp)},
        {MouseIn(kOverPendant, 7, kClick), false, {}},
        {MouseIn(kOverPendant, 7, remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseLeftUp), true,
         MouseIn(0, 0, remote::kMouseLeftUp)},
        {MouseIn(kOverPendant, 7, remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseWheel, 120),
         false,
         {}},
    };
    for (const Case& c : cases) {
        Injection sent;
        // A press, a click or a wheel turn has no release part and is dropped. A button release
        // loses its point and move flags, so it cannot move the cursor over the other window.
        EXPECT_EQ(c.goes, remote::ReleasePart(c.planned, sent));
        if (c.goes) EXPECT_EQ(c.sent, sent);
    }
}

TEST(RemoteInputPlanner, LeavingLetsGoOfEveryKeyAndButtonOnce) {
    remote::RemoteInputPlanner planner;
    Screen screen;
    // 0x9D is pressed twice but must be held, and later released, only once.
    planner.Plan({Key(0x9D, 1), Key(0x25, 1), Key(0x9D, 1)}, screen);
    planner.Plan({Mouse(kOverPendant, 1, kClick | remote::kMouseRightDown)}, screen);
    // Middle down and up in the same record cancel out, so that button is missing from the
    // releases below.
    planner.Plan({Mouse(kOverPendant, 1,
                        remote::kMouseMove | remote::kMouseAbsolute | remote::kMouseMiddleDown |
                            remote::kMouseMiddleUp)},
                 screen);
    screen.inFront = false; // the release goes out wherever the pendant is
    // Keys come first, in press order, then a single mouse record with both up flags and no move,
    // so the buttons are let go where the cursor is.
    EXPECT_EQ((std::vector<Injection>{KeyIn(0x9D, kUp), KeyIn(0x25, kUp, 0x4B),
                                      MouseIn(0, 0, remote::kMouseLeftUp | remote::kMouseRightUp)}),
              planner.ReleaseAll(screen));
    // The first call has emptied the held state; a second one must not send stray releases.
    EXPECT_TRUE(planner.ReleaseAll(screen).empty());
}

TEST(RemoteInputPlanner, PixelsAndTheSixtyFourBitLayout) {
    EXPECT_EQ(0, remote::AbsoluteToPixel(0, 1024));
    // The largest coordinate has to land on the last pixel: 65535 * 1024 / 65536 is 1023, while
    // dividing by 65535 would give 1024, one past the screen.
    EXPECT_EQ(1023, remote::AbsoluteToPixel(65535, 1024));
    EXPECT_EQ(512, remote::AbsoluteToPixel(32768, 1024));
    auto key = remote::ToInput64(KeyIn(0x9D, kUp, 0x45));
    // The type takes bytes 0 to 3 and four bytes of padding follow, so the key data starts at 8:
    // key code, scan code at 10, flags at 12 (3 is extended plus release). The array's unnamed
    // bytes are zero, so time and extra must be zero too.
    const uint8_t expectedKey[40] = {1, 0, 0, 0, 0, 0, 0, 0, 0x9D, 0, 0x45, 0, 3};
    EXPECT_EQ(0, std::memcmp(expectedKey, key.data(), 40));
    auto mouse = remote::ToInput64(MouseIn(-2, 10, 0x8801, 120));
    // The point is at 8 and 12, the wheel data at 16 and the flags at 20, low byte first: -2
    // becomes FE FF FF FF and 0x8801 becomes 01 88.
    const uint8_t expectedMouse[40] = {0,    0,  0, 0, 0, 0,   0, 0, 0xFE, 0xFF, 0xFF,
                                       0xFF, 10, 0, 0, 0, 120, 0, 0, 0,    0x01, 0x88};
    EXPECT_EQ(0, std::memcmp(expectedMouse, mouse.data(), 40));
}

} // namespace
