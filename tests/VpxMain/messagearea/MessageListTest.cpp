// The shared message list: selection, stepping, and the highlight walk.
#include "VpxMain/messagearea/portable/CQvMsgInfo.h"
#include "VpxMain/messagearea/portable/MessageHighlight.h"

#include <gtest/gtest.h>

namespace {

// Message i gets key i, so in these tests a key is also the index in the list. The messages stay
// inactive until MarkAllActive is called, and the text is a digit only for counts up to 9.
void Fill(CQvMsgInfo& list, int count) {
    for (int i = 0; i < count; ++i)
        list.Add(u"M" + std::u16string(1, static_cast<char16_t>(u'1' + i)), 500, 1001, i);
}

int KeyOfCurrent(CQvMsgInfo& list) {
    CQvMessages* m = list.GetCurrentOrLast();
    return m ? m->key : -1;
}

TEST(MessageList, SelectNthEdges) {
    // n counts from 1, so 3 gives index 2. One past the end, 4, leaves nothing selected, while 0
    // and the numbers further out select the first message.
    struct Case {
        int n;
        int index; // -1 none
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, -1}, {5, 0}, {99, 0}};
    for (const Case& c : cases) {
        CQvMsgInfo list;
        Fill(list, 3);
        list.SelectNth(c.n);
        EXPECT_EQ(list.CurrentIndex(), c.index) << "n " << c.n;
    }
    CQvMsgInfo empty;
    empty.SelectNth(1);
    EXPECT_EQ(empty.CurrentIndex(), -1);
}

TEST(MessageList, NextAndPrevWrapAndSkipInactive) {
    CQvMsgInfo list;
    Fill(list, 3);
    list.MarkAllActive();
    list.SelectNth(3);
    list.Next();
    EXPECT_EQ(KeyOfCurrent(list), 0);
    list.Prev();
    EXPECT_EQ(KeyOfCurrent(list), 2);

    // A message added after the update is inactive: skipped by the walk, not counted.
    list.Add(u"late", 504, 1001, 3);
    EXPECT_EQ(list.CountActive(), 3);
    list.SelectNth(3);
    list.Next(); // takes message 3 (active), stands on the inactive one
    list.Next(); // takes the inactive one, then message 1
    // Message 1 has index 0, and Next leaves the position one past the message it takes.
    EXPECT_EQ(list.CurrentIndex(), 1);
}

TEST(MessageList, WithoutActiveMessagesTheWalkEndsAndThePositionStays) {
    CQvMsgInfo list;
    Fill(list, 3);
    list.SelectNth(2);
    list.Next();
    EXPECT_EQ(list.CurrentIndex(), 1);
    list.Prev();
    EXPECT_EQ(list.CurrentIndex(), 1);
    // GetCurrent finds no active message and drops the position to -1, so the index checks after
    // Next and Prev have to come before it.
    EXPECT_EQ(list.GetCurrent(), nullptr);
    EXPECT_EQ(list.CurrentIndex(), -1);
}

TEST(MessageList, DataGoesToTheFirstMessageOfTheKeyAndIsCut) {
    CQvMsgInfo list;
    list.Add(u"a", 500, 1001, 7);
    list.Add(u"b", 500, 1001, 7);
    uint8_t data[255];
    // Each byte is its index plus 1, so byte 127 holding 128 shows that the first 128 bytes were
    // kept in place.
    for (int i = 0; i < 255; ++i) data[i] = static_cast<uint8_t>(i + 1);
    EXPECT_EQ(list.SetData(data, 7, 255), 1);
    EXPECT_EQ(list.SetData(data, 8, 4), 0);
    EXPECT_EQ(list.At(0)->dataLength, 128);
    EXPECT_EQ(list.At(0)->data[127], 128);
    EXPECT_EQ(list.At(1)->dataLength, 0);
}

TEST(MessageHighlight, CellsFollowTheControllersBytes) {
    // "Aア漢B": A one byte, half-width katakana one, kanji two, B one.
    std::u16string text = u"A\uFF71\u6F22B";
    uint8_t data[8] = {1, 0, 1, 0, 1};
    auto cells = HighlightCells(text, data, 5, 6, false);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].x, 0);
    EXPECT_EQ(cells[1].index, 2u);
    // Each byte is 6 pixels wide: the kanji follows two bytes and starts at 12, and B at byte 4
    // starts at 24.
    EXPECT_EQ(cells[1].x, 12);
    EXPECT_EQ(cells[1].width, 12);
    EXPECT_EQ(cells[2].index, 3u);
    EXPECT_EQ(cells[2].x, 24);
    // The data length ends the walk.
    EXPECT_EQ(HighlightCells(text, data, 2, 6, false).size(), 1u);
}

TEST(MessageHighlight, ALineFeedStartsALineAndTakesNoByte) {
    // The bytes belong to a, b, c and d. If the line feed used one up, c would read the fourth
    // byte, which is 0, and only one cell would come back.
    uint8_t data[4] = {0, 1, 1};
    auto cells = HighlightCells(u"ab\ncd", data, 4, 5, true);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].line, 0);
    EXPECT_EQ(cells[0].x, 5);
    EXPECT_EQ(cells[1].line, 1);
    EXPECT_EQ(cells[1].x, 0);
}

} // namespace
