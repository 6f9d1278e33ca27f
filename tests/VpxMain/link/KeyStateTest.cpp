// The key module without Windows: the matrix and its entries, packing under each mask, the switch bytes
// and their adjustments, the key adjustments, when key packets go out, the lamp decoder and display
// word, and the bell decisions.
#include "VpxMain/link/portable/CBellControl.h"
#include "VpxMain/link/portable/CKeyPacketTimer.h"
#include "VpxMain/link/portable/CKeyState.h"
#include "VpxMain/link/portable/CLampState.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Mask(const CKeyState& s, int index) {
    uint8_t m[8];
    s.KeyMask(index, m);
    return Bytes(m, m + 8);
}

TEST(KeyMasks, BuiltFromPatterns) {
    CKeyState s;
    s.BuildKeyMasks();
    const Bytes expected[11] = {{0x30, 0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07},
                                {0x70, 0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x07},
                                {0x70, 0xF4, 0xFF, 0xFF, 0xE3, 0xF1, 0x78, 0x04},
                                {0x7F, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F},
                                {0x60, 0xF4, 0xFF, 0xFF, 0xE3, 0xF1, 0x58, 0x04},
                                {0x20, 0xF0, 0xFF, 0xFF, 0xC3, 0xC0, 0x00, 0x00},
                                {0x20, 0xF0, 0xFF, 0xFF, 0x43, 0x80, 0x00, 0x00},
                                {0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                                Bytes(8, 0),
                                Bytes(8, 0),
                                Bytes(8, 0)};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Mask(s, i), expected[i]) << "mask " << i;
    // No mask passes Tab, 0x9C or 0x9D.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Mask(s, i)[0] & 0x80, 0);
        EXPECT_EQ(Mask(s, i)[1] & 0x03, 0);
    }
}

TEST(KeyMatrix, PlacesOfEveryCode) {
    std::set<std::pair<int, int>> places;
    std::vector<uint32_t> codes = {0x09, 0x0D, 0x1B, 0x20, 0x25, 0x26, 0x27, 0x28, 0xA0,
                                   0xA1, 0xBD, 0xBE, 0x98, 0x99, 0x9A, 0x9C, 0x9D};
    for (uint32_t c = 0x30; c <= 0x39; ++c) codes.push_back(c);
    for (uint32_t c = 0x8004; c <= 0x8014; ++c) codes.push_back(c);
    for (uint32_t c = 0x801A; c <= 0x8031; ++c) codes.push_back(c);
    for (uint32_t code : codes) {
        int row = -1, bit = -1;
        ASSERT_TRUE(LocateKey(code, row, bit)) << std::hex << code;
        EXPECT_TRUE(places.insert({row, bit}).second) << "two codes share a place";
    }
    EXPECT_EQ(places.size(), 68u);
    int row, bit;
    for (uint32_t code : {0u, 0x10u, 0x8000u, 0x8015u, 0x8019u, 0x8032u, 0x9Bu, 0x9Eu})
        EXPECT_FALSE(LocateKey(code, row, bit)) << std::hex << code;
    struct Spot {
        uint32_t code;
        int row, bit;
    } spots[] = {{0x25, 0, 0}, {0x09, 0, 7}, {0x1B, 1, 3},   {0x8006, 2, 4}, {0xA1, 4, 6},
                 {0x30, 6, 7}, {0x20, 7, 4}, {0x802B, 8, 0}, {0x8031, 8, 6}};
    for (const auto& s : spots) {
        ASSERT_TRUE(LocateKey(s.code, row, bit));
        EXPECT_EQ(row, s.row);
        EXPECT_EQ(bit, s.bit);
    }
}

TEST(KeyMatrix, RemoteKeyTable) {
    // Ascending by byte and bit, the matrix places but for the listed differences.
    std::set<uint32_t> absent = {0xA1, 0x8023, 0x8024, 0x8025, 0x8026};
    uint32_t last = 0;
    int extra = 0;
    for (size_t i = 0; i < kRemoteKeyCount; ++i) {
        const auto& k = kRemoteKeyTable[i];
        uint32_t at = k.byte * 8 + k.bit;
        if (i) {
            EXPECT_GT(at, last);
        }
        last = at;
        EXPECT_EQ(absent.count(k.code), 0u);
        int row, bit;
        ASSERT_TRUE(LocateKey(k.code, row, bit) || k.code == 0x9E || k.code == 0x9F);
        if (k.code == 0x9E || k.code == 0x9F || static_cast<uint32_t>(row * 8 + bit) != at) ++extra;
    }
    EXPECT_EQ(extra, 4); // 0x9C and 0x9D again, 0x9E, 0x9F
}

struct KeyFixture : ::testing::Test {
    CKeyState s;
    const uint8_t noPc[8] = {};
    void SetUp() override {
        s.Reset();
        s.BuildKeyMasks();
    }
    Bytes Read(const uint8_t* pc = nullptr) {
        uint8_t out[8];
        s.ReadKeyBitmap(pc ? pc : noPc, out, nullptr);
        return Bytes(out, out + 8);
    }
    Bytes Switches() {
        uint8_t out[2];
        s.ReadSwitchBytes(out);
        return Bytes(out, out + 2);
    }
};

TEST_F(KeyFixture, EntryRules) {
    struct Step {
        uint32_t code;
        uint16_t value;
        uint16_t expected; // entry of 0x8005 afterwards
    } steps[] = {
        {0x8005, 0x8000, 0x8000}, {0x8005, 0x8100, 0x8100}, // ORed into a pressed entry
        {0x8005, 0, 0},           {0x8005, 0x8200, 0x8200}, // toggled
        {0x8005, 0x8200, 0},      {0x8005, 0x8200, 0x8200}, // a second toggle clears it
        {0x8005, 0x8000, 0},                                // a press on a toggled entry clears it too
    };
    for (const auto& st : steps) {
        s.SetEntry(st.code, st.value);
        EXPECT_EQ(s.GetEntry(0x8005), st.expected);
    }
    // Releasing any key releases every latched key, in any row, and nothing else.
    s.SetEntry(0x8005, 0x8100);
    s.SetEntry(0x802B, 0x8100);
    s.SetEntry(0x30, 0x8000);
    s.SetEntry(0x8014, 0x8200);
    s.SetEntry(0x25, 0);
    EXPECT_EQ(s.GetEntry(0x8005), 0);
    EXPECT_EQ(s.GetEntry(0x802B), 0);
    EXPECT_EQ(s.GetEntry(0x30), 0x8000);
    EXPECT_EQ(s.GetEntry(0x8014), 0x8200);
    // Codes outside the table: ignored and read as 0.
    s.SetEntry(0x10, 0x8000);
    EXPECT_EQ(s.GetEntry(0x10), 0);
    // Not initialised: queries answer 0 and the setter does nothing.
    s.End();
    EXPECT_EQ(s.GetEntry(0x30), 0);
    s.SetEntry(0x31, 0x8000);
    s.Reset();
    EXPECT_EQ(s.GetEntry(0x31), 0);
    EXPECT_EQ(s.GetEntry(0x30), 0); // Reset clears the matrix
}

TEST_F(KeyFixture, PackingUnderEachMask) {
    // Every key pressed: the packed bytes are exactly the mask.
    for (uint32_t c = 0; c < 0x8040; ++c) s.SetEntry(c, 0x8000);
    for (int m = 0; m <= 10; ++m) {
        ASSERT_EQ(s.SelectKeyMask(m, 0), 0);
        EXPECT_EQ(Read(), Mask(s, m)) << "mask " << m;
    }
    // Before any mask is selected nothing passes.
    CKeyState fresh;
    fresh.Reset();
    fresh.BuildKeyMasks();
    fresh.SetEntry(0x8005, 0x8000);
    uint8_t out[8];
    fresh.ReadKeyBitmap(noPc, out, nullptr);
    EXPECT_EQ(Bytes(out, out + 8), Bytes(8, 0));
}

TEST_F(KeyFixture, PcKeysAndRawChange) {
    s.SelectKeyMask(3, 0);
    uint8_t pc[8] = {0x01, 0, 0, 0, 0, 0, 0, 0x08}; // VK_LEFT and VK_RETURN from the PC keyboard
    uint8_t out[8];
    bool changed = false;
    s.ReadKeyBitmap(pc, out, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(out[0], 0x01);
    EXPECT_EQ(out[7], 0x08);
    s.ReadKeyBitmap(pc, out, &changed);
    EXPECT_FALSE(changed);
    s.SetEntry(0x802B, 0x8000); // the switch row counts for the raw state too
    s.ReadKeyBitmap(pc, out, &changed);
    EXPECT_TRUE(changed);
}

TEST_F(KeyFixture, MaskSelection) {
    s.SetEntry(0x99, 0x8000);
    s.SetEntry(0x802A, 0x8000);
    s.SelectKeyMask(2, 1); // hosted flag: 0x99 and 0x802A withheld
    EXPECT_EQ(s.SelectedKeyMask(), 2);
    EXPECT_EQ(Read()[0] & 0x10, 0);
    EXPECT_EQ(Read()[6] & 0x20, 0);
    s.SelectKeyMask(2, 0);
    EXPECT_EQ(Read()[0] & 0x10, 0x10);
    // An index above 10 deselects without touching the mask bytes.
    EXPECT_EQ(s.SelectKeyMask(11, 0), 0xFFFF);
    EXPECT_EQ(s.SelectedKeyMask(), kNoKeyMask);
    EXPECT_EQ(Read()[0] & 0x10, 0x10);
    // Remote mode: the candidate becomes the remote mask and local keys are withheld.
    const uint8_t remote[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    s.SetRemoteKeyBitmap(remote);
    s.EnableRemoteKeyBitmap(1);
    s.SelectKeyMask(7, 0);
    EXPECT_EQ(Read(), Bytes(8, 0));
    uint8_t r[8];
    s.ReadRemoteKeys(r);
    EXPECT_EQ(Bytes(r, r + 8), Mask(s, 7));
    // Given bytes instead of a mask: index 255.
    const uint8_t given[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    s.EnableRemoteKeyBitmap(0);
    s.SetKeyMaskBytes(given);
    EXPECT_EQ(s.SelectedKeyMask(), kNoKeyMask);
    s.SetEntry(0x25, 0x8000);
    EXPECT_EQ(Read(), Bytes({1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(KeyFixture, SwitchBytesAndModePosition) {
    EXPECT_EQ(Switches(), Bytes({0, 0}));
    s.SetEntry(0x802D, 0x8000); // teach
    EXPECT_EQ(Switches(), Bytes({0x08, 0}));
    s.SetEntry(0x802E, 0x8000); // two at once: the position stays
    s.SetEntry(0x802F, 0x8000);
    EXPECT_EQ(Switches()[0] & 0x0C, 0x08);
    s.SetEntry(0x802D, 0);
    s.SetEntry(0x802E, 0);
    s.SetEntry(0x802F, 0);
    EXPECT_EQ(Switches()[0] & 0x0C, 0x08); // none: the position stays
    s.SetEntry(0x802E, 0x8000);
    EXPECT_EQ(Switches()[0] & 0x0C, 0x0C); // play
    s.SetEntry(0x802E, 0);
    s.SetEntry(0x802F, 0x8000);
    EXPECT_EQ(s.GetModeSwitchPosition(), 0x04); // remote
    s.SetEntry(0x802C, 0x8000);
    s.SetEntry(0x802B, 0x8000);
    s.SetEntry(0x8031, 0x8000);
    EXPECT_EQ(Switches(), Bytes({0x07, 15}));
    s.End();
    EXPECT_EQ(Switches(), Bytes({0, 0}));
    EXPECT_EQ(s.GetModeSwitchPosition(), 0);
}

TEST_F(KeyFixture, SwitchByteAdjustments) {
    struct Case {
        uint8_t modeMask;
        bool sending;
        bool down8030, down8031;
        uint8_t in, out;
    } cases[] = {
        {0, true, true, false, 0x07, 0x07},
        {0, false, true, false, 0x07, 0x06},   // bit 0 cleared while key sending is off
        {0, true, false, false, 0x07, 0x27},   // bit 5 while 0x8030 is up
        {0, true, true, true, 0x07, 0x47},     // bit 6 while 0x8031 is down
        {0x08, true, true, false, 0x0F, 0x0B}, // mask 0x08 | 0xF3
        {0x04, true, true, false, 0x0F, 0x07}, // mask 0x04 | 0xF3
    };
    for (const auto& c : cases) {
        s.ClearModeSwitchMask();
        if (c.modeMask) {
            EXPECT_EQ(s.SetModeSwitchMask(c.modeMask), c.modeMask);
        }
        s.SetEntry(0x8030, 0);
        s.SetEntry(0x8031, 0);
        if (c.down8030) s.SetEntry(0x8030, 0x8000);
        if (c.down8031) s.SetEntry(0x8031, 0x8000);
        EXPECT_EQ(s.AdjustSwitchByte0(c.in, c.sending), c.out);
    }
    // Bits 2-3 both 0: no mask.
    s.ClearModeSwitchMask();
    EXPECT_EQ(s.SetModeSwitchMask(0x01), 0);
    s.SetEntry(0x8030, 0x8000);
    EXPECT_EQ(s.AdjustSwitchByte0(0x0F, true), 0x0F);
}

TEST_F(KeyFixture, KeyPulseLastsTenSlotsWithTabInTheLastFive) {
    s.StartEmulatedKeyPulse();
    std::vector<std::pair<int, int>> seen;
    for (int slot = 0; slot < 12; ++slot) {
        uint8_t keys[8] = {};
        s.ApplyKeyAdjustments(keys);
        seen.push_back({keys[4] & 0x40 ? 1 : 0, keys[0] & 0x80 ? 1 : 0});
    }
    std::vector<std::pair<int, int>> expected = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1},
                                                 {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(KeyFixture, KeyPulseAdvancesOnlyWhenASlotStarts) {
    s.StartEmulatedKeyPulse();
    EXPECT_TRUE(s.KeyPulseRunning());
    uint8_t keys[8] = {};
    s.ApplyKeyAdjustments(keys, false); // woken before the first slot: no pulse yet
    EXPECT_EQ(keys[4] & 0x40, 0);
    for (int slot = 0; slot < 10; ++slot) {
        uint8_t first[8] = {}, between[8] = {};
        s.ApplyKeyAdjustments(first, true);
        s.ApplyKeyAdjustments(between, false); // read again within the slot: the same bits
        EXPECT_EQ(Bytes(first, first + 8), Bytes(between, between + 8)) << "slot " << slot;
    }
    EXPECT_TRUE(s.KeyPulseRunning()); // the last slot still holds Shift and Tab
    uint8_t after[8] = {};
    s.ApplyKeyAdjustments(after, true);
    EXPECT_EQ(Bytes(after, after + 8), Bytes(8, 0));
    EXPECT_FALSE(s.KeyPulseRunning());
}

// Key packet timing: one step per row, at a time in ms with key byte 0 as read then; the packet that
// goes out (its key byte 0, or -1 for none) and when the keys are to be looked at next.
struct TimerStep {
    const char* what;
    uint64_t ms;
    int key;
    int sent;
    uint64_t nextMs;
};

// Timed presses on the link's clock, in ms: the key slots (reads 20 ms apart) that show the press in
// switch byte 0 (bit mask), read by read until it ends.
constexpr uint64_t kMs = 1000;

int SlotsHeld(CKeyState& s, uint32_t code, uint32_t ms, uint8_t bit) {
    EXPECT_TRUE(s.StartTimedPulse(code, ms, 0));
    EXPECT_TRUE(s.KeyPulseRunning());
    int held = 0;
    for (uint64_t t = 0; t < 2000 && s.KeyPulseRunning(); t += 20) {
        s.AdvanceTimedPulses(t * kMs);
        uint8_t sw[2];
        s.ReadSwitchBytes(sw);
        held += (sw[0] & bit) ? 1 : 0;
    }
    return held;
}

TEST_F(KeyFixture, TimedPressesLastTheirSlotsAndEndReleased) {
    struct Case {
        uint32_t code;
        uint32_t ms;
        uint8_t bit;
        int slots;
    } cases[] = {
        {0x802C, 100, 0x01, 5}, {0x802B, 500, 0x02, 25}, {0x802B, 1, 0x02, 1}, {0x802B, 30, 0x02, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(SlotsHeld(s, c.code, c.ms, c.bit), c.slots)
            << std::hex << c.code << " " << std::dec << c.ms;
        uint8_t sw[2];
        s.ReadSwitchBytes(sw);
        EXPECT_EQ(sw[0] & c.bit, 0) << "released";
    }
}

// A 100 ms press of 0x802B started at 0, read at these times (the link thread held up, or not reading the
// keys at all for a while): what each read shows, and whether the press still runs after it.
TEST_F(KeyFixture, ATimedPressRunsOutOnTheClockWhetherOrNotTheKeysAreRead) {
    struct Read {
        uint64_t ms;
        bool pressed;
    };
    struct Case {
        const char* name;
        std::vector<Read> reads;
    } cases[] = {
        {"read at every slot", {{0, true}, {20, true}, {80, true}, {100, false}}},
        {"the thread held up four slots", {{0, true}, {80, true}, {100, false}}},
        {"first read late: pressed for what is left", {{60, true}, {80, true}, {100, false}}},
        {"first read after its end: never pressed", {{100, false}, {120, false}}},
        {"unread from its press to long after its end", {{0, true}, {5000, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyState k;
        k.Reset();
        ASSERT_TRUE(k.StartTimedPulse(0x802B, 100, 0));
        for (const Read& r : c.reads) {
            k.AdvanceTimedPulses(r.ms * kMs);
            uint8_t sw[2];
            k.ReadSwitchBytes(sw);
            EXPECT_EQ((sw[0] & 0x02) != 0, r.pressed) << "at " << r.ms;
        }
        EXPECT_FALSE(k.KeyPulseRunning());
        EXPECT_EQ(k.GetEntry(0x802B), 0);
    }
}

TEST_F(KeyFixture, ATimedPressAgainStartsItsTimeAgain) {
    ASSERT_TRUE(s.StartTimedPulse(0x802B, 60, 0)); // 3 slots
    s.AdvanceTimedPulses(0);
    s.AdvanceTimedPulses(20 * kMs);
    ASSERT_TRUE(s.StartTimedPulse(0x802B, 60, 30 * kMs)); // again, while held: 60 ms from then
    int held = 0;
    for (uint64_t t = 40; t < 200 && s.KeyPulseRunning(); t += 20) {
        s.AdvanceTimedPulses(t * kMs);
        uint8_t sw[2];
        s.ReadSwitchBytes(sw);
        held += (sw[0] & 0x02) ? 1 : 0;
    }
    EXPECT_EQ(held, 3); // 40, 60, 80; released at 100
}

TEST_F(KeyFixture, TimedEscapeGoesThroughTheOverrideWhateverTheMask) {
    s.SelectKeyMask(3, 0);
    ASSERT_TRUE(s.StartTimedPulse(CKeyState::kEscapePulse, 70, 0)); // 4 slots
    std::vector<int> seen;
    for (uint64_t t = 0; s.KeyPulseRunning(); t += 20) {
        s.AdvanceTimedPulses(t * kMs);
        uint8_t keys[8] = {};
        s.ApplyKeyAdjustments(keys);
        seen.push_back(keys[1] & 0x08 ? 1 : 0);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(s.SetEscapeOverrideKey(1), 0) << "the override stayed enabled";
}

TEST_F(KeyFixture, AHostedKeyTapIsReadOnceHoweverSoonItIsReleased) {
    s.SelectKeyMask(4, 0);
    s.SetHostedTabGuardKey(1);
    s.SetHostedTabGuardKey(0); // released before the link read the keys
    uint8_t first[8] = {}, second[8] = {};
    s.ApplyKeyAdjustments(first);
    s.ApplyKeyAdjustments(second);
    EXPECT_EQ(first[6], 0x20);
    EXPECT_EQ(second[6], 0x00);
}

TEST_F(KeyFixture, AHostedKeyTapNotReadInItsSlotIsDroppedAndAHeldOneStays) {
    s.SelectKeyMask(4, 0);
    s.SetHostedTabGuardKey(1);
    s.SetHostedTabGuardKey(0);
    s.SetHostedPassThroughKey(1);
    s.DropHostedTaps(); // a pass with key sending off, or the slots skipped
    uint8_t keys[8] = {};
    s.ApplyKeyAdjustments(keys);
    EXPECT_EQ(keys[6], 0x00) << "the tap";
    EXPECT_EQ(keys[0], 0x10) << "the held key";
}

TEST(KeyPacketTimer, ChangesAtOnceNeverWithinOneKeySlotAndTapsKept) {
    const TimerStep steps[] = {
        {"nothing changed: periodic at 80 ms", 0, 0, -1, 80},
        {"periodic packet", 80, 0, 0, 160},
        {"a change goes out at once", 130, 1, 1, 210},
        {"unchanged before the period", 200, 1, -1, 210},
        {"periodic", 210, 1, 1, 290},
        {"a change 4 ms after a packet is held", 214, 2, -1, 230},
        {"still within 20 ms", 229, 2, -1, 230},
        {"sent at the 20 ms mark", 230, 2, 2, 310},
        {"a tap right after a packet", 233, 3, -1, 250},
        {"released before the mark", 236, 2, -1, 250},
        {"the tap still goes out at the mark", 250, 2, 3, 270},
        {"and its release 20 ms later", 270, 2, 2, 350},
        {"a change and a second one within the hold", 273, 4, -1, 290},
        {"the later one wins", 286, 5, -1, 290},
        {"mark", 290, 5, 5, 370},
    };
    CKeyPacketTimer timer;
    timer.Reset(0);
    for (const TimerStep& step : steps) {
        uint8_t state[kKeyStateSize] = {static_cast<uint8_t>(step.key)};
        uint8_t out[kKeyStateSize] = {};
        bool sent = timer.Decide(step.ms * 1000, state, out);
        EXPECT_EQ(sent ? out[0] : -1, step.sent) << step.what;
        EXPECT_EQ(timer.NextDue(), step.nextMs * 1000) << step.what;
    }
}

// A tap held for the 20 ms mark (key byte 0 and switch byte 0 as read 5 ms after a packet, released by the
// mark), then what goes out at the mark after the link's drop.
TEST(KeyPacketTimer, AHeldTapGoesWhenItsSlotPassesUnreadOrKeySendingStops) {
    struct Case {
        const char* name;
        void (CKeyPacketTimer::*drop)();
        uint8_t key, switches;
        int sentKey, sentSwitches; // -1: no packet
    } cases[] = {
        {"read in its slot: out at the mark", nullptr, 1, 0, 1, 0},
        {"its slot skipped", &CKeyPacketTimer::DropHeld, 1, 0, -1, -1},
        {"key sending stopped", &CKeyPacketTimer::DropHeldKeys, 1, 0, -1, -1},
        {"key sending stopped: a switch's tap still goes", &CKeyPacketTimer::DropHeldKeys, 1, 2, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKeyPacketTimer timer;
        timer.Reset(0);
        uint8_t state[kKeyStateSize] = {}, out[kKeyStateSize] = {};
        ASSERT_TRUE(timer.Decide(80000, state, out));
        state[0] = c.key;
        state[8] = c.switches;
        ASSERT_FALSE(timer.Decide(85000, state, out));
        if (c.drop) (timer.*c.drop)();
        const uint8_t released[kKeyStateSize] = {};
        const bool sent = timer.Decide(100000, released, out);
        EXPECT_EQ(sent ? out[0] : -1, c.sentKey);
        EXPECT_EQ(sent ? out[8] : -1, c.sentSwitches);
    }
}

TEST(KeyPacketTimer, KeySlotsEvery20MsWhileWanted) {
    CKeyPacketTimer timer;
    timer.Reset(0);
    EXPECT_FALSE(timer.SlotDue(5000, false));
    EXPECT_TRUE(timer.SlotDue(5000, true)); // the first at once
    EXPECT_EQ(timer.NextDue(), 25000u);
    EXPECT_FALSE(timer.SlotDue(24999, true));
    EXPECT_TRUE(timer.SlotDue(26000, true)); // on the 20 ms grid, not from the late wake-up
    EXPECT_EQ(timer.NextDue(), 45000u);
    EXPECT_TRUE(timer.SlotDue(90000, true)); // far behind: it stands for the slots of 45, 65 and 85 ms
    EXPECT_EQ(timer.NextDue(), 80000u);      // the periodic packet is due first
    EXPECT_FALSE(timer.SlotDue(104999, true));
    EXPECT_TRUE(timer.SlotDue(105000, true)); // the grid kept
    EXPECT_FALSE(timer.SlotDue(95000, false));
    EXPECT_TRUE(timer.SlotDue(96000, true));
}

TEST_F(KeyFixture, SpaceHeldAcrossAMaskChangeWaitsForItsRelease) {
    s.SelectKeyMask(3, 0);
    uint8_t keys[8] = {0, 0, 0, 0, 0, 0, 0, 0x10};
    s.ApplyKeyAdjustments(keys);
    EXPECT_EQ(keys[7], 0); // still held from before: withheld
    uint8_t released[8] = {};
    s.ApplyKeyAdjustments(released);
    uint8_t again[8] = {0, 0, 0, 0, 0, 0, 0, 0x10};
    s.ApplyKeyAdjustments(again);
    EXPECT_EQ(again[7], 0x10); // pressed anew: sent
    s.SelectKeyMask(3, 0);
    uint8_t withOther[8] = {0, 0, 0, 0, 0x01, 0, 0, 0x10};
    s.ApplyKeyAdjustments(withOther);
    EXPECT_EQ(withOther[7], 0x10); // another key pressed with it: sent
}

TEST_F(KeyFixture, HostedKeysAndEscapeOverride) {
    s.SelectKeyMask(4, 0);
    s.SetHostedPassThroughKey(1);
    uint8_t keys[8] = {};
    s.ApplyKeyAdjustments(keys);
    EXPECT_EQ(keys[0], 0x10);
    EXPECT_EQ(keys[6], 0x00);
    s.SetHostedPassThroughKey(0);
    s.SetHostedTabGuardKey(1);
    uint8_t keys2[8] = {0x10};
    s.ApplyKeyAdjustments(keys2);
    EXPECT_EQ(keys2[0], 0x00);
    EXPECT_EQ(keys2[6], 0x20);
    s.SelectKeyMask(3, 0); // hosted flags only apply under mask 4
    uint8_t keys3[8] = {};
    s.ApplyKeyAdjustments(keys3);
    EXPECT_EQ(keys3[6], 0);

    EXPECT_EQ(s.SetEscapeOverrideKey(1), 0); // not enabled: not stored
    s.EnableEscapeOverride(1);
    uint8_t esc[8] = {0, 0x08};
    s.ApplyKeyAdjustments(esc);
    EXPECT_EQ(esc[1], 0); // the override's state (released) wins
    EXPECT_EQ(s.SetEscapeOverrideKey(1), 1);
    uint8_t esc2[8] = {};
    s.ApplyKeyAdjustments(esc2);
    EXPECT_EQ(esc2[1], 0x08);
    s.EnableEscapeOverride(0);
    uint8_t esc3[8] = {};
    s.ApplyKeyAdjustments(esc3);
    EXPECT_EQ(esc3[1], 0);
}

TEST_F(KeyFixture, StatusBytes) {
    s.SetAreaLayoutStatus(4);
    s.SetAreaFontStatus(3, 1, 0);
    s.SetAreaFontStatus(2, 0, 4);
    s.SetAreaFontStatus(9, 1, 5); // no such slot
    s.SetMainMenuSizeStatus(2);
    s.SetPulldownSizeStatus(1);
    s.SetMainMenuShownStatus(1);
    s.SetInstListSizeStatus(0);
    KeyStatusBytes b = s.StatusBytes();
    EXPECT_EQ(b.areaLayout, 4);
    EXPECT_EQ(Bytes(b.areaFont, b.areaFont + 5), Bytes({0x83, 0, 0, 0, 2}));
    EXPECT_EQ(b.mainMenuSize, 2);
    EXPECT_EQ(b.pulldownSize, 1);
    EXPECT_EQ(b.mainMenuShown, 1);
}

TEST(LampState, DecoderStatesAndSharedMask) {
    CLampState lamps;
    CLampState::Change changes[16];
    bool steadyChanged = false;
    struct Case {
        uint16_t on, blink;
        uint32_t steady;
    } cases[] = {
        {0x0000, 0x0000, 0x0000}, {0x0004, 0x0000, 0x0001}, // input 2 stands for 0x1
        {0x0000, 0x0004, 0x0000},                           // blink bit alone: off
        {0x0070, 0x0040, 0x0000}, // inputs 4, 5 on, 6 blinking: input 6 decides (not steady)
        {0x0070, 0x0010, 0x8000}, // 4 blinking, 5 and 6 on: on
        {0x0030, 0x0000, 0x0000}, // 6 off: cleared even though 4 and 5 are on
        {0xC000, 0x0000, 0x6000}, // inputs 14 and 15
        {0x2001, 0x0000, 0x0000}, // inputs 0 and 13 stand for nothing
    };
    for (const auto& c : cases) {
        lamps.Decode(c.on, c.blink, changes, &steadyChanged);
        EXPECT_EQ(lamps.SteadyWord(), c.steady) << std::hex << c.on << " " << c.blink;
    }
}

TEST(LampState, ChangesAndBlinking) {
    CLampState lamps;
    CLampState::Change changes[16];
    bool steadyChanged = false;
    // Input 8 (0x4) blinks: one change, steady word unchanged.
    ASSERT_EQ(lamps.Decode(0x0100, 0x0100, changes, &steadyChanged), 1);
    EXPECT_FALSE(steadyChanged);
    EXPECT_EQ(changes[0].mask, 0x4u);
    EXPECT_EQ(changes[0].state, kLampBlink);
    auto a = lamps.Apply(changes[0].mask, changes[0].state);
    EXPECT_EQ(a.timer, CLampState::kTimerStart);
    EXPECT_FALSE(a.displayChanged);
    // Ticks toggle the display word.
    a = lamps.Apply(0x4, kLampTick);
    EXPECT_TRUE(a.displayChanged);
    EXPECT_EQ(lamps.DisplayWord(), 0x4u);
    a = lamps.Apply(0x4, kLampTick);
    EXPECT_EQ(lamps.DisplayWord(), 0u);
    // A tick of a lamp that does not blink answers 0.
    EXPECT_EQ(lamps.Apply(0x8, kLampTick).result, 0);
    // It becomes steady: bits set at once, timer killed.
    ASSERT_EQ(lamps.Decode(0x0100, 0x0000, changes, &steadyChanged), 1);
    EXPECT_TRUE(steadyChanged);
    a = lamps.Apply(changes[0].mask, changes[0].state);
    EXPECT_EQ(a.timer, CLampState::kTimerKill);
    EXPECT_TRUE(a.displayChanged);
    EXPECT_EQ(lamps.DisplayWord(), 0x4u);
    EXPECT_EQ(lamps.BlinkingSet(), 0u);
    // Same bits again: no change.
    EXPECT_EQ(lamps.Decode(0x0100, 0x0000, changes, &steadyChanged), 0);
    EXPECT_FALSE(steadyChanged);
    // Off: bits cleared, no timer to kill.
    ASSERT_EQ(lamps.Decode(0, 0, changes, &steadyChanged), 1);
    a = lamps.Apply(changes[0].mask, changes[0].state);
    EXPECT_EQ(a.timer, CLampState::kTimerNone);
    EXPECT_EQ(lamps.DisplayWord(), 0u);
    EXPECT_EQ(lamps.Apply(0x4, 7).result, 0);
}

TEST(Bell, PatternsUnderTheSwitches) {
    BeepStep steps[21];
    ASSERT_EQ(BellSteps(0, 1, 1, 1, steps), 2u);
    EXPECT_EQ(steps[0].beepMs, 100u);
    EXPECT_EQ(steps[0].pauseMs, 25u);
    EXPECT_EQ(steps[1].beepMs, 50u);
    EXPECT_EQ(steps[1].pauseMs, 1u);
    ASSERT_EQ(BellSteps(2, 1, 1, 1, steps), 21u);
    EXPECT_EQ(steps[19].beepMs, 60u);
    EXPECT_EQ(steps[19].pauseMs, 40u);
    EXPECT_EQ(steps[20].beepMs, 0u);
    ASSERT_EQ(BellSteps(3, 1, 1, 1, steps), 1u);
    EXPECT_EQ(steps[0].beepMs, 1000u);
    for (int p : {1, 4, 5, 9}) EXPECT_EQ(BellSteps(p, 1, 1, 1, steps), 0u);
    EXPECT_EQ(BellSteps(0, 0, 1, 1, steps), 0u);
    EXPECT_EQ(BellSteps(2, 1, 0, 1, steps), 0u);
    EXPECT_EQ(BellSteps(3, 1, 1, 2, steps), 0u);
}

TEST(Bell, RepeatStateMachine) {
    CBellControl bell;
    int p = -1;
    EXPECT_EQ(bell.Decide(5), CBellControl::kIgnore); // nothing repeats
    EXPECT_EQ(bell.Decide(4), CBellControl::kStart);
    EXPECT_EQ(bell.RepeatState(), 1);
    EXPECT_FALSE(bell.Hand(4)); // no bell thread yet: the caller starts one
    ASSERT_TRUE(bell.TakeNext(p));
    EXPECT_EQ(p, 4);
    EXPECT_TRUE(bell.AfterPlay());
    EXPECT_EQ(bell.Decide(4), CBellControl::kIgnore);
    // Another pattern during the repetition plays once and hands back to it.
    EXPECT_EQ(bell.Decide(2), CBellControl::kStart);
    EXPECT_EQ(bell.RepeatState(), 2);
    EXPECT_FALSE(bell.Repeating()); // the repetition's pause ends
    EXPECT_TRUE(bell.Hand(2));      // taken by the thread that runs
    ASSERT_TRUE(bell.TakeNext(p));
    EXPECT_EQ(p, 2);
    EXPECT_EQ(bell.Decide(2), CBellControl::kIgnore); // plays 2 already
    EXPECT_TRUE(bell.AfterPlay());
    EXPECT_EQ(bell.Pattern(), 4);
    EXPECT_EQ(bell.Decide(5), CBellControl::kIgnore);
    EXPECT_EQ(bell.RepeatState(), 0);
    EXPECT_FALSE(bell.Repeating());
    EXPECT_FALSE(bell.TakeNext(p)); // nothing left: the thread ends
    EXPECT_FALSE(bell.Running());
    EXPECT_EQ(bell.Decide(3), CBellControl::kStart);
    EXPECT_EQ(bell.RepeatState(), 0);
    EXPECT_FALSE(bell.Hand(3));
    ASSERT_TRUE(bell.TakeNext(p));
    EXPECT_FALSE(bell.AfterPlay());
}

// Orders that come while a pattern plays leave one pattern waiting, the last one ordered; an order for the
// pattern that plays is ignored, whatever waits. A pattern handed once the thread found nothing left
// starts a thread again.
TEST(Bell, OrdersDuringAPlayLeaveTheLastOneWaiting) {
    struct Case {
        const char* name;
        std::vector<int> orders; // while the alarm (2) plays
        int waiting;             // the pattern played next, -1 for none
    };
    const Case cases[] = {
        {"the error beep during the alarm, then the alarm again", {3, 2}, 3},
        {"the alarm again alone", {2}, -1},
        {"the last of several", {3, 0, 3, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBellControl bell;
        int p = -1;
        ASSERT_EQ(bell.Decide(2), CBellControl::kStart);
        EXPECT_FALSE(bell.Hand(2));
        ASSERT_TRUE(bell.TakeNext(p));
        for (int order : c.orders)
            if (bell.Decide(order) == CBellControl::kStart) EXPECT_TRUE(bell.Hand(order)) << order;
        bell.AfterPlay();
        if (c.waiting < 0) {
            EXPECT_FALSE(bell.TakeNext(p));
            continue;
        }
        ASSERT_TRUE(bell.TakeNext(p));
        EXPECT_EQ(p, c.waiting);
        EXPECT_EQ(bell.Decide(c.waiting), CBellControl::kIgnore); // plays it already
        EXPECT_FALSE(bell.TakeNext(p));
        ASSERT_EQ(bell.Decide(c.waiting), CBellControl::kStart);
        EXPECT_FALSE(bell.Hand(c.waiting));
    }
}

} // namespace
