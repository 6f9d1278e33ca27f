// The posts the screen's queue refused, owed by the link: each goes once, in the order the link made it,
// at the driver's one due time; a post of which only the latest value counts replaces the one owed; a
// window gone or the link's stop gives posts up; and posts handed from several threads while the driver
// runs all arrive, each thread's in its order.
#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/portable/COwedPosts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint64_t kNone = COwedPosts::kNothingOwed;

OwedPost Record(int slot) { return {OwedPost::kRecord, 0x52, slot, {}}; }
OwedPost Event(uint32_t event, intptr_t value, std::wstring text = {}) {
    return {OwedPost::kEvent, event, value, std::move(text)};
}
OwedPost Wake() { return {OwedPost::kLampWake, 0, 0, {}}; }

std::string Text(const OwedPost& p) {
    const char* kinds[] = {"record", "event", "wake"};
    std::string text =
        std::string(kinds[p.kind]) + " " + std::to_string(p.code) + ":" + std::to_string(p.value);
    if (!p.text.empty()) text += " '" + std::string(p.text.begin(), p.text.end()) + "'";
    return text;
}
std::string Text(const std::vector<OwedPost>& posts) {
    std::string text;
    for (const OwedPost& p : posts) text += Text(p) + "; ";
    return text;
}

// The screen's windows: the queue takes `room` more posts (-1: any), a kind whose window is gone takes none.
struct FakeScreen : IOwedPostSink {
    int room = -1;
    bool gone[3] = {};
    int tries = 0;
    std::vector<OwedPost> taken, givenUp;
    PostOutcome Post(const OwedPost& post) override {
        ++tries;
        if (gone[post.kind]) return PostOutcome::kGone;
        if (room == 0) return PostOutcome::kRefused;
        if (room > 0) --room;
        taken.push_back(post);
        return PostOutcome::kTaken;
    }
    void GiveUp(const OwedPost& post) override { givenUp.push_back(post); }
};

struct Step {
    enum Op { kHand, kDrive, kRoom, kGone, kStop } op;
    OwedPost post{};
    uint64_t now = 0;
    uint64_t expect = 0; // kHand: the Handed; kDrive: the due time returned; kRoom: the room; kGone: the kind
};
Step Hand(OwedPost post, uint64_t now, COwedPosts::Handed handed) {
    return {Step::kHand, std::move(post), now, static_cast<uint64_t>(handed)};
}
Step Drive(uint64_t now, uint64_t due) { return {Step::kDrive, {}, now, due}; }
Step Room(int room) { return {Step::kRoom, {}, 0, static_cast<uint64_t>(room)}; }
Step Gone(OwedPost::Kind kind) { return {Step::kGone, {}, 0, kind}; }
Step Stop() { return {Step::kStop}; }

constexpr auto kPosted = COwedPosts::Handed::kPosted;
constexpr auto kOwed = COwedPosts::Handed::kOwed;
constexpr auto kGivenUp = COwedPosts::Handed::kGivenUp;

TEST(OwedPosts, RefusedPostsGoOnceInOrderAtTheDueTime) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<OwedPost> taken;
        std::vector<OwedPost> givenUp;
        int tries;
    } const cases[] = {
        {"nothing owed: a post goes at once, and the driver has nothing to do",
         {Hand(Record(1), 0, kPosted), Drive(0, kNone)},
         {Record(1)},
         {},
         1},
        {"a post after a refused one waits behind it untried; both go at the due time, not before",
         {Room(0), Hand(Record(1), 1000, kOwed), Hand(Record(2), 2000, kOwed), Room(-1), Drive(10999, 11000),
          Drive(11000, kNone)},
         {Record(1), Record(2)},
         {},
         3},
        {"a refusal on the way stops the driver, and its next try is 10 ms after that refusal",
         {Room(0), Hand(Record(1), 0, kOwed), Hand(Record(2), 0, kOwed),
          Hand(Event(LINK_EVENT_TEXT, 0), 0, kOwed), Room(1), Drive(12000, 22000), Room(-1),
          Drive(21999, 22000), Drive(22000, kNone)},
         {Record(1), Record(2), Event(LINK_EVENT_TEXT, 0)},
         {},
         5},
        {"only the latest value of a state counts: it replaces the one owed and goes behind what came first",
         {Room(0), Hand(Event(LINK_EVENT_WAIT_SCREEN, 1), 0, kOwed), Hand(Record(1), 0, kOwed),
          Hand(Wake(), 0, kOwed), Hand(Event(LINK_EVENT_WAIT_SCREEN, 0), 0, kOwed),
          Hand(Event(LINK_EVENT_LAMP_BLINK, 0x2000), 0, kOwed), Hand(Wake(), 0, kOwed),
          Hand(Event(LINK_EVENT_LAMP_BLINK, 0), 0, kOwed), Room(-1), Drive(10000, kNone)},
         {Record(1), Event(LINK_EVENT_WAIT_SCREEN, 0), Wake(), Event(LINK_EVENT_LAMP_BLINK, 0)},
         {},
         5},
        {"orders and the link's state each count, the loss report whole with its text",
         {Room(0), Hand(Event(LINK_EVENT_RECONNECT_DIALOG, 0), 0, kOwed),
          Hand(Event(LINK_EVENT_LINK_STATE, 1), 0, kOwed), Hand(Event(LINK_EVENT_LINK_STATE, 1), 0, kOwed),
          Hand(Event(LINK_EVENT_RECONNECT_DIALOG, 0), 0, kOwed),
          Hand(Event(LINK_EVENT_LINK_STATE, 0x1008, L"lost"), 0, kOwed), Room(-1), Drive(10000, kNone)},
         {Event(LINK_EVENT_RECONNECT_DIALOG, 0), Event(LINK_EVENT_LINK_STATE, 1),
          Event(LINK_EVENT_LINK_STATE, 1), Event(LINK_EVENT_RECONNECT_DIALOG, 0),
          Event(LINK_EVENT_LINK_STATE, 0x1008, L"lost")},
         {},
         6},
        {"a window gone: its posts are given up on the way, the other window's still go",
         {Room(0), Hand(Record(1), 0, kOwed), Hand(Wake(), 0, kOwed), Hand(Record(2), 0, kOwed),
          Gone(OwedPost::kRecord), Room(-1), Drive(10000, kNone), Hand(Record(3), 10000, kGivenUp)},
         {Wake()},
         {Record(1), Record(2), Record(3)},
         5},
        {"the link stopped: what is owed is given up and never tried",
         {Room(0), Hand(Record(1), 0, kOwed), Hand(Event(LINK_EVENT_LANGUAGE, 3), 0, kOwed), Stop(), Room(-1),
          Drive(10000, kNone)},
         {},
         {Record(1), Event(LINK_EVENT_LANGUAGE, 3)},
         1},
    };
    for (const Case& c : cases) {
        FakeScreen screen;
        COwedPosts owed(screen);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const std::string where = std::string(c.name) + ", step " + std::to_string(i + 1);
            switch (s.op) {
            case Step::kHand:
                EXPECT_EQ(static_cast<uint64_t>(owed.Hand(s.post, s.now)), s.expect) << where;
                break;
            case Step::kDrive:
                EXPECT_EQ(owed.Drive(s.now), s.expect) << where;
                break;
            case Step::kRoom:
                screen.room = static_cast<int>(s.expect);
                break;
            case Step::kGone:
                screen.gone[s.expect] = true;
                break;
            case Step::kStop:
                owed.GiveUpAll();
                break;
            }
        }
        EXPECT_EQ(Text(screen.taken), Text(c.taken)) << c.name;
        EXPECT_EQ(Text(screen.givenUp), Text(c.givenUp)) << c.name;
        EXPECT_EQ(screen.tries, c.tries) << c.name << ": posts tried";
        EXPECT_EQ(owed.Count(), 0u) << c.name;
    }
}

// Two link threads hand records (each its own numbers) and a third a state that rises, while the queue
// refuses at random and the driver runs: every record arrives once, each thread's in the order it handed
// them, and the state never goes back and ends in its last value.
TEST(OwedPosts, PostsOfThreadsRacingTheDriverAllArriveInTheirOrder) {
    constexpr int kEach = 5000;
    struct RandomScreen : IOwedPostSink {
        std::mutex lock;
        std::mt19937 random{11};
        std::vector<OwedPost> taken;
        PostOutcome Post(const OwedPost& post) override {
            std::lock_guard<std::mutex> hold(lock);
            if (random() % 2) return PostOutcome::kRefused;
            taken.push_back(post);
            return PostOutcome::kTaken;
        }
        void GiveUp(const OwedPost&) override { ADD_FAILURE() << "a post was given up"; }
    } screen;
    COwedPosts owed(screen);
    std::atomic<uint64_t> clock{0};
    std::atomic<int> handing{3};
    auto hand = [&](int base) {
        for (int n = 0; n < kEach; ++n) owed.Hand(Record(base + n), clock.fetch_add(100));
        --handing;
    };
    std::thread first(hand, 0), second(hand, 100000), states([&] {
        for (int n = 1; n <= kEach; ++n) owed.Hand(Event(LINK_EVENT_WAIT_SCREEN, n), clock.fetch_add(100));
        --handing;
    });
    while (handing > 0 || owed.Count() > 0) owed.Drive(clock.fetch_add(COwedPosts::kRetryUs));
    first.join();
    second.join();
    states.join();
    std::vector<int> arrived[2];
    intptr_t state = 0;
    for (const OwedPost& p : screen.taken) {
        if (p.kind == OwedPost::kEvent) {
            EXPECT_GT(p.value, state) << "the state went back";
            state = p.value;
        } else {
            arrived[p.value >= 100000].push_back(static_cast<int>(p.value % 100000));
        }
    }
    EXPECT_EQ(state, kEach) << "the state's last value";
    for (const auto& each : arrived) {
        ASSERT_EQ(each.size(), static_cast<size_t>(kEach));
        for (int n = 0; n < kEach; ++n) ASSERT_EQ(each[n], n) << "arrived at " << n;
    }
}

} // namespace
