// The dirty-rectangle list: at most five rectangles, the merge of the cheapest pair, the loss-free
// merge, and calls that go through the interface.
#include "ui/widgets/portable/CDirtyRect.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

std::vector<DirtyBox> Held(CDirtyRect& d) { return {d.GetRects(), d.GetRects() + d.GetCount()}; }

bool Same(const DirtyBox& a, const DirtyBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool Contains(const DirtyBox& outer, const DirtyBox& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

TEST(DirtyRect, HoldsFiveAndMergesTheCheapestPairOnTheSixth) {
    CDirtyRect d;
    // Five 10x10 squares in a row, 100 apart; the sixth lies 5 pixels right of the third.
    for (int i = 0; i < 5; ++i) d.AddRect(i * 100, 0, i * 100 + 10, 10);
    EXPECT_EQ(d.GetCount(), 5);
    d.AddRect(215, 0, 225, 10);
    ASSERT_EQ(d.GetCount(), 5);
    auto held = Held(d);
    EXPECT_TRUE(Same(held[2], {200, 0, 225, 10})); // union takes slot i
    EXPECT_TRUE(Same(held[0], {0, 0, 10, 10}));
    EXPECT_TRUE(Same(held[4], {400, 0, 410, 10}));
}

TEST(DirtyRect, MovesTheLastSlotIntoTheMergedPartner) {
    CDirtyRect d;
    // Slots 0 and 1 overlap and are the cheapest pair; slot 5 moves into slot 1.
    d.AddRect(0, 0, 10, 10);
    d.AddRect(5, 0, 15, 10);
    d.AddRect(1000, 0, 1010, 10);
    d.AddRect(2000, 0, 2010, 10);
    d.AddRect(3000, 0, 3010, 10);
    d.AddRect(4000, 0, 4010, 10);
    auto held = Held(d);
    ASSERT_EQ(held.size(), 5u);
    EXPECT_TRUE(Same(held[0], {0, 0, 15, 10}));
    EXPECT_TRUE(Same(held[1], {4000, 0, 4010, 10}));
    EXPECT_TRUE(Same(held[2], {1000, 0, 1010, 10}));
}

TEST(DirtyRect, TwoEqualCandidatesKeepTheEarlierPair) {
    CDirtyRect d;
    // Pairs (0,1) and (2,3) both add exactly 10x10; (0,1) comes first.
    d.AddRect(0, 0, 10, 10);
    d.AddRect(20, 0, 30, 10);
    d.AddRect(500, 0, 510, 10);
    d.AddRect(520, 0, 530, 10);
    d.AddRect(5000, 0, 5010, 10);
    d.AddRect(9000, 0, 9010, 10);
    auto held = Held(d);
    EXPECT_TRUE(Same(held[0], {0, 0, 30, 10}));
    EXPECT_TRUE(Same(held[2], {500, 0, 510, 10}));
}

TEST(DirtyRect, ASixthEqualToAHeldOneMergesWithIt) {
    CDirtyRect d;
    for (int i = 0; i < 5; ++i) d.AddRect(i * 1000, 0, i * 1000 + 50, 50);
    d.AddRect(3000, 0, 3050, 50); // extra area -2500: the smallest of all pairs
    auto held = Held(d);
    ASSERT_EQ(held.size(), 5u);
    EXPECT_TRUE(Same(held[3], {3000, 0, 3050, 50}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(held[static_cast<size_t>(i)].left, i * 1000);
}

TEST(DirtyRect, OptimizeMergesTouchingNeighboursOnlyAndRetestsTheMovedSlot) {
    CDirtyRect d;
    d.AddRect(0, 0, 10, 20);
    d.AddRect(300, 300, 310, 310);
    d.AddRect(10, 0, 30, 20); // touches the first: union area = sum
    d.Optimize();
    auto held = Held(d);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_TRUE(Same(held[0], {0, 0, 30, 20}));
    EXPECT_TRUE(Same(held[1], {300, 300, 310, 310}));

    // Slot 1 merges into 0; the last slot moves into 1 and is tested again at once.
    CDirtyRect e;
    e.AddRect(0, 0, 10, 10);
    e.AddRect(10, 0, 20, 10);
    e.AddRect(500, 500, 510, 510);
    e.AddRect(20, 0, 30, 10);
    e.Optimize();
    auto held2 = Held(e);
    ASSERT_EQ(held2.size(), 2u);
    EXPECT_TRUE(Same(held2[0], {0, 0, 30, 10}));
    EXPECT_TRUE(Same(held2[1], {500, 500, 510, 510}));
}

TEST(DirtyRect, SizesCellsAndStructsAddTheSameRectangle) {
    CDirtyRect d;
    d.AddCellRect(2, 1, 3, 2);
    d.AddRectSize(5, 6, 7, 8);
    DirtyBox box{1, 2, 3, 4};
    d.AddRectStruct(&box);
    d.AddRectStruct(nullptr);
    auto held = Held(d);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_TRUE(Same(held[0], {14, 22, 35, 66}));
    EXPECT_TRUE(Same(held[1], {5, 6, 12, 14}));
    EXPECT_TRUE(Same(held[2], {1, 2, 3, 4}));
    d.Clear();
    EXPECT_EQ(d.GetCount(), 0);
}

TEST(DirtyRect, EveryAddGoesThroughTheVirtualAddRect) {
    struct Recorder : CDirtyRect {
        int calls = 0;
        void AddRect(int32_t l, int32_t t, int32_t r, int32_t b) override {
            ++calls;
            CDirtyRect::AddRect(l, t, r, b);
        }
    } recorder;
    IDirtyRect& asInterface = recorder;
    DirtyBox box{0, 0, 1, 1};
    asInterface.AddRectStruct(&box);
    asInterface.AddRectSize(0, 0, 1, 1);
    recorder.AddCellRect(0, 0, 1, 1);
    EXPECT_EQ(recorder.calls, 3);
}

TEST(DirtyRect, NoAddedRectangleIsEverLost) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pos(0, 600), size(1, 80);
    for (int round = 0; round < 200; ++round) {
        CDirtyRect d;
        std::vector<DirtyBox> added;
        for (int k = 0; k < 20; ++k) {
            int x = pos(random), y = pos(random);
            DirtyBox r{x, y, x + size(random), y + size(random)};
            added.push_back(r);
            d.AddRect(r.left, r.top, r.right, r.bottom);
            if (k % 7 == 6) d.Optimize();
            ASSERT_LE(d.GetCount(), 5);
            for (const DirtyBox& a : added) {
                bool covered = false;
                for (const DirtyBox& h : Held(d)) covered = covered || Contains(h, a);
                ASSERT_TRUE(covered) << "round " << round << " add " << k;
            }
        }
    }
}

} // namespace
