// The registered words: reading the controller's list within its bounds, the class bits that make a word
// unusable, the cursor moves that skip and wrap, scrolling, and the register and delete operations with a
// recording operator and controller.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/portable/RegWordTable.h"
#include "VpxMain/transfer/portable/RequestCodes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A one-part word list record in a slot of its own: result, count, the text as given (no zero added).
std::unique_ptr<uint8_t[]> ListRecord(uint16_t result, uint8_t count, const std::string& text,
                                      size_t dataBytes = 0) {
    std::unique_ptr<uint8_t[]> slot(new uint8_t[RecordView::kSlotSize]());
    size_t data = dataBytes ? dataBytes : 4 + text.size() + 1;
    uint16_t length = static_cast<uint16_t>(data + 2);
    slot[0] = length & 0xFF;
    slot[1] = length >> 8;
    slot[2] = 0xA9;
    slot[6] = 1;
    slot[8] = result & 0xFF;
    slot[9] = result >> 8;
    slot[10] = count;
    for (size_t i = 0; i < text.size() && 12 + i < RecordView::kSlotSize; ++i) slot[12 + i] = text[i];
    return slot;
}

std::string Words(const RegWordTable& t) {
    std::string out;
    for (int p = 0; p < t.Count(); ++p) {
        const RegWordEntry& e = t.At(p);
        out += std::string(reinterpret_cast<const char*>(e.text), e.length) + "#" + std::to_string(e.index) +
               " ";
    }
    return out;
}

struct Recorder : IRegWordActions {
    std::vector<std::string> log;
    std::vector<int> answers; // to the questions, in turn; "No" when none is left
    int sendStatus = 0;
    std::vector<uint8_t> lastPayload;
    static std::string Text(const std::u16string& w) { return std::string(w.begin(), w.end()); }
    int Ask(int id, const std::u16string& word) override {
        log.push_back("ask " + std::to_string(id) + " " + Text(word));
        int a = answers.empty() ? 2 : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return a;
    }
    void Tell(int id, const std::u16string& word) override {
        log.push_back("tell " + std::to_string(id) + (word.empty() ? "" : " " + Text(word)));
    }
    int Send(uint16_t code, const uint8_t* payload, size_t size) override {
        log.push_back("send " + std::to_string(code));
        lastPayload.assign(payload, payload + size);
        return sendStatus;
    }
};

TEST(RegWordTable, ReadsTheListWithinItsBounds) {
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "W" + std::to_string(i) + "\n";
    std::string long384;
    for (int i = 0; i < 32; ++i) long384 += "ABCDEFGHIJKLMN\n"; // 15 bytes a line: 25 lines and 9 bytes fit
    struct Case {
        const char* name;
        uint8_t count;
        std::string text;
        size_t dataBytes; // 0: the whole text
        std::string expected;
    } cases[] = {
        {"three words", 3, "ONE\nTWO\nTHREE\n", 0, "ONE#0 TWO#1 THREE#2 "},
        {"last line without a line feed", 2, "ONE\nTWO", 0, "ONE#0 TWO#1 "},
        {"count smaller than the lines", 1, "ONE\nTWO\n", 0, "ONE#0 "},
        {"empty line keeps its number", 2, "ONE\n\nTWO\n", 0, "ONE#0 TWO#2 "},
        {"word cut to 12 bytes", 1, "ABCDEFGHIJKLMNOP\n", 0, "ABCDEFGHIJKL#0 "},
        {"two-byte character not split at 12", 1, "ABCDEFGHIJK\x82\xa0Z\n", 0, "ABCDEFGHIJK#0 "},
        {"count clamped to 32", 40, forty, 0, ""},
        {"text stops at 384 bytes", 32, long384, 0, ""},
        {"text stops at the record's data", 2, "ONE\nTWO\n", 4 + 4, "ONE#0 "},
        {"zero byte ends the list", 3, std::string("ONE\n\0TWO\n", 9), 0, "ONE#0 "},
    };
    for (const Case& c : cases) {
        RegWordTable t;
        auto record = ListRecord(0, c.count, c.text, c.dataBytes);
        RegWordTable::ListOutcome out = t.SetWordList(record.get());
        EXPECT_TRUE(out.taken) << c.name;
        if (std::string(c.name) == "count clamped to 32") {
            EXPECT_EQ(t.Count(), 32) << c.name;
            EXPECT_EQ(t.At(31).index, 31u) << c.name;
        } else if (std::string(c.name) == "text stops at 384 bytes") {
            ASSERT_EQ(t.Count(), 26) << c.name;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(t.At(25).text)), "ABCDEFGHI") << c.name;
        } else {
            EXPECT_EQ(Words(t), c.expected) << c.name;
        }
    }
}

TEST(RegWordTable, ClassBitsMakeWordsUnusableByClassUnlessEditingWords) {
    struct Case {
        const char* word;
        uint32_t bits;
    } cases[] = {
        {"ABC", 0},      {"abc", 1},      {"A B", 7}, {"A.B", 5}, {"A\\", 7}, {"\x82\xa9", 0}, // a kana
        {"\x81\x7e", 5}, // a two-byte symbol from the table
        {"\xe0\x61", 0}, // a kanji whose trail byte reads as 'a' on its own
        {"\x87\x93", 5}, {"\x81\xbe", 5},
    };
    for (const Case& c : cases) {
        std::string w(c.word);
        EXPECT_EQ(RegWordClassBits(reinterpret_cast<const uint8_t*>(w.data()), w.size()), c.bits) << c.word;
    }
    const char16_t privateUse[] = {u'A', 0xE000};
    EXPECT_EQ(RegWordWideClassBits(privateUse, 2), 7u);

    RegWordTable t;
    t.SetWordList(ListRecord(0, 4, "ABC\nabc\nA.B\nA B\n").get());
    struct Usable {
        int charClass, inputMode;
        const char* expected; // per position
    } usable[] = {{0, 1, "1111"}, {1, 1, "1000"}, {2, 1, "1110"},
                  {3, 1, "1100"}, {1, 2, "1111"}, {3, 2, "1111"}};
    for (const Usable& u : usable) {
        std::string got;
        for (int p = 0; p < 4; ++p) got += t.IsUsable(p, u.charClass, u.inputMode) ? '1' : '0';
        EXPECT_EQ(got, u.expected) << "class " << u.charClass << " mode " << u.inputMode;
    }
}

TEST(RegWordRules, CursorMovesSkipUnusableWordsAndWrap) {
    // Ten words: rows 0-3, 4-7, 8-9.
    struct Case {
        int from;
        RegWordMove move;
        std::vector<int> unusable;
        int expected;
    } cases[] = {
        {1, RegWordMove::Left, {}, 0},
        {0, RegWordMove::Left, {}, 3},        // first of its row: the row's last
        {4, RegWordMove::Left, {7}, 6},       // then earlier positions
        {5, RegWordMove::Left, {4}, 3},       // out of the row
        {0, RegWordMove::Left, {3, 2, 1}, 0}, // nothing else usable
        {3, RegWordMove::Right, {}, 0},       // last of its row: the row's first
        {9, RegWordMove::Right, {}, 8},       // the short last row
        {8, RegWordMove::Right, {9}, 8},      // past the last word: back to the row's first
        {2, RegWordMove::Right, {3}, 4},      // after the row's first? no: 3 skipped, then 4
        {5, RegWordMove::Up, {}, 1},
        {1, RegWordMove::Up, {}, 9}, // p's column in the last row that holds it
        {3, RegWordMove::Up, {}, 7}, // column 3 ends in row 1
        {9, RegWordMove::Up, {5}, 1},
        {5, RegWordMove::Down, {}, 9},
        {6, RegWordMove::Down, {}, 2},     // past the last word: p's column in the first row
        {1, RegWordMove::Down, {5, 9}, 1}, // the wrap comes back to p: nothing changes
    };
    for (const Case& c : cases) {
        auto usable = [&](int p) {
            for (int u : c.unusable)
                if (u == p) return false;
            return true;
        };
        EXPECT_EQ(RegWordCursorMove(c.from, c.move, 10, usable), c.expected)
            << "from " << c.from << " move " << static_cast<int>(c.move);
    }
}

TEST(RegWordRules, ScrollingAndHitsInWholeRows) {
    EXPECT_EQ(RegWordMaxScroll(21, RegWordVisibleRows(0)), 49);
    EXPECT_EQ(RegWordMaxScroll(20, RegWordVisibleRows(0)), 0);
    EXPECT_EQ(RegWordMaxScroll(32, RegWordVisibleRows(1)), 4 * 49);
    EXPECT_EQ(RegWordMaxScroll(5, RegWordVisibleRows(1)), 0);
    // Showing position 20 (row 5) of 21 in five rows scrolls by one row; back to 0 scrolls to the top.
    EXPECT_EQ(RegWordScrollToShow(0, 20, 5, 21), 49);
    EXPECT_EQ(RegWordScrollToShow(49, 0, 5, 21), 0);
    EXPECT_EQ(RegWordScrollToShow(0, 19, 5, 21), 0);
    EXPECT_EQ(RegWordPositionAt(107, 48, 0, 21), 0);
    EXPECT_EQ(RegWordPositionAt(108, 49, 0, 21), 5);
    EXPECT_EQ(RegWordPositionAt(0, 0, 49, 21), 4);
    EXPECT_EQ(RegWordPositionAt(108, 4 * 49, 49, 21), -1);
    EXPECT_EQ(RegWordPositionAt(4 * 108, 0, 0, 21), -1);
    EXPECT_EQ(RegWordColumnRowAt(25, 2), 0);
    EXPECT_EQ(RegWordColumnRowAt(159, 241), 5);
    EXPECT_EQ(RegWordColumnRowAt(24, 2), -1);
    EXPECT_EQ(RegWordColumnRowAt(30, 242), -1);
}

TEST(RegWordTable, RegisteringAsksSendsAndWaitsForTheList) {
    struct Case {
        const char* name;
        int words; // in the list before
        std::string word;
        std::vector<int> answers;
        int sendStatus;
        int expected;
        std::vector<std::string> log;
        std::string payload;
    } cases[] = {
        {"ten letters: asked, then 8 bytes",
         1,
         "ABCDEFGHIJ",
         {1},
         0,
         1,
         {"ask 2027 ABCDEFGH", "send 39"},
         std::string("ABCDEFGH\0\0\0\0", 12)},
        {"ten letters, No", 1, "ABCDEFGHIJ", {2}, 0, 0, {"ask 2027 ABCDEFGH"}, ""},
        {"two-byte character kept whole",
         1,
         "ABCDEFG\x82\xa0",
         {1},
         0,
         1,
         {"ask 2027 ABCDEFG", "send 39"},
         std::string("ABCDEFG\0\0\0\0\0", 12)},
        {"duplicate", 3, "W1", {}, 0, 0, {"tell 2026 W1"}, ""},
        {"full list", 32, "NEW", {}, 0, 0, {"tell 2023"}, ""},
        {"empty", 1, "", {}, 0, 0, {"tell 2029"}, ""},
        {"channel failure", 1, "NEW", {}, -1, 0, {"send 39", "tell 2025"}, ""},
        {"eight bytes asks nothing",
         1,
         "ABCDEFGH",
         {},
         0,
         1,
         {"send 39"},
         std::string("ABCDEFGH\0\0\0\0", 12)},
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.words; ++i) text += "W" + std::to_string(i) + "\n";
        RegWordTable t;
        t.SetWordList(ListRecord(0, static_cast<uint8_t>(c.words), text).get());
        Recorder r;
        r.answers = c.answers;
        r.sendStatus = c.sendStatus;
        EXPECT_EQ(t.Register(reinterpret_cast<const uint8_t*>(c.word.data()), c.word.size(), r), c.expected)
            << c.name;
        EXPECT_EQ(r.log, c.log) << c.name;
        if (!c.payload.empty())
            EXPECT_EQ(std::string(r.lastPayload.begin(), r.lastPayload.end()), c.payload) << c.name;
        EXPECT_EQ(t.Pending(), c.expected ? RegWordPending::kRegister : RegWordPending::kNone) << c.name;
    }
}

TEST(RegWordTable, AnswersOfTheControllerEndThePendingRequest) {
    RegWordTable t;
    t.SetWordList(ListRecord(0, 2, "ONE\nTWO\n").get());
    Recorder r;
    r.answers = {1};
    std::string word = "NEW";
    ASSERT_EQ(t.Register(reinterpret_cast<const uint8_t*>(word.data()), word.size(), r), 1);
    // A refused registration names the word; the list stays.
    RegWordTable::ListOutcome out = t.SetWordList(ListRecord(5, 0, "").get());
    EXPECT_EQ(out.message, RegWordText::kRegisterFailed);
    EXPECT_EQ(std::string(t.LastWord().begin(), t.LastWord().end()), "NEW");
    EXPECT_EQ(Words(t), "ONE#0 TWO#1 ");
    EXPECT_EQ(t.Pending(), RegWordPending::kNone);
    // Accepted: the grown list selects its last word.
    ASSERT_EQ(t.Register(reinterpret_cast<const uint8_t*>(word.data()), word.size(), r), 1);
    out = t.SetWordList(ListRecord(0, 3, "ONE\nTWO\nNEW\n").get());
    EXPECT_EQ(out.message, RegWordText::kRegistered);
    EXPECT_EQ(t.SelectedPosition(), 2);

    // Deleting: refused, then accepted down to no word.
    t.SelectPosition(1);
    r.answers = {1};
    ASSERT_EQ(t.DeleteSelected(r), 1);
    EXPECT_EQ(r.lastPayload, (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(t.DeleteAll(r), 0) << "refused while a request waits";
    EXPECT_EQ(t.SetWordList(ListRecord(1, 0, "").get()).message, RegWordText::kDeleteFailed);
    r.answers = {1};
    ASSERT_EQ(t.DeleteAll(r), 1);
    EXPECT_EQ(r.log.back(), "send 41");
    EXPECT_EQ(t.SetWordList(ListRecord(1, 0, "").get()).message, RegWordText::kDeleteAllFailed);
    r.answers = {1};
    ASSERT_EQ(t.DeleteAll(r), 1);
    EXPECT_EQ(t.SetWordList(ListRecord(0, 0, "").get()).message, 0);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.SelectedPosition(), -1);
    r.log.clear();
    EXPECT_EQ(t.DeleteSelected(r), 0);
    EXPECT_EQ(t.DeleteAll(r), 0);
    EXPECT_TRUE(r.log.empty());
}

TEST(RegWordTable, DeletingTheLastWordLeavesOnlyTheFixedColumnRows) {
    RegWordTable t;
    t.SetWordList(ListRecord(0, 1, "ONLY\n").get());
    Recorder r;
    r.answers = {1};
    ASSERT_EQ(t.DeleteSelected(r), 1);
    EXPECT_EQ(r.log, (std::vector<std::string>{"ask 2017 ONLY", "send 40"}));
    t.SetWordList(ListRecord(0, 0, "").get());
    std::string available;
    for (int row = 0; row < kRegWordColumnRows; ++row)
        available += RegWordColumnRowAvailable(row, t.Count(), 1) ? '1' : '0';
    EXPECT_EQ(available, "110001");
    // The column cursor on a row that went away moves on to Enter, and moving never lands on them.
    EXPECT_EQ(RegWordColumnMove(1, false, 0, 1), 5);
    EXPECT_EQ(RegWordColumnMove(5, true, 0, 1), 1);
    EXPECT_EQ(RegWordColumnMove(0, true, 0, 1), 5);
    EXPECT_EQ(RegWordColumnMove(5, false, 3, 1), 0);
    // Without word editing only the sort row comes back with words.
    EXPECT_EQ(RegWordColumnMove(1, false, 3, 0), 2);
    EXPECT_EQ(RegWordColumnMove(2, false, 3, 0), 5);
}

TEST(RegWordTable, NameOrderSortsByTextAndKeepsTheSelection) {
    RegWordTable t;
    t.SetWordList(ListRecord(0, 3, "PEAR\nAPPLE\nFIG\n").get());
    t.SelectPosition(0);
    t.ToggleSort();
    EXPECT_EQ(Words(t), "APPLE#1 FIG#2 PEAR#0 ");
    EXPECT_EQ(t.SelectedPosition(), 2);
    t.ToggleSort();
    EXPECT_EQ(Words(t), "PEAR#0 APPLE#1 FIG#2 ");
}

} // namespace
