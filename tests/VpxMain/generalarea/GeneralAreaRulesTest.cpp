// The general area's window-free rules: slot geometry of the seven division patterns, program numbers,
// the button-bar record, slot-font values, the border pictures' copies, the state message and the
// built-in programs' files. Records are exact-size vectors, so the sanitizer sees any over-read.
#include "VpxMain/pane/portable/CPpAppInfo.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A one-part mailbox record of the given data bytes (from offset 8).
std::vector<uint8_t> Record(uint16_t code, std::vector<uint8_t> data) {
    std::vector<uint8_t> r = {0, 0, static_cast<uint8_t>(code), 0, 1, 0, 1, 0};
    r.insert(r.end(), data.begin(), data.end());
    uint16_t length = static_cast<uint16_t>(data.size() + 2);
    r[0] = static_cast<uint8_t>(length);
    r[1] = static_cast<uint8_t>(length >> 8);
    return r;
}

struct Rect {
    int32_t left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

Rect SlotRect(int sizeMode, int position, int32_t w, int32_t h) {
    SlotExtent size = SlotSizeOf(sizeMode, w, h);
    SlotPoint at = SlotPositionOf(position, w, h);
    return {at.x, at.y, at.x + size.width, at.y + size.height};
}

TEST(GeneralAreaRules, DivisionPatternsInAnOddArea) {
    // An area of odd width and height: sizes round up, positions down, so every slot reaches the far edge.
    constexpr int32_t W = 521, H = 347;
    const struct {
        int pattern;
        std::vector<std::pair<int, int>> slots; // size mode, position
        std::vector<Rect> rects;
    } cases[] = {
        {0, {{0, 0}}, {{0, 0, 521, 347}}},
        {1, {{3, 0}, {3, 1}}, {{0, 0, 261, 347}, {260, 0, 521, 347}}},
        {2, {{1, 0}, {1, 2}}, {{0, 0, 521, 174}, {0, 173, 521, 347}}},
        {3, {{1, 0}, {2, 2}, {2, 3}}, {{0, 0, 521, 174}, {0, 173, 261, 347}, {260, 173, 521, 347}}},
        {4, {{3, 0}, {2, 1}, {2, 3}}, {{0, 0, 261, 347}, {260, 0, 521, 174}, {260, 173, 521, 347}}},
        {5, {{2, 0}, {2, 1}, {1, 2}}, {{0, 0, 261, 174}, {260, 0, 521, 174}, {0, 173, 521, 347}}},
        {6,
         {{2, 0}, {2, 1}, {2, 2}, {2, 3}},
         {{0, 0, 261, 174}, {260, 0, 521, 174}, {0, 173, 261, 347}, {260, 173, 521, 347}}},
    };
    for (const auto& c : cases)
        for (size_t i = 0; i < c.slots.size(); ++i)
            EXPECT_EQ(SlotRect(c.slots[i].first, c.slots[i].second, W, H), c.rects[i])
                << "pattern " << c.pattern << " slot " << i;
    // A size mode outside 0-3, or an area not placed yet, gives an empty slot.
    for (int mode : {-1, 4, 255}) EXPECT_EQ(SlotRect(mode, 0, W, H), (Rect{0, 0, 0, 0})) << mode;
    EXPECT_EQ(SlotRect(2, 3, 0, 0), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(SlotRect(0, 7, W, H), (Rect{0, 0, W, H}));
}

TEST(GeneralAreaRules, ProgramNumbers) {
    const struct {
        int number;
        int recordNumber; // -1: no record
        int kind;
        int keyMask;
        const char* path; // set by the kind rule, else "" (unchanged)
    } cases[] = {
        {0, -1, 1, 3, ""},
        {1, -1, 4, 3, ""},
        {64, -1, 1, 3, ""},
        {65, -1, 2, 4, ""},
        {66, -1, 2, 4, ""},
        {67, -1, 1, 2, ""},
        {68, -1, 3, 4, "Brisolt.exe"},
        {69, -1, 3, 4, "Gantrel.exe"},
        {70, -1, 3, 3, "Hovenack.exe"},
        {71, -1, 3, 4, "Tismerow.exe"},
        {73, -1, 2, 4, ""},
        {74, -1, 3, 4, "Quillomb.exe"},
        {127, -1, 1, 3, ""},
        {128, -1, 2, 2, ""},
        {129, 65, 2, 4, ""},
        {129, 129, 3, 4, ""},
        {200, 130, 3, 2, ""},
    };
    for (const auto& c : cases) {
        CPpAppInfo record;
        record.m_menuItemId = c.recordNumber;
        EXPECT_EQ(ProgramKindOf(c.number, c.recordNumber < 0 ? nullptr : &record), c.kind) << c.number;
        EXPECT_EQ(std::string(record.m_path), c.recordNumber < 0 ? "" : c.path) << c.number;
        CPpAppInfo fresh;
        ProgramKindOf(c.number, &fresh);
        EXPECT_EQ(std::string(fresh.m_path), c.path) << c.number;
        EXPECT_EQ(ProgramKeyMask(c.number), c.keyMask) << c.number;
    }
}

std::vector<uint8_t> ButtonEntry(uint16_t position, uint16_t code, std::string caption) {
    std::vector<uint8_t> e = {static_cast<uint8_t>(position), static_cast<uint8_t>(position >> 8),
                              static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
    caption.resize(16, '\0');
    e.insert(e.end(), caption.begin(), caption.end());
    return e;
}

std::vector<uint8_t> ButtonRecord(uint16_t count, std::vector<std::vector<uint8_t>> entries) {
    std::vector<uint8_t> data = {static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    for (const auto& e : entries) data.insert(data.end(), e.begin(), e.end());
    return Record(0xE2, data);
}

TEST(GeneralAreaRules, ButtonRecord) {
    const struct {
        const char* name;
        std::vector<uint8_t> record;
        std::vector<std::string> captions; // "" disabled
        std::vector<uint16_t> codes;
    } cases[] = {
        {"four buttons",
         ButtonRecord(4, {ButtonEntry(0, 44, "OK"), ButtonEntry(1, 45, "CANCEL"), ButtonEntry(2, 7, "A"),
                          ButtonEntry(3, 8, "B")}),
         {"OK", "CANCEL", "A", "B"},
         {44, 45, 7, 8}},
        {"a duplicate position keeps the second",
         ButtonRecord(2, {ButtonEntry(1, 10, "FIRST"), ButtonEntry(1, 11, "SECOND")}),
         {"", "SECOND", "", ""},
         {0, 11, 0, 0}},
        {"position 4 and an empty caption are ignored",
         ButtonRecord(3, {ButtonEntry(4, 10, "FAR"), ButtonEntry(2, 12, ""), ButtonEntry(0, 13, "X")}),
         {"X", "", "", ""},
         {13, 0, 0, 0}},
        {"a caption of 16 bytes without terminator is whole",
         ButtonRecord(1, {ButtonEntry(3, 9, "ABCDEFGHIJKLMNOP")}),
         {"", "", "", "ABCDEFGHIJKLMNOP"},
         {0, 0, 0, 9}},
        {"a count past the record takes whole entries only",
         [] {
             std::vector<uint8_t> r =
                 ButtonRecord(60000, {ButtonEntry(0, 1, "IN"), ButtonEntry(1, 2, "CUT")});
             r.resize(r.size() - 3);
             uint16_t length = static_cast<uint16_t>(r.size() - 6);
             r[0] = static_cast<uint8_t>(length);
             r[1] = static_cast<uint8_t>(length >> 8);
             return r;
         }(),
         {"IN", "", "", ""},
         {1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        AreaButtons buttons;
        int enabled = DecodeAreaButtons(RecordView(c.record.data()), buttons);
        int expected = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(buttons[i].enabled, !c.captions[i].empty()) << c.name << " button " << i;
            EXPECT_EQ(std::string(buttons[i].caption), c.captions[i]) << c.name << " button " << i;
            EXPECT_EQ(buttons[i].code, c.codes[i]) << c.name << " button " << i;
            expected += !c.captions[i].empty();
        }
        EXPECT_EQ(enabled, expected) << c.name;
    }
}

TEST(GeneralAreaRules, SlotFontValues) {
    const struct {
        const char16_t* text;
        int max, fallback, value;
    } cases[] = {
        {u"3", 3, 2, 3},  {u"0x3", 3, 2, 3},  {u"0X1", 1, 0, 1},   {u"", 3, 2, 2},
        {u"4", 3, 2, 2},  {u"0x10", 3, 2, 2}, {u"-1", 3, 2, 2},    {u"1a", 3, 2, 2},
        {u"0x", 3, 2, 2}, {u"2", 1, 0, 0},    {u"00001", 1, 0, 1}, {u"99999999999", 3, 2, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSlotFontValue(c.text, c.max, c.fallback), c.value)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
}

TEST(GeneralAreaRules, BorderCopies) {
    using P = std::vector<BorderBlit>;
    // A 100 x 80 slot over a 200 x 150 source: the top-left part of each look, then the source's own
    // right and bottom edges and corner.
    EXPECT_EQ(BorderCopyPlan(100, 80, 200, 150), (P{{0, 0, 100, 80, 0, 0},
                                                    {0, 80, 100, 80, 0, 150},
                                                    {94, 0, 6, 80, 194, 0},
                                                    {94, 80, 6, 80, 194, 150},
                                                    {0, 74, 100, 6, 0, 144},
                                                    {0, 154, 100, 6, 0, 294},
                                                    {94, 74, 6, 6, 194, 144},
                                                    {94, 154, 6, 6, 194, 294}}));
    EXPECT_EQ(BorderCopyPlan(200, 150, 200, 150), (P{{0, 0, 200, 150, 0, 0}, {0, 150, 200, 150, 0, 150}}));
    EXPECT_EQ(BorderCopyPlan(300, 150, 200, 150), (P{{0, 0, 300, 150, 0, 0}, {0, 150, 300, 150, 0, 150}}));
    // As wide as the source but lower: the bottom edge only, no corner.
    EXPECT_EQ(BorderCopyPlan(200, 80, 200, 150), (P{{0, 0, 200, 80, 0, 0},
                                                    {0, 80, 200, 80, 0, 150},
                                                    {0, 74, 200, 6, 0, 144},
                                                    {0, 154, 200, 6, 0, 294}}));
    EXPECT_TRUE(BorderCopyPlan(0, 0, 200, 150).empty());
}

TEST(GeneralAreaRules, StateMessage) {
    std::vector<uint8_t> data(132, 0);
    data[0] = 1;
    std::string text = "ROBOT MOVING";
    std::copy(text.begin(), text.end(), data.begin() + 4);
    StateMessageRecord shown = DecodeStateMessage(RecordView(Record(0xA8, data).data()));
    EXPECT_TRUE(shown.show);
    EXPECT_EQ(std::string(shown.text), text);

    // A text that fills its 128 bytes is taken whole; flag 2 does not show.
    std::fill(data.begin() + 4, data.end(), 'Z');
    data[0] = 2;
    StateMessageRecord full = DecodeStateMessage(RecordView(Record(0xA8, data).data()));
    EXPECT_FALSE(full.show);
    EXPECT_EQ(full.length, 128u);
    EXPECT_EQ(std::string(full.text), std::string(128, 'Z'));

    // A record that ends inside the text gives what it holds.
    data.resize(10);
    data[0] = 1;
    StateMessageRecord cut = DecodeStateMessage(RecordView(Record(0xA8, data).data()));
    EXPECT_TRUE(cut.show);
    EXPECT_EQ(std::string(cut.text), "ZZZZZZ");
}

TEST(GeneralAreaRules, BuiltInProgramFiles) {
    const struct {
        const char* path;
        int controllerType;
        std::u16string file; // empty: not a built-in program
        uint32_t failed;
        bool reportsSlot;
    } cases[] = {
        {"KelvadraCE.exe", 1, u"DiskOnChip\\KelvadraCE\\KTR5000\\KelvadraCE.exe", 0x1, true},
        {"KelvadraCE.exe", 2, u"DiskOnChip\\KelvadraCE\\KTR5000micro\\KelvadraCE.exe", 0x1, true},
        {"Ortvane.exe", 1, u"DiskOnChip\\Ortvane\\Ortvane.exe", 0x2, true},
        {"Hovenack.exe", 1, u"DiskOnChip\\Hovenack\\Hovenack.exe", 0x80, false},
        {"Tismerow.exe", 1, u"DiskOnChip\\Tismerow\\Tismerow.exe", 0x100, false},
        {"Dimview.exe", 1, u"DiskOnChip\\3DGraphic\\Dimview.exe", 0x4, true},
        {"ortvane.exe", 1, u"", 0, false},
        {"Pelmoth.exe", 1, u"", 0, false},
    };
    for (const auto& c : cases) {
        const BuiltInProgramCheck* check = FindBuiltInProgram(c.path);
        ASSERT_EQ(check != nullptr, !c.file.empty()) << c.path;
        if (!check) continue;
        EXPECT_EQ(BuiltInProgramFile(*check, c.controllerType), c.file) << c.path;
        EXPECT_EQ(check->failedBit, c.failed) << c.path;
        EXPECT_EQ(check->searchedBit, c.failed << 16) << c.path;
        EXPECT_EQ(check->reportsSlot, c.reportsSlot) << c.path;
    }
}

} // namespace
