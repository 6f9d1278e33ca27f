// The interface panel's records, item rules and page rules.
#include "VpxMain/interfacepanel/portable/IfPanelPageState.h"
#include "VpxMain/interfacepanel/portable/IfPanelRecords.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A one-part record in a heap block of exactly the record's size, so a read past it is caught; the
// length field admits `data` only.
struct Record {
    std::unique_ptr<uint8_t[]> bytes;
    // The block starts with an 8-byte header and the data follows it. The length field is stored
    // low byte first and is two more than the data size, and byte 6 is the part count. The
    // trailing parentheses zero the block, so header bytes that are not set here read as 0.
    explicit Record(const std::vector<uint8_t>& data, size_t slot = 0) {
        size_t size = slot ? slot : 8 + data.size();
        bytes.reset(new uint8_t[size]());
        uint16_t length = static_cast<uint16_t>(data.size() + 2);
        bytes[0] = static_cast<uint8_t>(length);
        bytes[1] = static_cast<uint8_t>(length >> 8);
        bytes[6] = 1;
        // An empty vector may return a null data pointer, which memcpy must not be given even for
        // zero bytes.
        if (!data.empty()) std::memcpy(bytes.get() + 8, data.data(), data.size());
    }
    // Only the address is passed, so a decoder has nothing but the header to bound its reads. In
    // calls such as Record(...).View() the temporary block lasts until the end of the full
    // expression, which covers the decode call.
    RecordView View() const { return RecordView(bytes.get()); }
};

// Builds one 84-byte definition entry with the column in byte 0, the row in byte 1, the type in
// byte 5 and the caption from byte 12. The caption is copied without its terminator and relies on
// the zero fill, so it may have at most 71 characters.
std::vector<uint8_t> ItemEntry(uint8_t column, uint8_t row, uint8_t type, const char* caption = "") {
    std::vector<uint8_t> e(84, 0);
    e[0] = column;
    e[1] = row;
    e[4] = 1;
    e[5] = type;
    e[6] = 2;
    e[7] = 7;
    std::memcpy(e.data() + 12, caption, std::strlen(caption));
    return e;
}

// The count is passed apart from the entries so that a test can announce more entries than the
// record holds.
std::vector<uint8_t> ItemInfo(uint8_t page, uint8_t count, const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> d = {page, count, 0, 0};
    for (const auto& e : entries) d.insert(d.end(), e.begin(), e.end());
    return d;
}

TEST(IfPanelRecords, DefinitionsAreReadOnlyWhileWholeAndTheLastOutsideEntryIsTheMainSwitch) {
    // Four entries announced, three and a half present: the half one is not read.
    auto data = ItemInfo(3, 4, {ItemEntry(9, 0, 1), ItemEntry(2, 1, 4, "RUN"), ItemEntry(8, 4, 2)});
    // The data is 4 + 3 * 84 = 256 bytes before this and 296 after it, so the fourth entry has
    // only 40 of its 84 bytes. The filler is not zero, so reading it as an entry would show.
    data.resize(data.size() + 40, 0x55);
    Record r(data);
    IfpItemInfo info;
    ASSERT_TRUE(DecodeIfpItemInfo(r.View(), info));
    EXPECT_EQ(info.page, 3);
    ASSERT_EQ(info.entries.size(), 3u);
    // Entries 0 at (9, 0) and 2 at (8, 4) both lie outside the 8 by 4 grid, and the later one
    // wins.
    EXPECT_EQ(info.lastOutside, 2);
    EXPECT_STREQ(info.entries[1].caption.data(), "RUN");

    IfpItemInfo none;
    ASSERT_TRUE(DecodeIfpItemInfo(Record(ItemInfo(0, 1, {ItemEntry(7, 3, 0)})).View(), none));
    // (7, 3) is the last cell of the grid, so no entry counts as outside and the index stays -1.
    EXPECT_EQ(none.lastOutside, -1);
}

// The record header, the four-byte head and 97 entries take 8 + 4 + 97 * 84 = 8160 bytes. The 32
// bytes left in the 8192-byte slot cannot hold another entry, although 255 are announced.
TEST(IfPanelRecords, DefinitionsStopAt97EvenInAFullSlot) {
    std::vector<std::vector<uint8_t>> entries(97, ItemEntry(0, 0, 1));
    auto data = ItemInfo(0, 255, entries);
    Record r(data, 8192);
    r.bytes[6] = 2; // collected from two parts: the slot bounds it
    IfpItemInfo info;
    ASSERT_TRUE(DecodeIfpItemInfo(r.View(), info));
    EXPECT_EQ(info.entries.size(), 97u);
}

TEST(IfPanelRecords, RecordsNamingAPageAbove14OrTooShortAreRefused) {
    IfpItemInfo info;
    IfpStates states;
    IfpPageData page;
    IfpGroupState group;
    IfpValueInput value;
    EXPECT_FALSE(DecodeIfpItemInfo(Record({15, 0}).View(), info));
    EXPECT_FALSE(DecodeIfpStates(Record({15, 0}).View(), states));
    EXPECT_FALSE(DecodeIfpPageData(Record({15, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}).View(), page));
    EXPECT_FALSE(DecodeIfpPageData(Record({}).View(), page));
    // Three bytes are one short of the four that precede the first group entry.
    EXPECT_FALSE(DecodeIfpGroupState(Record({1, 0, 0}).View(), group));
    EXPECT_FALSE(DecodeIfpValueInput(Record({4}).View(), value));
    // Page 14 is the highest page accepted, and two bytes of data are enough for a page record.
    EXPECT_TRUE(DecodeIfpPageData(Record({14, 1}).View(), page));
    // Masks past the data read as 0: nothing operable.
    EXPECT_EQ(page.operableMasks, (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(IfPanelRecords, StatesKeepGridCellsAndTheMainSwitchOnly) {
    // After page 2 and count 5 come four-byte entries of column, row and a value with its low byte
    // first. The last entry has only its column and row.
    Record r({2, 5, 0, 0, 1, 2, 0x34, 0x12, 8, 4, 1, 0, 8, 0, 1, 0, 0, 4, 1, 0, 7, 3});
    IfpStates states;
    ASSERT_TRUE(DecodeIfpStates(r.View(), states));
    ASSERT_EQ(states.entries.size(), 2u); // (8,0) and (0,4) dropped, the fifth entry is cut off
    EXPECT_EQ(states.entries[0].value, 0x1234);
    EXPECT_TRUE(states.entries[1].IsMainSwitch());
}

TEST(IfPanelRecords, GroupStateNamesAndValueEntry) {
    IfpGroupState group;
    // Byte 0 is the launcher state, byte 3 the entry count, and each entry is a two-byte page mask
    // followed by two colour indexes. Three entries are announced but the data ends after two.
    ASSERT_TRUE(DecodeIfpGroupState(Record({1, 0, 0, 3, 0xFF, 0x7F, 43, 215, 0, 0, 1, 2}).View(), group));
    EXPECT_EQ(group.launcherState, 1);
    ASSERT_EQ(group.entries.size(), 2u); // the third entry lies outside
    // The bytes FF 7F are read low byte first and give 0x7FFF, fifteen set bits for pages 0 to 14.
    EXPECT_EQ(group.entries[0].pageMask, 0x7FFF);

    // Names are 16 bytes each, thirty in all. Here the data stops 5 bytes into the last one, so a
    // decoder that copied a full 16 bytes would read past the block.
    std::vector<uint8_t> names(16 * 29 + 5, 0);
    std::memcpy(names.data(), "Page A", 6);
    std::memcpy(names.data() + 16 * 29, "LASTXXXXXXXX", 5); // the last name is cut at the data's end
    IfpGroupNames decoded;
    ASSERT_TRUE(DecodeIfpGroupNames(Record(names).View(), decoded));
    EXPECT_STREQ(decoded.names[0].data(), "Page A");
    EXPECT_EQ(std::string(decoded.names[29].data(), 5), "LASTX");

    IfpValueInput value;
    ASSERT_TRUE(
        DecodeIfpValueInput(Record({4, 0, 3, 5, 0x9C, 0xFF, 0xFF, 0xFF, 100, 0, 0, 0, 1, 0}).View(), value));
    // The limits are signed 32-bit values stored low byte first, so 9C FF FF FF is -100.
    EXPECT_EQ(value.minValue, -100);
    EXPECT_EQ(value.maxValue, 100);
    EXPECT_EQ(value.flags, 1);
}

TEST(IfPanelRules, KindsColoursAndIcons) {
    struct Case {
        uint8_t type, code;
        uint16_t state;
        uint8_t icon, press;
        uint32_t colour;
        int iconId;
    } cases[] = {
        {0, 1, 1, 1, 1, 0xE09334, 1140},    {4, 2, 0, 2, 2, 0xC8FFC8, 1214},
        {10, 4, 0, 8, 8, 0x7866FF, 1100},   {10, 4, 1, 8, 8, 0xC8C8FF, 1101},    // type 10 lights at 0
        {12, 16, 0, 8, 8, 0x60A8F0, 1110},  {13, 3, 1, 16, 1, 0xABD631, 0},      // kind 16: no icon
        {16, 0, 5, 32, 32, 0x000000, 1168}, {19, 17, 0, 64, 64, 0xC8C8C8, 1185}, // code 17 as 0
        {8, 6, 0, 4, 4, 0xC8FFFF, 1269},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " code " << int(c.code));
        IfpKinds kinds;
        ASSERT_TRUE(IfpTypeKinds(c.type, kinds));
        EXPECT_EQ(kinds.icon, c.icon);
        EXPECT_EQ(kinds.press, c.press);
        // The icon depends on the colour as well as on the kind, so the colour has to be worked
        // out first.
        uint32_t colour = IfpItemColour(c.code, c.type, c.state);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(IfpIconId(kinds.icon, colour), c.iconId);
    }
    // The nines are markers: a refused type must leave the caller's structure as it was.
    IfpKinds unchanged{9, 9};
    EXPECT_FALSE(IfpTypeKinds(20, unchanged));
    EXPECT_EQ(unchanged.icon, 9);
}

// The tested indexes fit a base-6 count of steps down from white, with blue as the lowest digit.
// 43 is 1 * 36 + 1 * 6 + 1, one step in each channel, and 215 is 5 * 36 + 5 * 6 + 5, which is
// black. 216 is the first index past the table.
TEST(IfPanelRules, PaletteKeepsTheFallbackAbove215) {
    EXPECT_EQ(IfpPaletteColour(0, 1), 0xFFFFFFu);
    EXPECT_EQ(IfpPaletteColour(43, 1), 0xC0C0C0u);
    EXPECT_EQ(IfpPaletteColour(1, 1), 0xC0FFFFu); // blue level 0xC0
    EXPECT_EQ(IfpPaletteColour(215, 1), 0u);
    EXPECT_EQ(IfpPaletteColour(216, 0xC0C0C0), 0xC0C0C0u);
}

// Flag 1 makes the state signed, so 0xFFFB reads as -5 instead of 65531. Kind 32 shows stars when
// the number does not fit, as with 1234, while kind 64 has room for all five digits and a sign.
TEST(IfPanelRules, NumberTexts) {
    struct Case {
        uint16_t state;
        uint8_t flags, kind;
        const char* text;
    } cases[] = {
        {1234, 0, 32, "***"},   {999, 0, 32, "999"},      {0xFFFB, 1, 32, "-5"},
        {0xFFFB, 0, 32, "***"}, {0xFFFB, 0, 64, "65531"}, {0x8000, 1, 64, "-32768"},
    };
    for (const Case& c : cases) EXPECT_EQ(IfpNumberText(c.state, c.flags, c.kind), c.text) << c.state;
}

TEST(IfPanelRules, TypedValues) {
    struct Case {
        const char16_t* text;
        int32_t value;
        uint16_t result;
    } cases[] = {
        {u"150", 150, 0xFFFF},
        {u"-100", -100, 0},
        {u"0x1A", 26, 0},
        {u"-0x10", -16, 0},
        {u"12x", 12, 0},
        {u"", 0, 0},
        {u"4294967296", INT32_MAX, 0xFFFF}, // beyond 32 bits never wraps into the limits
        {u"99999999999999999999999", INT32_MAX, 0xFFFF},
        {u"-4294967296", INT32_MIN, 0xFFFF},
    };
    for (const Case& c : cases) {
        // The limits do not clamp the value: 150 comes back as 150, with 0xFFFF as the result.
        // Only numbers too large for 32 bits are cut to the nearest end. Plain truncation would
        // turn 4294967296 into 0, which lies inside the limits and would be accepted.
        IfpTypedValue v = IfpReadTypedValue(c.text, -100, 100);
        EXPECT_EQ(v.value, c.value) << std::string(c.text,
                                                   c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(v.result, c.result);
    }
}

// Pages come in three groups of five. A page button gives 5 * group + button, so button 3 in group
// 1 is page 8. Button -1 stands for ">>>" and gives page - 5 * group + 5 * next group, where group
// 0 follows group 2: for page 12 that is 12 - 10 + 0 = 2.
TEST(IfPanelRules, SelectorPages) {
    EXPECT_EQ(IfpRequestedPage(3, 0, 1), 8);
    EXPECT_EQ(IfpRequestedPage(-1, 12, 2), 2); // ">>>" on page 12
    EXPECT_EQ(IfpRequestedPage(-1, 1, 0), 6);
    // With Shift the selector shows the next group, and ">>>" counts from it: wrapped into 0-14.
    EXPECT_EQ(IfpRequestedPage(-1, 2, IfpShownGroup(2, 0, true)), 7);   // 2 - 5 + 10
    EXPECT_EQ(IfpRequestedPage(-1, 7, IfpShownGroup(7, 0, true)), 12);  // 7 - 10 + 0 = -3
    EXPECT_EQ(IfpRequestedPage(-1, 12, IfpShownGroup(12, 0, true)), 2); // 12 - 0 + 5 = 17
    // 0xFF is no page, so the second argument decides: page 13 lies in group 13 / 5 = 2.
    EXPECT_EQ(IfpShownGroup(0xFF, 13, false), 2);
    EXPECT_EQ(IfpShownGroup(40, 0, false), 0);
}

// Records what the page asks to draw.
struct DrawLog final : IIfpDrawSink {
    std::vector<std::tuple<int, int, uint32_t>> draws;
    void DrawItem(int row, int column, uint32_t flags) override { draws.emplace_back(row, column, flags); }
};

class IfPanelPage : public ::testing::Test {
protected:
    // The page is given this log's address as its sink, so the log is declared first and is
    // destroyed after the page.
    DrawLog log;
    IfPanelPageState page{0};
    void SetUp() override {
        page.SetSink(&log);
        IfpItemInfo info;
        info.entries = {};
        for (int row = 0; row < kIfpRows; ++row)
            for (int column = 0; column < kIfpColumns; ++column) {
                IfpItemEntry e;
                e.column = static_cast<uint8_t>(column);
                e.row = static_cast<uint8_t>(row);
                e.shown = 1;
                e.type = column == 0 ? 0 : 1; // column 0: indicators
                info.entries.push_back(e);
            }
        page.ApplyDefinitions(info);
        // There is one byte for each row and one bit for each column, the lowest bit being column
        // 0. 0xFD in the second byte therefore clears row 1, column 1.
        page.SetOperableMask({0xFF, 0xFD, 0xFF, 0xFF}); // (1, 1) inoperable
        // The height is shared by a header and four rows: 395 / 5 = 79.
        page.Measure(395);                              // cells 79 high
    }
};

// Cells are 80 wide and the grid starts at y 79, so (170, 100) is row 0, column 2. The cases share
// one page and their order matters: the first finds no focused item and reports leaving the main
// switch, while the last starts from a focused cell and returns 0.
TEST_F(IfPanelPage, HitTestResultsAndDraws) {
    struct Case {
        int x, y;
        int result, row, column;
        uint32_t drawn;
    } cases[] = {
        {170, 100, kIfpHitFromMainSwitch, 0, 2, kIfpDrawFocused | kIfpDrawPressed},
        {90, 79 + 80, kIfpHitSendsNothing, 1, 1, kIfpDrawFocused | kIfpDrawNormal}, // inoperable
        {10, 79, kIfpHitSendsNothing, 0, 0, kIfpDrawFocused | kIfpDrawNormal},      // indicator
        {639, 79 + 4 * 79 - 1, 0, 3, 7, kIfpDrawFocused | kIfpDrawPressed},
    };
    for (const Case& c : cases) {
        log.draws.clear();
        int row = -1, column = -1;
        EXPECT_EQ(page.HitTest(c.x, c.y, row, column), c.result) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        ASSERT_FALSE(log.draws.empty());
        // The item that was hit is drawn last; when the focus moves, the item losing it may be
        // logged before.
        EXPECT_EQ(log.draws.back(), std::make_tuple(c.row, c.column, c.drawn));
        page.ClearPressed();
    }
    int row, column;
    EXPECT_EQ(page.HitTest(10, 78, row, column), kIfpHitNone); // the header
    // 79 + 4 * 79 = 395 is the first line below the grid.
    EXPECT_EQ(page.HitTest(10, 79 + 4 * 79, row, column), kIfpHitNone);
}

TEST_F(IfPanelPage, FocusStopsAtTheEdgesAndEntersFromAbove) {
    EXPECT_EQ(page.MoveFocus(kIfpKeyLeft), 0); // no focus: only Down
    EXPECT_EQ(page.MoveFocus(kIfpKeyDown), 1);
    EXPECT_EQ(page.Focused(), IfPanelPageState::Index(0, 7));
    EXPECT_EQ(page.MoveFocus(kIfpKeyRight), 0);
    EXPECT_EQ(page.MoveFocus(kIfpKeyUp), 0);
    // The bottom left corner, where both Left and Down have nowhere to go.
    page.SetFocused(IfPanelPageState::Index(3, 0));
    EXPECT_EQ(page.MoveFocus(kIfpKeyLeft), 0);
    EXPECT_EQ(page.MoveFocus(kIfpKeyDown), 0);
    log.draws.clear();
    EXPECT_EQ(page.MoveFocus(kIfpKeyUp), 1);
    // The item losing the focus is redrawn first, then the one gaining it.
    EXPECT_EQ(log.draws,
              (decltype(log.draws){{3, 0, kIfpDrawNormal}, {2, 0, kIfpDrawFocused | kIfpDrawNormal}}));
}

TEST_F(IfPanelPage, SpacePressesAndReleasesOnlyItemsThatSend) {
    page.SetFocused(IfPanelPageState::Index(1, 0)); // an indicator
    EXPECT_EQ(page.MoveFocus(kIfpKeySpace), 0);
    page.SetFocused(IfPanelPageState::Index(1, 1)); // inoperable
    EXPECT_EQ(page.MoveFocus(kIfpKeySpace), 0);
    page.SetFocused(IfPanelPageState::Index(1, 2));
    EXPECT_EQ(page.MoveFocus(kIfpKeySpace), 1);
    EXPECT_EQ(page.Pressed(), IfPanelPageState::Index(1, 2));
    EXPECT_EQ(page.ReleaseBySpace(kIfpKeyLeft), 0);
    log.draws.clear();
    EXPECT_EQ(page.ReleaseBySpace(kIfpKeySpace), 1);
    EXPECT_EQ(log.draws.back(), std::make_tuple(1, 2, kIfpDrawFocused | kIfpDrawReleased));
    // The first release ended the press, so a repeated key-up finds nothing to release and must
    // not report another.
    EXPECT_EQ(page.ReleaseBySpace(kIfpKeySpace), 0);
}

TEST_F(IfPanelPage, DisabledPageDrawsNoFocusMarkAndStatesDrawThePressedItemPressed) {
    int row, column;
    page.HitTest(170, 100, row, column);
    IfpStates states;
    states.entries = {{2, 0, 1}, {3, 0, 1}, {8, 4, 1}};
    log.draws.clear();
    // The entry at (8, 4) is the main switch, which has no cell on the page, so two of the three
    // states are applied and drawn.
    EXPECT_EQ(page.ApplyStates(states), 2);
    EXPECT_EQ(log.draws,
              (decltype(log.draws){{0, 2, kIfpDrawFocused | kIfpDrawPressed}, {0, 3, kIfpDrawNormal}}));
    page.SetEnabled(false);
    log.draws.clear();
    page.DrawAll();
    // The flags are compared whole, so a focus or pressed bit on the item hit earlier would fail
    // as well.
    for (const auto& d : log.draws) EXPECT_EQ(std::get<2>(d), kIfpDrawNormal);
}

TEST_F(IfPanelPage, HeightZeroKeepsTheCells) {
    page.Measure(0);
    // The height measured in SetUp is kept, so cells do not shrink to nothing.
    EXPECT_EQ(page.CellHeight(), 79);
}

} // namespace
