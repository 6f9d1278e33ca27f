// The controller records that the layout window reads itself: their fields, the bounds of every walk
// (counts and lengths are the controller's to choose), and the rules about their codes.
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/layout/LayoutHeapRecords.h"
#include "VpxMain/layout/portable/LayoutRecords.h"
#include "VpxMain/layout/portable/MenuIcons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A mailbox record of one part: L = data + 2, as a forwarded link message has.
struct Record {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(RecordView::kSlotSize, 0);
    explicit Record(size_t dataBytes, uint16_t code = 0x5F, uint16_t parts = 1) {
        uint16_t length = static_cast<uint16_t>(dataBytes + 2);
        Put16(0, length);
        Put16(2, code);
        Put16(4, 1);
        Put16(6, parts);
    }
    void Put8(size_t at, uint8_t v) { bytes[at] = v; }
    void Put16(size_t at, uint16_t v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void Put32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    RecordView View() const { return RecordView(bytes.data()); }
};

TEST(LayoutRecords, ReadsStopAtTheDataTheHeaderAdmits) {
    Record r(4);
    r.Put32(8, 0x11223344);
    r.Put32(12, 0x55667788); // in the slot, but past the data
    RecordView v = r.View();
    EXPECT_EQ(v.DataEnd(), 12u);
    EXPECT_EQ(v.U32(8), 0x11223344u);
    EXPECT_EQ(v.U32(12), 0u);
    EXPECT_EQ(v.U16(11), 0u) << "a field that straddles the end";
    EXPECT_EQ(v.U8(11), 0x11);

    // A header that claims more than the slot: the slot bounds it.
    Record big(0);
    big.Put16(0, 0xFFFF);
    EXPECT_EQ(big.View().DataEnd(), RecordView::kSlotSize);
    EXPECT_EQ(big.View().U32(RecordView::kSlotSize - 2), 0u);
    // A record collected from several parts: its header tells only the first part, the slot bounds it.
    Record parts(6, 0xD8, 3);
    EXPECT_EQ(parts.View().DataEnd(), RecordView::kSlotSize);
    // A length below 2 and a missing record read as empty.
    Record tiny(0);
    tiny.Put16(0, 1);
    EXPECT_EQ(tiny.View().DataEnd(), RecordView::kDataOffset);
    EXPECT_EQ(RecordView(nullptr).U32(8), 0u);
}

TEST(LayoutRecords, TextsStopAtTheirFieldTheDataAndTheirZero) {
    Record r(40);
    std::memcpy(&r.bytes[8], "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26); // no zero within the 24-byte field
    char text[25];
    EXPECT_EQ(r.View().Text(8, 24, text), 24u);
    EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWX");
    r.bytes[12] = 0;
    EXPECT_EQ(r.View().Text(8, 24, text), 4u);
    Record shortData(3);
    std::memcpy(&shortData.bytes[8], "XYZW", 4);
    EXPECT_EQ(shortData.View().Text(8, 24, text), 3u);
    EXPECT_STREQ(text, "XYZ");
}

TEST(LayoutRecords, StartupParametersAndTheirLevel) {
    StartupParams p;
    EXPECT_EQ(p.p[2], 1);
    EXPECT_EQ(p.p[6], 1);
    EXPECT_EQ(p.w1, 30);
    Record r(128, 0x59);
    for (int i = 0; i < 17; ++i) r.Put8(8 + i, static_cast<uint8_t>(0xA0 + i));
    r.Put16(28, 1234);
    r.Put16(30, 77);
    r.Put8(33, 9);
    r.Put16(134, 26);
    ApplyStartupParamRecord(p, r.View());
    EXPECT_EQ(p.level, 26);
    EXPECT_EQ(p.p[0], 0xA0);
    EXPECT_EQ(p.p[13], 0xAD);
    EXPECT_EQ(p.p[16], 0xB0);
    EXPECT_EQ(p.w1, 1234);
    EXPECT_EQ(p.w2, 77);
    EXPECT_EQ(p.b3, 9);
    EXPECT_EQ(p.updateLevel, 0);
    // A level below 24 counts as 24, with update level 7.
    r.Put16(134, 23);
    ApplyStartupParamRecord(p, r.View());
    EXPECT_EQ(p.level, 24);
    EXPECT_EQ(p.updateLevel, 7);
    // The update parameters, as the data store decodes them, raise the update level only.
    Record u(32, 0x5D);
    u.Put16(38, 5);
    u.Put8(14, 3);
    CMultiDataMng store;
    ASSERT_EQ(store.SetUpdatePrm(u.bytes.data(), u.bytes.size()), 0);
    ApplyUpdateParams(p, store.GetUpdateParams());
    EXPECT_EQ(p.updateLevel, 7);
    EXPECT_EQ(p.updateByte, 3);
    u.Put16(38, 9);
    ASSERT_EQ(store.SetUpdatePrm(u.bytes.data(), u.bytes.size()), 0);
    ApplyUpdateParams(p, store.GetUpdateParams());
    EXPECT_EQ(p.updateLevel, 9);
    // A record that ends before the level reads it as 0: the level stays, the panel byte is taken.
    Record shortUpdate(10, 0x5D);
    shortUpdate.Put16(38, 12);
    ASSERT_EQ(store.SetUpdatePrm(shortUpdate.bytes.data(), shortUpdate.bytes.size()), 0);
    EXPECT_EQ(store.GetUpdateParams().level, 0);
    ApplyUpdateParams(p, store.GetUpdateParams());
    EXPECT_EQ(p.updateLevel, 9);
    EXPECT_EQ(p.updateByte, 0);
    // A short record (a screen-component record need not have the fixed length) reads zeros.
    Record cut(4, 0x59);
    cut.Put8(8, 1);
    ApplyStartupParamRecord(p, cut.View());
    EXPECT_EQ(p.p[0], 1);
    EXPECT_EQ(p.p[13], 0);
    EXPECT_EQ(p.level, 24);
    // Defaults come back, all but B3.
    ResetStartupParams(p);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.p[2], 1);
    EXPECT_EQ(p.b3, 0);
}

TEST(LayoutRecords, PendantStyleAndButtonSizes) {
    Record r(40, 0x5F);
    r.Put32(8, 0x103);
    for (int slot = 0; slot < 5; ++slot)
        r.Put32(12 + 4 * slot, static_cast<uint32_t>(slot) | (slot == 2 ? 0x80 : 0));
    r.Put32(32, 0x81);
    r.Put32(36, 2);
    r.Put32(40, 1);
    r.Put32(44, 7);
    PendantStyle s = DecodePendantStyle(r.View());
    EXPECT_EQ(s.pattern, 0x103u);
    EXPECT_EQ(s.fonts[2], 0x82u);
    EXPECT_EQ(s.fonts[4], 4u);
    EXPECT_EQ(s.mainMenuSize, 0x81u);
    EXPECT_EQ(s.mainMenuShown, 1u);
    EXPECT_EQ(s.instListSize, 7u);
    EXPECT_EQ(ButtonSizeFromStyleCode(0, 9), 2);
    EXPECT_EQ(ButtonSizeFromStyleCode(0x81, 9), 3) << "bit 7 is the bold flag";
    EXPECT_EQ(ButtonSizeFromStyleCode(2, 9), 1);
    EXPECT_EQ(ButtonSizeFromStyleCode(7, 9), 9) << "an unknown code keeps the size";
}

TEST(LayoutRecords, UserMenuWalksStopAtTheData) {
    // Three entries announced, two in the data.
    Record info(4 + 2 * 28, 0x60);
    info.Put8(8, 5);
    info.Put8(11, 3);
    std::memcpy(&info.bytes[12], "FIRST", 5);
    info.Put8(12 + 27, 3);
    std::memset(&info.bytes[40], 'x', 24); // a text filling its field without a zero
    info.Put8(40 + 27, 17);
    UserMenuInfo menu = DecodeUserMenuInfo(info.View());
    EXPECT_EQ(menu.menuValue, 5);
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_STREQ(menu.items[0].text, "FIRST");
    EXPECT_EQ(menu.items[0].tab, 1);
    EXPECT_EQ(std::strlen(menu.items[1].text), 24u);
    EXPECT_EQ(menu.items[1].item, 17);
    EXPECT_EQ(menu.items[1].tab, 3);
    // 255 entries claimed in a full slot: no more than fit in the slot.
    Record full(0, 0x60, 2);
    full.Put8(11, 255);
    EXPECT_EQ(DecodeUserMenuInfo(full.View()).items.size(), 255u);

    Record indication(4 + 2, 0x61);
    indication.Put8(8, 2);
    indication.Put8(11, 200);
    indication.Put8(12, 0x81);
    indication.Put8(13, 0x02);
    UserMenuIndication shown = DecodeUserMenuIndication(indication.View());
    EXPECT_EQ(shown.captionSelector, 2);
    EXPECT_EQ(shown.tabBits, (std::vector<uint8_t>{0x81, 0x02}));
}

TEST(LayoutRecords, InputTypesAndWhichEndMatches) {
    const struct {
        uint16_t start, end;
        int type;
    } codes[] = {{0xC3, 0xC4, 1}, {0xC5, 0xC6, 2}, {0xC7, 0xC8, 3},
                 {0xC9, 0xCA, 4}, {0xDE, 0xDF, 6}, {0xFA, 0xFB, 10}};
    for (auto c : codes) {
        EXPECT_EQ(InputTypeOfCode(c.start), c.type);
        EXPECT_EQ(InputTypeOfCode(c.end), c.type);
        EXPECT_TRUE(IsInputStartCode(c.start));
        EXPECT_TRUE(IsInputEndCode(c.end));
        EXPECT_FALSE(IsInputStartCode(c.end));
    }
    EXPECT_EQ(InputTypeOfCode(0xCB), -1);
    const struct {
        int end, active;
        bool matches;
    } ends[] = {{1, 1, true}, {1, 2, false}, {2, 2, true},  {2, 5, true},   {2, 7, true},
                {2, 9, true}, {2, 11, true}, {2, 8, false}, {3, 8, true},   {3, 5, false},
                {4, 4, true}, {4, 0, false}, {6, 6, true},  {10, 10, true}, {10, 2, false}};
    for (auto e : ends) EXPECT_EQ(InputEndMatches(e.end, e.active), e.matches) << e.end << " " << e.active;
}

TEST(LayoutRecords, ALostLinkIsReportedAsSuchUnlessTheControllerAskedOtherwise) {
    EXPECT_EQ(LostLinkReportCode(0x1001, 0), 0x2001);
    EXPECT_EQ(LostLinkReportCode(0x1002, 0), 0x2002);
    EXPECT_EQ(LostLinkReportCode(0x1005, 0), 0x2005);
    EXPECT_EQ(LostLinkReportCode(0x1008, 0), 0x2008);
    EXPECT_EQ(LostLinkReportCode(0x1004, 0), 0x1004) << "a granted disconnection is a normal end";
    EXPECT_EQ(LostLinkReportCode(0x1005, 1), 0x1005) << "P13 keeps the link state";
}

TEST(LayoutRecords, HeapRecordsCountWhileTheyLive) {
    int before = LiveLayoutHeapRecords();
    {
        auto menu = std::make_unique<CMenuData>(1, 2, 3);
        auto simple = std::make_unique<CSimpleMenuData>(-1, -1, L"ignored");
        auto button = std::make_unique<CAreaButtonCode>(7);
        CMenuData copy = *menu;
        EXPECT_EQ(LiveLayoutHeapRecords(), before + 4);
        EXPECT_EQ(copy.m_data, 3);
    }
    EXPECT_EQ(LiveLayoutHeapRecords(), before);
}

TEST(LayoutRecords, MenuPacketsReadTheirEntriesWithinTheData) {
    // Three sub-items announced, two whole entries in the data.
    Record sub(8 + 2 * 32 + 10, 0xA2);
    sub.Put16(8, 1);
    sub.Put16(10, 4);
    sub.Put16(12, 3);
    for (int i = 0; i < 3; ++i) {
        size_t at = 16 + 32 * i;
        std::memset(&sub.bytes[at], 'A' + i, 24); // a full field, no zero
        sub.Put16(at + 24, static_cast<uint16_t>(10 + i));
        sub.Put16(at + 26, 17);
        sub.Put16(at + 28, static_cast<uint16_t>(0x80 + i));
    }
    MenuInfo info = ReadSubMenuInfo(sub.View());
    EXPECT_EQ(info.captionSlot, 1);
    EXPECT_EQ(info.topItem, 4);
    ASSERT_EQ(info.entries.size(), 2u);
    EXPECT_EQ(std::string(info.entries[1].text), std::string(24, 'B'));
    EXPECT_EQ(info.entries[1].id, 11);
    EXPECT_EQ(info.entries[1].iconKey, 17);
    EXPECT_EQ(info.entries[1].data, 0x81);

    // A count of 0xFFFF over a whole slot of data: clamped to what the slot holds.
    Record top(RecordView::kSlotSize - 8, 0xA0, 2);
    top.Put16(10, 1);
    top.Put16(12, 0xFFFF);
    MenuInfo many = ReadTopMenuInfo(top.View());
    EXPECT_EQ(many.style, 1);
    EXPECT_EQ(many.entries.size(), (RecordView::kSlotSize - 16) / 32);

    // Display lists: top ids from 12, sub ids from 16, each cut at the data's end.
    Record disp(4 + 2 * 3, 0xA1);
    disp.Put16(8, 1);
    disp.Put16(10, 9);
    for (int i = 0; i < 5; ++i) disp.Put16(12 + 2 * i, static_cast<uint16_t>(i + 1));
    MenuDisplay shown = ReadTopMenuDisplay(disp.View());
    EXPECT_EQ(shown.captionSlot, 1);
    EXPECT_EQ(shown.ids, (std::vector<uint16_t>{1, 2, 3}));
    Record subDisp(8 + 2 * 2, 0xA3);
    subDisp.Put16(10, 7);
    subDisp.Put16(12, 2);
    subDisp.Put16(16, 30);
    subDisp.Put16(18, 31);
    MenuDisplay subShown = ReadSubMenuDisplay(subDisp.View());
    EXPECT_EQ(subShown.topItem, 7);
    EXPECT_EQ(subShown.ids, (std::vector<uint16_t>{30, 31}));
    EXPECT_TRUE(ReadSubMenuDisplay(RecordView(nullptr)).ids.empty());
}

TEST(LayoutRecords, MenuIconsMissOrZeroGiveNoIcon) {
    MenuIconMap basic, extended;
    size_t n = 0;
    const MenuIconRow* rows = BasicMenuIcons(&n);
    LoadMenuIcons(basic, rows, n);
    rows = ExtendedMenuIcons(&n);
    LoadMenuIcons(extended, rows, n);
    struct Case {
        const MenuIconMap* map;
        uint16_t key;
        int32_t icon;
    } cases[] = {
        {&basic, 1, 530},      {&basic, 8, 515},     {&basic, 1002, 524},  {&basic, 1004, 4578},
        {&basic, 4, 999},      {&extended, 16, 533}, {&extended, 76, 542}, {&extended, 197, 546},
        {&extended, 187, 130}, {&extended, 20, 999}, {&extended, 1, 999},
    };
    for (const Case& c : cases) EXPECT_EQ(LookUpMenuIcon(*c.map, c.key), c.icon) << c.key;
    MenuIconMap zero{{5, 0}};
    EXPECT_EQ(LookUpMenuIcon(zero, 5), kNoMenuIcon);
}

} // namespace

namespace {

PulldownCaptions CaptionsOf(const std::string& text, uint16_t count, bool zero) {
    Record r(2 + text.size() + (zero ? 1 : 0), 0xCB);
    r.Put16(8, count);
    std::memcpy(&r.bytes[10], text.data(), text.size());
    if (!zero) r.bytes[10 + text.size()] = 'Z'; // past the data: never read
    return ReadPulldownCaptions(r.View());
}

TEST(LayoutRecords, PulldownCaptionsAreBoundedByCountTextAndData) {
    using List = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string text;
        uint16_t count;
        bool zero;
        List captions;
    } cases[] = {
        {"four", "FILE,EDIT,VIEW,TOOL", 4, true, {"FILE", "EDIT", "VIEW", "TOOL"}},
        {"blank first kept", " ,EDIT", 4, true, {" ", "EDIT"}},
        {"empty in between kept", "A,,C", 3, true, {"A", "", "C"}},
        {"at most count", "A,B,C,D", 2, true, {"A", "B"}},
        {"no zero: the data ends it", "FILE,EDIT", 4, false, {"FILE", "EDIT"}},
        {"cut at 16 bytes", "ABCDEFGHIJKLMNOPQRST,B", 2, true, {"ABCDEFGHIJKLMNOP", "B"}},
        {"count 0", "A,B", 0, true, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionsOf(c.text, c.count, c.zero).captions, c.captions) << c.name;

    // A text that fills the slot without a zero, behind a record spread over several parts.
    Record full(0, 0xCB, 2);
    full.Put16(8, 0xFFFF);
    std::memset(&full.bytes[10], ',', RecordView::kSlotSize - 10);
    PulldownCaptions many = ReadPulldownCaptions(full.View());
    EXPECT_EQ(many.captions.size(), RecordView::kSlotSize - 10 + 1);
    EXPECT_TRUE(ReadPulldownCaptions(RecordView(nullptr)).captions.empty());
}

TEST(LayoutRecords, PulldownItemsStopAtTheData) {
    Record r(4 + 24 * 2 + 10, 0xCE);
    r.Put16(8, 0xFFFF);
    r.Put16(10, 3);
    std::memset(&r.bytes[12], 'A', 24); // a full field, no zero
    std::memcpy(&r.bytes[36], "OPEN", 5);
    PulldownItems items = ReadPulldownItems(r.View());
    EXPECT_EQ(items.topIndex, 3);
    EXPECT_EQ(items.items, (std::vector<std::string>{std::string(24, 'A'), "OPEN"}));
    r.Put16(8, 1);
    EXPECT_EQ(ReadPulldownItems(r.View()).items.size(), 1u);
}

} // namespace
