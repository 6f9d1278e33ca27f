// The mailbox of records that window messages hand over by token.
#include "shared/PostedItems.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace {

// Counts the records in being: both constructors add one and the destructor takes one off, so a
// leak or a double free shows in the number. The count is shared by all the tests here, so each
// must leave none behind.
struct Counted {
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; }
    ~Counted() { --live; }
    int value;
    static inline std::atomic<int> live = 0; // made on several threads at once
};
// A second kind of record, to show that the kinds do not answer to each other's tokens.
struct Other {
    int value;
};

TEST(PostedItems, ATokenGivesItsRecordOnceAndNothingElseGivesAny) {
    uintptr_t token = PostedItems<Counted>::Add(std::make_unique<Counted>(7));
    auto live = std::make_unique<Counted>(8);
    // The count of refusals lives on from test to test, so only the difference from here can be
    // checked.
    const size_t refused = PostedItems<Counted>::Refused();
    const struct {
        const char* what;
        uintptr_t token;
    } forged[] = {
        {"zero", 0},
        {"the next token", token + 1},
        {"the token before", token - 1},
        {"the address of a live record", reinterpret_cast<uintptr_t>(live.get())},
        {"all ones", ~uintptr_t(0)},
    };
    for (const auto& f : forged) EXPECT_EQ(PostedItems<Counted>::Take(f.token), nullptr) << f.what;
    EXPECT_EQ(PostedItems<Other>::Take(token), nullptr) << "a token of another kind of record";
    // The record's address was offered as a token above; the record must come through untouched.
    EXPECT_EQ(live->value, 8);
    // Five forged tokens less the zero make 4. The try with the other kind does not add to this
    // kind's count.
    EXPECT_EQ(PostedItems<Counted>::Refused(), refused + 4) << "zero is no token and not counted";

    auto taken = PostedItems<Counted>::Take(token);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->value, 7);
    EXPECT_EQ(PostedItems<Counted>::Take(token), nullptr) << "taken twice";
    const size_t afterwards = PostedItems<Counted>::Refused();
    PostedItems<Counted>::Discard(token);
    EXPECT_EQ(PostedItems<Counted>::Refused(), afterwards) << "a discard of a taken record is no refusal";
    taken.reset();
    live.reset();
    EXPECT_EQ(Counted::live, 0);
}

TEST(PostedItems, APostThatFailsFreesItsRecord) {
    uintptr_t seen = 0;
    // The callback stands in for the window message. When it returns false nobody will ever take
    // the record, so the mailbox has to free it.
    EXPECT_FALSE(PostedItems<Counted>::Post(std::make_unique<Counted>(1), 0, [&](uintptr_t t) {
        seen = t;
        return false;
    }));
    EXPECT_EQ(Counted::live, 0);
    // The token seen by the failed post is kept and tried, as a message that arrived after all
    // would do.
    EXPECT_EQ(PostedItems<Counted>::Take(seen), nullptr);
    EXPECT_TRUE(PostedItems<Counted>::Post(std::make_unique<Counted>(2), 0, [&](uintptr_t t) {
        seen = t;
        return true;
    }));
    EXPECT_EQ(PostedItems<Counted>::Take(seen)->value, 2);
}

TEST(PostedItems, ALoanLastsForTheSendAndIsTakenAsACopy) {
    // The lender keeps its record, here on the stack, and the mailbox gives the receiver a copy.
    Counted kept(5);
    uintptr_t token = 0;
    {
        PostedItems<Counted>::Loan loan(kept);
        token = loan.Token();
        auto copy = PostedItems<Counted>::Take(token);
        ASSERT_TRUE(copy);
        copy->value = 6;
        EXPECT_EQ(kept.value, 5) << "the receiver writes into its copy only";
        // Even while the loan lasts, its token works only once.
        EXPECT_EQ(PostedItems<Counted>::Take(token), nullptr);
    }
    {
        PostedItems<Counted>::Loan loan(kept);
        token = loan.Token();
    }
    // This loan was never taken, so it is the end of its scope that makes the token void.
    EXPECT_EQ(PostedItems<Counted>::Take(token), nullptr) << "a loan ends with the send";
    // The one left is the lender's own record; the copy went with its scope.
    EXPECT_EQ(Counted::live, 1);
}

TEST(PostedItems, RecordsOfAWindowThatWentAreFreedWithIt) {
    const uintptr_t gone = 0x1234, alive = 0x5678;
    // The second argument ties a record to its window, so that dropping one window's records
    // leaves the other's in place.
    uintptr_t a = PostedItems<Counted>::Add(std::make_unique<Counted>(1), gone);
    uintptr_t b = PostedItems<Counted>::Add(std::make_unique<Counted>(2), alive);
    PostedItems<Counted>::DropFor(gone);
    EXPECT_EQ(Counted::live, 1);
    EXPECT_EQ(PostedItems<Counted>::Take(a), nullptr);
    EXPECT_EQ(PostedItems<Counted>::Take(b)->value, 2);
    EXPECT_EQ(PostedItems<Counted>::Pending(), 0u);
}

TEST(PostedItems, TokensAreUniqueAcrossKindsAndThreads) {
    // Each thread fills a list of its own, so the lists need no lock. All four exist before the
    // first thread starts, which keeps the references to them valid.
    std::vector<std::vector<uintptr_t>> tokens(4);
    std::vector<std::thread> threads;
    for (auto& list : tokens)
        threads.emplace_back([&list] {
            for (int i = 0; i < 500; ++i) {
                // Counted tokens land at even places and Other tokens at odd ones; the loop that
                // takes them back relies on this order.
                list.push_back(PostedItems<Counted>::Add(std::make_unique<Counted>(i)));
                list.push_back(PostedItems<Other>::Add(std::make_unique<Other>(Other{i})));
            }
        });
    for (auto& t : threads) t.join();
    std::set<uintptr_t> all;
    for (auto& list : tokens) all.insert(list.begin(), list.end());
    // The set drops duplicates, so 4 threads with 500 tokens of each kind reach 4000 only if no
    // token was given twice, not even to different kinds.
    EXPECT_EQ(all.size(), 4u * 1000u);
    EXPECT_EQ(all.count(0), 0u);
    for (auto& list : tokens)
        for (size_t i = 0; i < list.size(); i += 2) {
            EXPECT_TRUE(PostedItems<Counted>::Take(list[i]));
            EXPECT_TRUE(PostedItems<Other>::Take(list[i + 1]));
        }
    EXPECT_EQ(Counted::live, 0);
}

} // namespace
