// The PC keyboard's keys as the hook reports them: where each key lands in the key bytes (checked against
// the key matrix's own table), taps shorter than a read, taps while the link does not read the keys, held
// keys, the pendant out of front, a release the hook never saw, and presses and releases while the system is
// asked about a key, presses stamped after a read took its clock, keys held through a gap in the hook's
// reports, reads of the system's keys while the hook is out of place, and presses the hook reports late,
// checked with the key packet's timer behind the latch.
#include "VpxMain/link/portable/CKeyPacketTimer.h"
#include "VpxMain/link/portable/CPcKeyLatch.h"
#include "VpxMain/link/portable/KeyMatrix.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <random>
#include <string>
#include <set>
#include <vector>

namespace {

using Bytes = std::array<uint8_t, 8>;

// The pendant key each PC key stands for: itself, but for the number pad (its digit) and the number pad's
// decimal point and minus (the period and the minus).
uint32_t PendantKeyOf(uint32_t virtualKey) {
    if (virtualKey >= 0x60 && virtualKey <= 0x69) return '0' + (virtualKey - 0x60);
    if (virtualKey == 0x6E) return 0xBE;
    if (virtualKey == 0x6D) return 0xBD;
    return virtualKey;
}

TEST(PcKeyLatch, EachKeyLandsAtItsPendantKeysPlace) {
    std::set<uint32_t> keys;
    for (int i = 0; i < CPcKeyLatch::kKeyCount; ++i) {
        const uint32_t vk = CPcKeyLatch::KeyAt(i);
        keys.insert(vk);
        EXPECT_EQ(CPcKeyLatch::IndexOf(vk), i);
        int row = -1, bit = -1;
        ASSERT_TRUE(LocateKey(PendantKeyOf(vk), row, bit)) << std::hex << vk;
        uint8_t out[8];
        CPcKeyLatch::Pack(uint64_t{1} << i, out);
        Bytes expected{};
        expected[static_cast<size_t>(row)] = static_cast<uint8_t>(1u << bit);
        EXPECT_EQ(Bytes(std::to_array(out)), expected) << std::hex << vk;
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(CPcKeyLatch::kKeyCount));
    for (uint32_t other : {0x09u, 0x10u, 0x11u, 0x41u, 0x70u, 0x9Cu})
        EXPECT_EQ(CPcKeyLatch::IndexOf(other), -1) << std::hex << other;
}

// A step of a case: the hook's report of a key, a read of the link thread, a pass of the link thread that
// does not read the PC keys (key sending off, remote keys, the slots skipped, the link not started), the
// link thread's look at the system's keys once the hook is back from a gap, a read of the system's keys
// while the hook is out of place, a press or a release in the system's state that the hook did not report.
struct Step {
    enum Kind { kPress, kRelease, kRead, kUnread, kGap, kSystemUp, kSystemDown, kSystemRead } kind;
    uint32_t key;        // press, release, system: the virtual key
    uint64_t ms;         // when
    bool front;          // press, read: whether the pendant is in front
    Bytes expected;      // read: the key bytes
    bool changed = true; // press, release: what the latch answers
    // read, gap: what the hook reports while the latch waits for the system's answer about a key: the
    // first key asked about, or `during`
    std::vector<Step> meanwhile = {};
    uint32_t during = 0;
};

constexpr Bytes kNone{};
constexpr Bytes kFive{0, 0, 0, 0, 0, 0x04, 0, 0};         // '5' and VK_NUMPAD5
constexpr Bytes kFiveAndUp{0x04, 0, 0, 0, 0, 0x04, 0, 0}; // with VK_UP
constexpr Bytes kUp{0x04, 0, 0, 0, 0, 0, 0, 0};
constexpr Bytes kSix{0, 0, 0, 0, 0, 0x08, 0, 0};
constexpr Bytes kFiveAndSix{0, 0, 0, 0, 0, 0x0C, 0, 0};

Step Press(uint32_t key, uint64_t ms, bool front = true, bool changed = true) {
    return {Step::kPress, key, ms, front, {}, changed};
}
Step Release(uint32_t key, uint64_t ms, bool changed = true) {
    return {Step::kRelease, key, ms, true, {}, changed};
}
Step Read(uint64_t ms, Bytes expected, bool front = true) { return {Step::kRead, 0, ms, front, expected}; }
Step ReadWhile(uint64_t ms, Bytes expected, std::vector<Step> meanwhile) {
    return {Step::kRead, 0, ms, true, expected, true, std::move(meanwhile)};
}
Step Unread(uint64_t ms) { return {Step::kUnread, 0, ms, true, {}}; }
Step Gap(uint64_t ms) { return {Step::kGap, 0, ms, true, {}}; }
Step GapWhile(uint64_t ms, uint32_t during, std::vector<Step> meanwhile) {
    return {Step::kGap, 0, ms, true, {}, true, std::move(meanwhile), during};
}
Step SystemUp(uint32_t key) { return {Step::kSystemUp, key, 0, true, {}}; }
Step SystemDown(uint32_t key) { return {Step::kSystemDown, key, 0, true, {}}; }
Step SystemRead(uint64_t ms, Bytes expected) { return {Step::kSystemRead, 0, ms, true, expected}; }

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::set<uint32_t> systemDown; // the keys the system reports down at the start
};

const Case kCases[] = {
    {"a tap between two reads goes out once",
     {Press('5', 0), Release('5', 30), Read(40, kFive), Read(60, kNone)},
     {}},
    {"a held key counts until its release",
     {Press('5', 0), Read(20, kFive), Read(40, kFive), Release('5', 50), Read(60, kNone)},
     {}},
    {"two taps between two reads go out one after the other",
     {Press('5', 0), Release('5', 10), Press('5', 15), Release('5', 25), Read(30, kFive), Read(50, kNone),
      Read(60, kNone), Read(70, kFive), Read(90, kNone)},
     {}},
    // The hook's reports came late: the release of a key shown down and the next press arrive together.
    {"a press while the key still shows down from the one before shows up first, for a key slot",
     {Press('5', 0), Read(10, kFive), Read(30, kFive), Release('5', 140), Press('5', 141), Read(150, kNone),
      Read(160, kNone), Read(170, kFive), Read(190, kFive), Release('5', 200), Read(210, kNone)},
     {}},
    {"taps the hook reports all at once go out one after another",
     {Press('5', 0), Read(10, kFive), Release('5', 300), Press('5', 301), Release('5', 302), Press('5', 303),
      Release('5', 304), Read(310, kNone), Read(330, kFive), Read(350, kNone), Read(370, kFive),
      Read(390, kNone), Read(410, kNone)},
     {}},
    {"the keyboard's repeat of a held key is no new press",
     {Press('5', 0), Read(10, kFive), Press('5', 40), Read(50, kFive), Press('5', 70), Read(70, kFive),
      Release('5', 80), Read(90, kNone), Read(110, kNone)},
     {'5'}},
    {"two keys of one place, and another key",
     {Press(0x65, 0), Press(0x26, 5), Read(10, kFiveAndUp), Release(0x26, 12), Read(20, kFiveAndUp),
      Read(30, kFive)},
     {}},
    {"a press elsewhere is not the pendant's", {Press('5', 0, false, false), Read(20, kNone)}, {}},
    {"a release elsewhere still releases",
     {Press('5', 0), Read(20, kFive), Release('5', 30), Read(40, kNone)},
     {}},
    {"a held key does not count while the pendant is not in front, and again once it is",
     {Press('5', 0), Read(20, kFive), Read(40, kNone, false), Read(60, kFive)},
     {'5'}},
    {"a release the hook missed ends the key once the system reads it up",
     {Press('5', 0), Read(20, kFive), Read(CPcKeyLatch::kPressSettleMs + 20, kNone),
      Release('5', CPcKeyLatch::kPressSettleMs + 30, false)},
     {}},
    {"a fresh press that the system still reads up stays held",
     {Press('5', 0), Read(20, kFive), Read(CPcKeyLatch::kPressSettleMs - 1, kFive)},
     {}},
    {"a key the system reads down stays held", {Press('5', 0), Read(500, kFive), Read(1000, kFive)}, {'5'}},
    {"a tap while the keys are not read never goes out",
     {Press('5', 0), Release('5', 30), Unread(40), Read(60, kNone)},
     {}},
    {"a tap just before a stretch without reads, then many passes: never goes out",
     {Press('5', 0), Unread(1), Release('5', 10), Unread(20), Unread(5000), Read(5020, kNone)},
     {}},
    {"a key held across a stretch without reads counts as held once they resume",
     {Press('5', 0), Unread(20), Unread(40), Read(500, kFive), Release('5', 510), Read(520, kNone)},
     {'5'}},
    {"of a tap and a held key while not read, only the held key counts",
     {Press('5', 0), Press(0x26, 5), Release('5', 10), Unread(20), Read(40, kUp)},
     {}},
    // The system answers that the key is up (a release the hook missed) while the hook reports the key
    // again: a press still held stays held; a whole tap goes out once and leaves the key up.
    {"a press while the system is asked about the key stays held",
     {Press('5', 0), Read(20, kFive), ReadWhile(120, kFive, {Press('5', 120)}), Read(140, kFive),
      Read(200, kFive), Release('5', 210), Read(220, kNone)},
     {}},
    {"a tap while the system is asked about the key goes out once, and the key is up",
     {Press('5', 0), Read(20, kFive), ReadWhile(120, kFive, {Press('5', 120), Release('5', 121)}),
      Read(140, kNone), Read(160, kNone), Read(180, kNone), Read(200, kNone), Release('5', 210, false)},
     {}},
    // The hook reports a press while the read asks the system about a key before it in the table: the
    // press is stamped after the read took its clock, and the system does not have it yet.
    {"a press stamped after the read's clock stays held",
     {Press('5', 0), ReadWhile(500, kFiveAndSix, {Press('6', 501)}), Read(520, kFiveAndSix),
      Read(501 + CPcKeyLatch::kPressSettleMs, kFive)},
     {'5'}},
    {"a press stamped far after the read's clock stays held",
     {Press('5', 0), ReadWhile(500, kFiveAndSix, {Press('6', 500 + CPcKeyLatch::kPressSettleMs)}),
      Read(520, kFiveAndSix)},
     {'5'}},
    // The hook was lost for a while (the system's keys were read meanwhile) and is back: the keys the
    // system holds down are held, with no tap, until the system reads them up.
    {"a key held through a gap stays held, with no tap",
     {Press('6', 0), Read(20, kSix), Gap(1000), Read(1000, kFiveAndSix), Read(1020, kFiveAndSix),
      SystemUp('5'), Read(1040, kSix), Release('5', 1050, false), SystemUp('6'), Read(1060, kNone)},
     {'5', '6'}},
    {"a gap leaves the keys the system reads up, up", {Gap(1000), Read(1000, kNone)}, {}},
    {"a key held through a gap and released before the read does not go out",
     {Gap(1000), SystemUp('5'), Read(1000, kNone)},
     {'5'}},
    {"a key the hook took before the gap keeps its press time",
     {Press('5', 990), Read(995, kFive), Gap(1000), SystemUp('5'), Read(1010, kFive),
      Read(990 + CPcKeyLatch::kPressSettleMs, kNone)},
     {'5'}},
    {"a tap the hook reports while the gap's look asks about the key leaves the key up",
     {GapWhile(1000, '5', {Press('5', 1000), Release('5', 1001)}), Read(1010, kFive), Read(1030, kNone)},
     {'5'}},
    // The hook's call was late (it is out of place), yet it reported the key: the link reads the system's
    // keys meanwhile, and the press goes out once, whichever of the two had it first.
    {"a press the late hook reported is the one the system's read shows",
     {SystemDown('5'), Press('5', 0), SystemRead(5, kFive), SystemUp('5'), Release('5', 30),
      SystemRead(35, kNone), Read(115, kNone), Read(135, kNone)},
     {}},
    {"a press the late hook reports after the system's read showed the key",
     {SystemDown('5'), SystemRead(5, kFive), Press('5', 6), SystemRead(25, kFive), SystemUp('5'),
      Release('5', 30), SystemRead(45, kNone), Read(125, kNone), Read(145, kNone)},
     {}},
    {"a tap between two reads of the system's keys goes out once",
     {Press('5', 0), Release('5', 10), SystemRead(20, kFive), SystemRead(40, kNone), Read(60, kNone)},
     {}},
    {"keys of no pendant key change nothing",
     {Press(0x41, 0, true, false), Release(0x41, 5, false), Read(10, kNone)},
     {}},
};

void RunStep(CPcKeyLatch& latch, std::set<uint32_t>& system, const Step& s) {
    size_t answered = 0;
    auto systemDown = [&](uint32_t vk) {
        if (!s.during || vk == s.during)
            for (; answered < s.meanwhile.size(); ++answered) RunStep(latch, system, s.meanwhile[answered]);
        return system.count(vk) != 0;
    };
    if (s.kind == Step::kRead) {
        uint8_t out[8];
        latch.Read(out, s.ms, s.front, systemDown);
        EXPECT_EQ(Bytes(std::to_array(out)), s.expected);
    } else if (s.kind == Step::kSystemRead) {
        uint64_t keys = 0;
        for (int i = 0; i < CPcKeyLatch::kKeyCount; ++i)
            if (system.count(CPcKeyLatch::KeyAt(i))) keys |= uint64_t{1} << i;
        uint8_t out[8];
        latch.ReadSystem(keys, out, s.ms);
        EXPECT_EQ(Bytes(std::to_array(out)), s.expected);
    } else if (s.kind == Step::kGap) {
        latch.HoldSystemKeys(s.ms, systemDown);
    } else if (s.kind == Step::kUnread) {
        latch.DropTaps();
    } else if (s.kind == Step::kPress) {
        EXPECT_EQ(latch.Press(CPcKeyLatch::IndexOf(s.key), s.ms, s.front), s.changed);
    } else if (s.kind == Step::kRelease) {
        EXPECT_EQ(latch.Release(CPcKeyLatch::IndexOf(s.key)), s.changed);
    } else if (s.kind == Step::kSystemDown) {
        system.insert(s.key);
    } else {
        system.erase(s.key);
    }
    EXPECT_EQ(answered, s.meanwhile.size()) << "the system was not asked";
}

TEST(PcKeyLatch, TapsHeldKeysAndMissedReleases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CPcKeyLatch latch;
        std::set<uint32_t> system = c.systemDown;
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE("step " + std::to_string(n++));
            RunStep(latch, system, s);
        }
    }
}

// The link's key step over the latch and the key packet's timer, on a clock of milliseconds: the hook's
// reports reach the latch late (bursts of several at once after the hook's thread got no processor), the
// system's state of the key follows the reports it got, and the keys are read when a report wakes the
// link, at every key slot while the latch wants it, and when a packet may be due.
struct TapRun {
    int taps = 0;
    std::vector<std::pair<uint64_t, bool>> wire; // each packet: when, and whether it showed '5' down
};

TapRun RunLateTaps(uint32_t seed) {
    std::mt19937 random(seed);
    struct Report {
        uint64_t ms;
        bool down;
    };
    // The operator: taps of 30 or 60 ms, 120 ms apart. The hook: each report late by up to 3 ms, and now
    // and then a stall of up to 600 ms after which everything waiting arrives at once.
    std::deque<Report> reports;
    TapRun run;
    uint64_t stallUntil = 0;
    for (uint64_t at = 100; run.taps < 40; at += 120, ++run.taps) {
        const uint64_t hold = random() % 2 ? 30 : 60;
        for (const auto& [when, down] : {std::pair{at, true}, std::pair{at + hold, false}}) {
            if (random() % 8 == 0) stallUntil = when + random() % 600;
            const uint64_t late = std::max<uint64_t>(when + random() % 4, stallUntil);
            reports.push_back({std::max(late, reports.empty() ? 0 : reports.back().ms), down});
        }
    }
    CPcKeyLatch latch;
    CKeyPacketTimer timer;
    timer.Reset(0);
    const int five = CPcKeyLatch::IndexOf('5');
    bool systemDown = false;
    bool wanted = false;
    for (uint64_t ms = 0; ms < 120 * 40 + 2000; ++ms) {
        const uint64_t now = ms * 1000;
        bool woken = false;
        while (!reports.empty() && reports.front().ms <= ms) {
            const Report r = reports.front();
            reports.pop_front();
            systemDown = r.down;
            if (r.down)
                latch.Press(five, ms, true);
            else
                latch.Release(five);
            woken = true;
        }
        const bool slot = timer.SlotDue(now, wanted);
        if (!woken && !slot && now < timer.NextDue()) continue;
        uint8_t state[kKeyStateSize] = {};
        latch.Read(state, ms, true, [&](uint32_t) { return systemDown; });
        wanted = latch.WantsReads();
        uint8_t sent[kKeyStateSize];
        if (!timer.Decide(now, state, sent)) continue;
        timer.Sent(now);
        run.wire.emplace_back(ms, (sent[5] & 0x04) != 0);
    }
    return run;
}

TEST(PcKeyLatch, EveryTapTheHookReportsLateReachesTheKeyPacketOnce) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const TapRun run = RunLateTaps(seed);
        int presses = 0;
        bool down = false;
        for (const auto& [ms, five] : run.wire) {
            if (five && !down) ++presses;
            down = five;
        }
        EXPECT_EQ(presses, run.taps);
        EXPECT_FALSE(down) << "the key is left down";
        for (size_t i = 1; i < run.wire.size(); ++i)
            EXPECT_GE(run.wire[i].first - run.wire[i - 1].first, kKeyPacketGapUs / 1000) << "packet " << i;
    }
}

// The link's key step over the latch and the key packet's timer while the hook's calls come late: from
// 1000 to 1080 ms the hook is out of place (the link reads the system's keys at every key slot) and still
// reports the keys to the latch; then it is back. One tap, wherever it falls in or across that gap, is one
// press on the wire.
std::vector<std::pair<uint64_t, bool>> RunTapInLateGap(uint64_t downMs, uint64_t upMs) {
    constexpr uint64_t kGapFrom = 1000, kGapTo = 1080;
    CPcKeyLatch latch;
    CKeyPacketTimer timer;
    timer.Reset(0);
    const int five = CPcKeyLatch::IndexOf('5');
    bool systemDown = false, wanted = false, wasRunning = true;
    std::vector<std::pair<uint64_t, bool>> wire;
    for (uint64_t ms = 0; ms < 1400; ++ms) {
        const uint64_t now = ms * 1000;
        const bool running = ms < kGapFrom || ms >= kGapTo;
        bool woken = false;
        if (ms == downMs || ms == upMs) {
            systemDown = ms == downMs;
            if (systemDown)
                latch.Press(five, ms, true);
            else
                latch.Release(five);
            woken = true;
        }
        const bool slot = timer.SlotDue(now, wanted || !running);
        if (!woken && !slot && now < timer.NextDue()) continue;
        auto down = [&](uint32_t) { return systemDown; };
        uint8_t state[kKeyStateSize] = {};
        if (running) {
            if (!wasRunning) latch.HoldSystemKeys(ms, down);
            latch.Read(state, ms, true, down);
        } else {
            latch.ReadSystem(systemDown ? uint64_t{1} << five : 0, state, ms);
        }
        wasRunning = running;
        wanted = latch.WantsReads();
        uint8_t sent[kKeyStateSize];
        if (!timer.Decide(now, state, sent)) continue;
        timer.Sent(now);
        wire.emplace_back(ms, (sent[5] & 0x04) != 0);
    }
    return wire;
}

TEST(PcKeyLatch, ATapInALateCallGapReachesTheKeyPacketOnce) {
    const struct {
        uint64_t down, up;
    } taps[] = {{1005, 1035}, {1000, 1010}, {1030, 1075}, {1060, 1100}, {1075, 1085}, {990, 1020}};
    for (const auto& tap : taps) {
        SCOPED_TRACE("tap " + std::to_string(tap.down) + " to " + std::to_string(tap.up));
        int presses = 0;
        bool down = false;
        std::string trace;
        for (const auto& [ms, five] : RunTapInLateGap(tap.down, tap.up)) {
            if (five != down) trace += (five ? " down " : " up ") + std::to_string(ms);
            if (five && !down) ++presses;
            down = five;
        }
        EXPECT_EQ(presses, 1) << trace;
        EXPECT_FALSE(down) << trace;
    }
}

} // namespace
