// The general-area data store against the controller's window commands.
#include "VpxMain/pane/portable/AreaPalette.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "tests/VpxMain/base/FakeCoreServices.h"
#include "tests/support/multidata-print/MultiDataDump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes Pad(Bytes entry, std::size_t stride) {
    entry.resize(stride, 0xEE); // filler the parser must skip, never read as an entry
    return entry;
}

// Text entry: column, line, length, reserved, text; 4 + n rounded up to 4 bytes.
Bytes TextEntry(uint8_t column, uint8_t line, std::string_view text) {
    Bytes e = {column, line, static_cast<uint8_t>(text.size()), 0};
    e.insert(e.end(), text.begin(), text.end());
    return Pad(std::move(e), (4 + text.size() + 3) / 4 * 4);
}

// Line entry: edit bits, leading spaces, line, length, text; 8 bytes up to 4 text bytes.
Bytes LineEntry(uint8_t bits, uint8_t spaces, uint8_t line, std::string_view text) {
    Bytes e = {bits, spaces, line, static_cast<uint8_t>(text.size())};
    e.insert(e.end(), text.begin(), text.end());
    return Pad(std::move(e), text.size() <= 4 ? 8 : (4 + text.size() + 3) / 4 * 4);
}

// The fields of a content command: slot, kind, count, reserved, entries.
Bytes Content(uint8_t slot, uint8_t kind, uint8_t count, const Bytes& entries) {
    return Join({{slot, kind, count, 0}, entries});
}

Bytes Msg(uint16_t code, const Bytes& fields) { return MakeAreaMessage(code, fields); }

Bytes Le32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

Bytes Buff(uint8_t slot, uint8_t kind, uint32_t start, uint32_t count, uint32_t width) {
    return Msg(VPX_WINAREA_BUFF_CODE, Join({{slot, kind, 0, 0}, Le32(start), Le32(count), Le32(width)}));
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { data.InitAreaDataStore(); }
    void TearDown() override { data.ReleaseDataStore(); }

    // Feeds each message in a buffer of its exact size, so that any read past it is caught.
    int Feed(const std::vector<Bytes>& messages) {
        int result = 0;
        for (const Bytes& m : messages) {
            auto copy = std::make_unique<uint8_t[]>(m.size());
            std::memcpy(copy.get(), m.data(), m.size());
            result = data.StoreCommand(static_cast<uint16_t>(m[2] | m[3] << 8), copy.get(), m.size());
        }
        return result;
    }

    FakeCoreServices core;
    CMultiDataMng data;
};

struct StoreCase {
    const char* name;
    std::vector<Bytes> messages;
    std::string expected;
    int lastResult = 0;
};

std::vector<StoreCase> StoreCases() {
    // Line 1 of slot 0, main pane: text at column 5, a frame, an attribute, line colours and a span.
    auto setup = [] {
        return std::vector<Bytes>{
            Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 1, TextEntry(5, 1, "old"))),
            Msg(VPX_WINAREA_FRAME_CODE, Content(0, 2, 1, {0, 1, 3, 1})),
            Msg(VPX_WINAREA_ATTR_CODE, Content(0, 2, 1, {0, 1, 3, 1})),
            Msg(VPX_WINAREA_COLOR_CODE,
                Content(0, 2, 2, {0, 1, 0xFF, 4, 5, 0, 0, 0, 0, 1, 2, 6, 7, 0, 0, 0})),
        };
    };
    auto with = [](std::vector<Bytes> a, std::initializer_list<Bytes> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return {
        {"text entries step by 4 + n rounded up to 4",
         {Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 4,
                                             Join({TextEntry(4, 3, "abc"), TextEntry(0, 5, ""),
                                                   TextEntry(9, 7, "hello"), TextEntry(1, 8, "wxyz")})))},
         "line k2 s0 l3 col 5 len 3 colors 0/0 \"abc\"\n"
         "line k2 s0 l5 col 1 len 0 colors 0/0 \"\"\n"
         "line k2 s0 l7 col 10 len 5 colors 0/0 \"hello\"\n"
         "line k2 s0 l8 col 2 len 4 colors 0/0 \"wxyz\"\n"},

        {"a replaced line keeps its colours",
         {Msg(VPX_WINAREA_COLOR_CODE, Content(1, 2, 1, {0, 2, 0xFF, 7, 9, 0, 0, 0})),
          Msg(VPX_WINAREA_TEXT_CODE, Content(1, 2, 1, TextEntry(2, 2, "first"))),
          Msg(VPX_WINAREA_TEXT_CODE, Content(1, 2, 1, TextEntry(3, 2, "x")))},
         "line k2 s1 l2 col 4 len 1 colors 7/9 \"x\"\n"},

        {"colour 0xFF sets the line colours, other lengths add spans",
         {Msg(VPX_WINAREA_COLOR_CODE,
              Content(0, 4, 2, {1, 0, 0xFF, 10, 20, 1, 2, 3, 2, 1, 5, 30, 40, 1, 2, 3}))},
         "line k4 s0 l0 col 0 len 0 colors 10/20 \"\"\n"
         "colors k4 s0 l1: 3,1,5,30,40,1,2,3\n"},

        {"data entries: frame before attribute before colour, colour bytes reversed",
         {
             Msg(VPX_WINAREA_DATA_CODE,
                 Content(0, 2, 6, {0x02, 4, 1, 6,    1,  0,  0, 0,   // frame
                                   0x06, 4, 1, 2,    2,  0,  0, 0,   // frame wins over attribute
                                   0x04, 0, 1, 3,    16, 0,  0, 0,   // attribute
                                   0x08, 0, 2, 0xFF, 11, 22, 0, 0,   // line colours
                                   0x08, 5, 2, 4,    11, 22, 9, 9,   // colour span
                                   0x01, 0, 3, 1,    1,  0,  0, 0})) // no type: skipped
         },
         "frames k2 s0 l1: 5,1,6,1 5,1,2,2\n"
         "attrs k2 s0 l1: 1,1,3,16\n"
         "line k2 s0 l2 col 0 len 0 colors 22/11 \"\"\n"
         "colors k2 s0 l2: 6,2,4,22,11,0,0,0\n"},

        {"line entries: edit bits, leading spaces, empty text",
         with(setup(),
              {Msg(VPX_WINAREA_LINE_CODE, Content(0, 2, 3,
                                                  Join({LineEntry(0x0F, 0, 1, ""), LineEntry(0, 3, 2, "ab"),
                                                        LineEntry(0, 0, 4, "longer")})))}),
         "line k2 s0 l1 col 6 len 0 colors 0/0 \"\"\n"
         "line k2 s0 l2 col 1 len 5 colors 0/0 \"   ab\"\n"
         "line k2 s0 l4 col 1 len 6 colors 0/0 \"longer\"\n"},

        {"reset bits act one by one",
         with(setup(),
              {Msg(VPX_WINAREA_RESET_CODE, {0, 2, 0x05, 1}), Msg(VPX_WINAREA_RESET_CODE, {0, 2, 0x08, 1})}),
         "line k2 s0 l1 col 6 len 0 colors 0/0 \"\"\n"
         "frames k2 s0 l1: 1,1,3,1\n"},

        {"slots above 4, unknown kinds and lines past the kind's limit are skipped",
         {Msg(VPX_WINAREA_TEXT_CODE, Content(5, 2, 1, TextEntry(0, 0, "no"))),
          Msg(VPX_WINAREA_TEXT_CODE,
              Content(4, 1, 3, Join({TextEntry(0, 2, "t2"), TextEntry(0, 3, "t3"), TextEntry(0, 0, "t0")}))),
          Msg(VPX_WINAREA_TEXT_CODE, Content(0, 3, 1, TextEntry(0, 0, "k"))),
          Msg(VPX_WINAREA_FRAME_CODE, Content(0, 8, 2, {0, 4, 1, 1, 0, 3, 1, 1})),
          Msg(VPX_WINAREA_LINE_CODE,
              Content(0, 2, 2, Join({LineEntry(0, 0, 60, "x"), LineEntry(0, 0, 59, "y")})))},
         "line k1 s4 l0 col 1 len 2 colors 0/0 \"t0\"\n"
         "line k1 s4 l2 col 1 len 2 colors 0/0 \"t2\"\n"
         "line k2 s0 l59 col 1 len 1 colors 0/0 \"y\"\n"
         "frames k8 s0 l3: 1,3,1,1\n"},

        {"frame and attribute commands add up",
         {Msg(VPX_WINAREA_FRAME_CODE, Content(0, 2, 1, {0, 0, 2, 1})),
          Msg(VPX_WINAREA_FRAME_CODE, Content(0, 2, 1, {4, 0, 3, 2})),
          Msg(VPX_WINAREA_ATTR_CODE, Content(0, 2, 1, {1, 0, 2, 0x02})),
          Msg(VPX_WINAREA_ATTR_CODE, Content(0, 2, 1, {7, 0, 1, 0x10}))},
         "frames k2 s0 l0: 1,0,2,1 5,0,3,2\n"
         "attrs k2 s0 l0: 2,0,2,2 8,0,1,16\n"},

        {"a text count past the message keeps the entries before",
         {Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 3, Join({TextEntry(0, 0, "a"), TextEntry(0, 1, "b")})))},
         "line k2 s0 l0 col 1 len 1 colors 0/0 \"a\"\n"
         "line k2 s0 l1 col 1 len 1 colors 0/0 \"b\"\n",
         -1},

        {"a text entry whose text runs past the message is dropped",
         {Msg(VPX_WINAREA_TEXT_CODE,
              Content(0, 2, 2, Join({TextEntry(0, 0, "a"), {0, 1, 10, 0, 'x', 'y'}})))},
         "line k2 s0 l0 col 1 len 1 colors 0/0 \"a\"\n",
         -1},

        {"frame, attribute, colour, data and line counts past the message",
         {Msg(VPX_WINAREA_FRAME_CODE, Content(0, 2, 5, {0, 0, 1, 1, 0, 0, 2, 2})),
          Msg(VPX_WINAREA_ATTR_CODE, Content(0, 2, 9, {0, 1, 1, 1, 3})),
          Msg(VPX_WINAREA_COLOR_CODE, Content(0, 2, 2, {0, 2, 0xFF, 1, 2, 0, 0, 0, 0, 3, 0xFF})),
          Msg(VPX_WINAREA_DATA_CODE, Content(0, 2, 2, {0x02, 0, 4, 1, 1, 0, 0, 0, 0x02, 0})),
          Msg(VPX_WINAREA_LINE_CODE, Content(0, 2, 2, Join({LineEntry(0, 0, 5, "z"), {0, 0, 6, 9, 'q'}})))},
         "frames k2 s0 l0: 1,0,1,1 1,0,2,2\n"
         "attrs k2 s0 l1: 1,1,1,1\n"
         "line k2 s0 l2 col 0 len 0 colors 1/2 \"\"\n"
         "frames k2 s0 l4: 1,4,1,1\n"
         "line k2 s0 l5 col 1 len 1 colors 0/0 \"z\"\n",
         -1},

        {"over-long texts are cut at 200 bytes and the next entry still found",
         {Msg(VPX_WINAREA_TEXT_CODE,
              Content(0, 2, 2, Join({TextEntry(0, 0, std::string(250, 'a')), TextEntry(0, 1, "next")}))),
          Msg(VPX_WINAREA_LINE_CODE,
              Content(0, 2, 2,
                      Join({LineEntry(0, 150, 2, std::string(100, 'b')), LineEntry(0, 250, 3, "c")})))},
         "line k2 s0 l0 col 1 len 200 colors 0/0 \"" + std::string(200, 'a') + "\"\n" +
             "line k2 s0 l1 col 1 len 4 colors 0/0 \"next\"\n" + "line k2 s0 l2 col 1 len 200 colors 0/0 \"" +
             std::string(150, ' ') + std::string(50, 'b') + "\"\n" +
             "line k2 s0 l3 col 1 len 200 colors 0/0 \"" + std::string(200, ' ') + "\"\n"},

        {"buffer control, the ring's longest text and the update parameters",
         {Msg(VPX_WINAREA_TEXT_CODE,
              Content(0, 2, 5,
                      Join({TextEntry(0, 58, "abc"), TextEntry(0, 59, "d"), TextEntry(0, 0, "efghijk"),
                            TextEntry(0, 1, "lm"), TextEntry(0, 57, std::string(50, 'n'))}))),
          Buff(0, 2, 58, 4, 200), Buff(4, 2, 1, 1, 1), Buff(0, 3, 1, 1, 1),
          Msg(VPX_UPDATE_PRM_CODE, {0x81, 2, 0x34, 0x12, 5, 6})},
         "line k2 s0 l0 col 1 len 7 colors 0/0 \"efghijk\"\n"
         "line k2 s0 l1 col 1 len 2 colors 0/0 \"lm\"\n"
         "line k2 s0 l57 col 1 len 50 colors 0/0 \"" +
             std::string(50, 'n') +
             "\"\n"
             "line k2 s0 l58 col 1 len 3 colors 0/0 \"abc\"\n"
             "line k2 s0 l59 col 1 len 1 colors 0/0 \"d\"\n"
             "buff k2 s0 ring 58+4 width 200 flags 0 view 0,0,0 maxlen 7\n"
             "prm 129 2 4660 5 6\n"},

        {"window commands leave the store alone",
         {Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 1, TextEntry(0, 0, "kept"))),
          Msg(VPX_WINAREA_CREATE_CODE, {0}), Msg(VPX_WINAREA_DELETE_CODE, {0}),
          Msg(VPX_WINAREA_DRAW_CODE, Join({{0, 0, 0, 1, 0x0F, 0, 0, 1}, Bytes(16, 3)})),
          Msg(VPX_WINAREA_UPDATE_CODE, {1, 0, 0, 0, 0, 1, 0, 1}), Msg(VPX_STARTUP_PRM_CODE, Bytes(30, 1)),
          Msg(VPX_WINAREA_ACTIVE_CODE, {6, 0, 0, 0})},
         "line k2 s0 l0 col 1 len 4 colors 0/0 \"kept\"\n",
         -1},

        {"short messages store nothing",
         {Msg(VPX_WINAREA_TEXT_CODE, {0, 2}), Msg(VPX_WINAREA_RESET_CODE, {0, 2, 1}),
          Msg(VPX_UPDATE_PRM_CODE, {1, 2, 3, 4, 5}), Msg(VPX_WINAREA_BUFF_CODE, Bytes(15, 1))},
         "",
         -1},
    };
}

TEST_F(StoreTest, CommandTable) {
    for (const StoreCase& c : StoreCases()) {
        SCOPED_TRACE(c.name);
        data.ReleaseDataStore();
        data.InitAreaDataStore();
        EXPECT_EQ(Feed(c.messages), c.lastResult);
        EXPECT_EQ(DumpAreaStore(), c.expected);
    }
}

TEST_F(StoreTest, MessageLengthBoundsTheWalkInsideALargerRecord) {
    // As in a mailbox slot: the record is 8192 bytes; the message's length covers two of three entries.
    std::vector<uint8_t> record(8192, 0);
    Bytes msg =
        Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 3, Join({TextEntry(0, 0, "a"), TextEntry(0, 1, "b")})));
    std::copy(msg.begin(), msg.end(), record.begin());
    Bytes third = TextEntry(0, 2, "past");
    std::copy(third.begin(), third.end(), record.begin() + static_cast<std::ptrdiff_t>(msg.size()));
    EXPECT_EQ(data.SetAreaText(record.data(), record.size()), -1);
    EXPECT_NE(data.FindLine(2, 0, 1), nullptr);
    EXPECT_EQ(data.FindLine(2, 0, 2), nullptr);

    // A reassembled multi-part message is bounded by the record: its header holds the first part's length.
    record[6] = 2;
    EXPECT_EQ(data.SetAreaText(record.data(), record.size()), 0);
    EXPECT_NE(data.FindLine(2, 0, 2), nullptr);
    EXPECT_EQ(data.SetAreaText(nullptr, 8192), -1);
}

TEST_F(StoreTest, MaxTextLengthWalksTheRingAndStaysBounded) {
    EXPECT_EQ(Feed({Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 3,
                                                       Join({TextEntry(0, 0, "12345"), TextEntry(0, 2, "123"),
                                                             TextEntry(0, 59, "1234")})))}),
              0);
    struct {
        uint32_t start, count;
        int expected;
    } rings[] = {
        {58, 4, 5},          // 58, 59, 0, 1
        {58, 2, 4},          // 58, 59
        {1, 2, 3},           // 1, 2
        {200, 2, 5},         // a start past the limit begins at 0
        {2, 0, 0},           // an empty ring
        {30, 0xFFFFFFFFu, 5} // a huge count visits each line once
    };
    // A coarse bound that only tells a walk of the controller's count (2^32 lookups, minutes) from a walk of
    // the kind's lines (200 lookups, microseconds): no lookup count is visible from outside the store.
    constexpr auto kHang = std::chrono::seconds(30);
    for (const auto& r : rings) {
        data.SetBuffControl(2, 0, r.start, r.count, 200);
        auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(data.MaxTextLength(2, 0), r.expected) << r.start << "+" << r.count;
        EXPECT_LT(std::chrono::steady_clock::now() - before, kHang) << r.start << "+" << r.count;
    }
    EXPECT_EQ(data.MaxTextLength(3, 0), 0);
    EXPECT_EQ(data.MaxTextLength(2, 4), 0);
}

TEST_F(StoreTest, LanguageChangeReconvertsSlotsZeroToThree) {
    Feed({Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 1, TextEntry(0, 0, "A\xC1"))),
          Msg(VPX_WINAREA_TEXT_CODE, Content(4, 2, 1, TextEntry(0, 0, "A\xC1")))});
    EXPECT_EQ(std::u16string(data.FindLine(2, 0, 0)->wideText), u"A\u00C1");

    core.language = 13;
    data.ReconvertAllLines();
    EXPECT_EQ(std::u16string(data.FindLine(2, 0, 0)->wideText), u"A\u0411");
    EXPECT_EQ(std::u16string(data.FindLine(2, 4, 0)->wideText), u"A\u00C1"); // slot 4 is not a window

    // Two-byte language: one character of two cells; the cells of the rest of the line stay 1.
    core.language = 0;
    core.charBytes = 2;
    Feed({Msg(VPX_WINAREA_TEXT_CODE, Content(1, 8, 1, TextEntry(0, 3, "a\x82\x41z")))});
    const WinAreaLine* line = data.FindLine(8, 1, 3);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::u16string(line->wideText), u"a\u4E41z");
    EXPECT_EQ(line->length, 4);
    EXPECT_EQ(line->cellWidths[0], 1);
    EXPECT_EQ(line->cellWidths[1], 2);
    EXPECT_EQ(line->cellWidths[2], 1);
    EXPECT_EQ(line->cellWidths[199], 1);
    EXPECT_EQ(line->cellWidths[200], 0);
}

TEST_F(StoreTest, LineCountsAndKindParams) {
    data.SetLineCount(1, 2, 3);
    data.SetLineCount(2, 2, 20);
    data.SetLineCount(4, 2, 4);
    data.SetLineCount(8, 2, 2);
    EXPECT_EQ(data.SetLineCount(2, 4, 9), -1);
    EXPECT_EQ(data.SetLineCount(3, 2, 9), -1);
    EXPECT_EQ(data.GetLineCount(15, 2), 29);
    EXPECT_EQ(data.GetLineCount(2, 2), 20);
    EXPECT_EQ(data.GetLineCount(15, 4), 0);

    EXPECT_EQ(data.SetKindParams(2, 3, 1, 5, 6, 7), 0);
    const WinAreaBuffControl* b = data.GetBuffControl(2, 3);
    EXPECT_EQ(b->windowFlags, 1);
    EXPECT_EQ(b->viewColumn, 5);
    EXPECT_EQ(b->viewLine, 6);
    EXPECT_EQ(b->viewLines, 7);
    EXPECT_EQ(data.GetBuffControl(16, 0), nullptr);
    EXPECT_EQ(data.GetBuffControl(2, 4), nullptr);

    // A new store starts from zero.
    data.ReleaseDataStore();
    data.InitAreaDataStore();
    EXPECT_EQ(data.GetLineCount(15, 2), 0);
    EXPECT_EQ(data.GetBuffControl(2, 3)->viewLines, 0);
}

TEST_F(StoreTest, RegionReadsStayInsideTheLine) {
    Feed({Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 1, TextEntry(0, 0, std::string(200, 'r'))))});
    struct {
        int32_t start, length;
        int copied;
    } reads[] = {{0, 5, 5},
                 {-5, 10, 10},
                 {195, 50, 5},
                 {300, 10, 0},
                 {10, -1, 0},
                 {0, 1000, 200},
                 {INT32_MAX, INT32_MAX, 0}};
    uint8_t out[WINAREA_MAX_TEXT + 1];
    for (const auto& r : reads) {
        EXPECT_EQ(data.GetLineBytes(2, 0, 0, r.start, r.length, out), r.copied) << r.start << "," << r.length;
        EXPECT_EQ(out[r.copied], 0);
    }
    EXPECT_EQ(data.GetLineBytes(2, 0, 1, 0, 5, out), -1);
    EXPECT_EQ(data.GetLineRegionText(2, 0, 0, 198, 10), u"rr");
    EXPECT_EQ(data.GetLineRegionText(2, 0, 9, 0, 10), u"");
}

TEST_F(StoreTest, ReleasedStoreIgnoresCommands) {
    data.ReleaseDataStore();
    EXPECT_EQ(Feed({Msg(VPX_WINAREA_TEXT_CODE, Content(0, 2, 1, TextEntry(0, 0, "x")))}), 0);
    EXPECT_EQ(data.FindLine(2, 0, 0), nullptr);
    EXPECT_EQ(data.SetLine(2, 0, 0, std::make_unique<WinAreaLine>()), -1);
    EXPECT_EQ(data.GetProgramCount(), 0);
    EXPECT_EQ(data.BuiltInProgramInfo(65), nullptr);
    data.InitAreaDataStore();
    EXPECT_EQ(DumpAreaStore(), "");
}

TEST_F(StoreTest, SettersAndKeyValidity) {
    bool valid = false;
    EXPECT_EQ(data.FindLine(1, 4, 2, &valid), nullptr);
    EXPECT_TRUE(valid);
    EXPECT_EQ(data.FindLine(1, 5, 2, &valid), nullptr);
    EXPECT_FALSE(valid);
    EXPECT_EQ(data.FindFrameList(4, 0, 4, &valid), nullptr);
    EXPECT_FALSE(valid);

    auto record = std::make_unique<WinAreaLine>();
    record->length = 7;
    EXPECT_EQ(data.SetLine(4, 1, 3, std::move(record)), 0);
    EXPECT_EQ(data.FindLine(4, 1, 3)->length, 7);
    EXPECT_EQ(data.SetAttrList(2, 0, 60, {{1, 60, 1, 1}}), -1);
    EXPECT_EQ(data.SetAttrList(2, 0, 59, {{1, 59, 1, 1}}), 0);
    EXPECT_EQ(data.FindAttrList(2, 0, 59)->size(), 1u);
    EXPECT_EQ(data.DeleteAttrList(2, 0, 59), 0);
    EXPECT_EQ(data.DeleteAttrList(2, 0, 59), -1);
    EXPECT_EQ(CMultiDataMng::LineLimit(1), 3);
    EXPECT_EQ(CMultiDataMng::LineLimit(2), 60);
    EXPECT_EQ(CMultiDataMng::LineLimit(4), 4);
    EXPECT_EQ(CMultiDataMng::LineLimit(8), 4);
    EXPECT_EQ(CMultiDataMng::LineLimit(16), 0);
}

TEST(AreaPalette, IndicesOutsideTheTableGetTheKindDefault) {
    EXPECT_EQ(AreaPaletteColor(1, 0x123456), 0xC0FFFFu);   // red FF, green FF, blue C0
    EXPECT_EQ(AreaPaletteColor(36, 0x123456), 0xFFFFC0u);  // red C0
    EXPECT_EQ(AreaPaletteColor(215, 0x123456), 0x000000u); // black
    EXPECT_EQ(AreaPaletteColor(0, 0x123456), 0x123456u);
    EXPECT_EQ(AreaPaletteColor(216, 0x123456), 0x123456u);
    EXPECT_EQ(AreaPaletteColor(255, 0x123456), 0x123456u);
    EXPECT_EQ(LineTextColor(1, 0), 0xFFFFFFu);
    EXPECT_EQ(LineTextColor(2, 0), 0x5A0F0Au);
    EXPECT_EQ(LineTextColor(8, 240), 0x5A0F0Au);
    EXPECT_EQ(LineTextColor(1, 215), 0x000000u);
}

} // namespace
