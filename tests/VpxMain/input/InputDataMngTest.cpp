// The input request holder: decoding by type, the refined numeric types, the second type over the main
// one, and the clipping of whatever the controller puts in a record.
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/portable/CInputDataMng.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A one-part mailbox record in its slot; `dataEnd` is the record's end (its length field says it).
struct Record {
    std::vector<uint8_t> slot = std::vector<uint8_t>(RecordView::kSlotSize, 0);
    explicit Record(size_t dataEnd, uint16_t parts = 1) {
        U16(0, static_cast<uint16_t>(dataEnd - RecordView::kDataOffset + 2));
        U16(6, parts);
    }
    void U16(size_t at, uint16_t v) { slot[at] = v & 0xFF, slot[at + 1] = v >> 8; }
    void U32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) slot[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void F64(size_t at, double v) { std::memcpy(&slot[at], &v, 8); }
    void Bytes(size_t at, const std::string& s) { std::memcpy(&slot[at], s.data(), s.size()); }
    const uint8_t* data() const { return slot.data(); }
};

Record NumericRecord(uint16_t attribute, uint16_t dataType = 6) {
    Record r(232);
    r.U16(10, 7);
    r.U16(12, attribute);
    r.U16(14, dataType);
    r.U32(24, 100);
    r.F64(28, -5.5);
    r.F64(36, 99.0);
    r.U32(44, 5);
    r.Bytes(192, "12.34");
    return r;
}

TEST(InputDataMng, NumericRequestTakesTheFirstAttributeBitAsItsType) {
    struct Case {
        int32_t heldType;
        uint16_t attribute;
        uint32_t type;
    } cases[] = {
        {2, 0, 2},       {2, 0x30, 5},   {2, 0x20, 9}, {2, 0x60, 9}, {2, 0x40, 11},
        {2, 0x8040, 11}, {2, 0x8000, 7}, {7, 0, 7},    {9, 0x10, 9}, // a held 9 decodes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.heldType << " attribute " << c.attribute);
        CInputDataMng holder;
        holder.SetInputType(c.heldType, 0);
        Record r = NumericRecord(c.attribute);
        holder.DecodeInputRequest(r.data());
        EXPECT_EQ(holder.GetInputType(), c.type);
    }
    CInputDataMng holder;
    holder.SetInputType(2, 0);
    holder.DecodeInputRequest(NumericRecord(0x10).data());
    EXPECT_EQ(holder.GetAttribute(), 0x10);
    EXPECT_EQ(holder.GetScreenCode(), 7);
    EXPECT_EQ(holder.GetDataType(), 6);
    EXPECT_EQ(holder.GetScale(), 100u);
    EXPECT_EQ(holder.GetMinValue(), -5.5);
    EXPECT_EQ(holder.GetMaxValue(), 99.0);
    EXPECT_EQ(holder.GetMaxLength(), 5.0);
    EXPECT_EQ(holder.GetText(), "12.34");
}

TEST(InputDataMng, TextRequestCopiesExactlyItsLengthWithinTheField) {
    struct Case {
        uint16_t length;
        size_t recordEnd;
        size_t kept;
    } cases[] = {
        {0, 200, 0},   {5, 200, 5}, {132, 200, 132}, {500, 200, 132}, // clipped to the field
        {132, 60, 32},                                                // and to the record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " record end " << c.recordEnd);
        Record r(c.recordEnd);
        r.U16(8, 42);
        r.U16(10, 16);
        r.U32(12, 8);
        r.U16(16, 1);
        r.U16(18, 3);
        r.U16(20, c.length);
        r.slot[22] = 2;
        r.U16(24, 1);
        for (size_t i = 28; i < RecordView::kSlotSize; ++i) r.slot[i] = 'x';
        CInputDataMng holder;
        holder.SetInputType(1, 0);
        holder.DecodeInputRequest(r.data());
        EXPECT_EQ(holder.GetText(), std::string(c.kept, 'x'));
        uint16_t pageEnd = 0, startPage = 0;
        holder.GetKeyboardPages(&pageEnd, &startPage);
        EXPECT_EQ(pageEnd, 3);
        EXPECT_EQ(startPage, 1);
        EXPECT_EQ(holder.GetScreenCode(), 42);
        EXPECT_EQ(holder.GetAttribute(), 16);
        EXPECT_EQ(holder.GetMaxLength(), 8.0);
        EXPECT_EQ(holder.GetInputMode(), 2);
        EXPECT_EQ(holder.GetTextOption(), 1);
    }
}

TEST(InputDataMng, ListCountIsClippedToTheItemsAndTheRecord) {
    struct Case {
        uint16_t count;
        size_t recordEnd;
        uint16_t parts;
        uint16_t kept;
    } cases[] = {
        {3, 12 + 3 * 44, 1, 3}, {3, 12 + 3 * 44 - 1, 1, 2}, // the third item is cut short
        {1000, 8000, 1, 160},   {1000, 100, 2, 160},        // a collected record: the slot bounds it
        {0, 12, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " record end " << c.recordEnd);
        Record r(c.recordEnd, c.parts);
        r.U16(8, c.count);
        r.U16(10, 1);
        r.Bytes(12, "one");
        r.Bytes(56, "two  ");
        CInputDataMng holder;
        holder.SetInputType(3, 0);
        holder.DecodeInputRequest(r.data());
        EXPECT_EQ(holder.GetItemCount(), c.kept);
        EXPECT_EQ(holder.GetItem(c.kept), "");
        if (c.kept >= 2) EXPECT_EQ(holder.GetMaxItemLength(), 3);
    }
}

TEST(InputDataMng, LongestItemIgnoresTrailingBlanksAndIsAtLeastOne) {
    Record r(12 + 3 * 44);
    r.U16(8, 3);
    r.Bytes(12, "ab");
    r.Bytes(56, "abc  ");
    CInputDataMng holder;
    holder.SetInputType(6, 0);
    holder.DecodeInputRequest(r.data());
    EXPECT_EQ(holder.GetMaxItemLength(), 3);
    EXPECT_EQ(holder.GetItem(1), "abc");

    Record empty(12);
    holder.DecodeInputRequest(empty.data());
    EXPECT_EQ(holder.GetMaxItemLength(), 1);
}

TEST(InputDataMng, UserDialogKeepsFiveOfEachKindInOrderAndSkipsOthers) {
    Record r(40 + 10 * 36);
    const uint8_t kinds[] = {1, 2, 2, 3, 1};
    r.U16(8, 5);
    for (size_t k = 0; k < 5; ++k) {
        r.slot[10 + 3 * k] = kinds[k];
        r.slot[11 + 3 * k] = static_cast<uint8_t>(10 + k);
        r.slot[12 + 3 * k] = static_cast<uint8_t>(0xF0 + k);
        r.Bytes(40 + 36 * k, "entry" + std::to_string(k));
    }
    CInputDataMng holder;
    holder.SetInputType(10, 0);
    holder.DecodeInputRequest(r.data());
    const UserDialogRequestData& d = holder.GetUserDialogData();
    ASSERT_EQ(d.lineCount, 2);
    ASSERT_EQ(d.buttonCount, 2);
    EXPECT_STREQ(d.lines.texts[0], "entry0");
    EXPECT_STREQ(d.lines.texts[1], "entry4");
    EXPECT_EQ(d.lines.first[1], 14);
    EXPECT_EQ(d.lines.second[1], 0xF4);
    EXPECT_STREQ(d.buttons.texts[0], "entry1");
    EXPECT_STREQ(d.buttons.texts[1], "entry2");

    // Twelve button heads: ten fit before the texts, five buttons are kept.
    Record many(40 + 12 * 36);
    many.U16(8, 12);
    for (size_t k = 0; k < 10; ++k) many.slot[10 + 3 * k] = 2;
    holder.DecodeInputRequest(many.data());
    EXPECT_EQ(holder.GetUserDialogData().buttonCount, 5);
    EXPECT_EQ(holder.GetUserDialogData().lineCount, 0);

    // Entries whose text the record does not hold are not taken.
    Record cut(40 + 2 * 36 + 10);
    cut.U16(8, 4);
    for (size_t k = 0; k < 4; ++k) cut.slot[10 + 3 * k] = 1;
    holder.DecodeInputRequest(cut.data());
    EXPECT_EQ(holder.GetUserDialogData().lineCount, 2);
}

TEST(InputDataMng, SecondTypeStandsOverTheMainTypeAndEndCodesNeedARequest) {
    CInputDataMng holder;
    Record end(10);
    end.U16(8, 1);
    holder.SetEndData(end.data()); // nothing held: ignored
    EXPECT_EQ(holder.GetEndCode(), 0);

    holder.SetInputType(2, 0);
    holder.DecodeInputRequest(NumericRecord(0).data());
    Record confirm(192);
    confirm.U16(8, 1);
    confirm.Bytes(12, "line one");
    confirm.Bytes(144, "Yes");
    confirm.Bytes(176, "0123456789abcdef"); // a full caption field has no terminator
    holder.SetInputType(4, 0);
    holder.DecodeInputRequest(confirm.data());
    EXPECT_EQ(holder.GetInputType(), 4u);
    EXPECT_EQ(holder.GetAttribute(), 0); // the confirmation carries none
    EXPECT_STREQ(holder.GetConfirmData().lines[0], "line one");
    EXPECT_EQ(std::string(holder.GetConfirmData().captions[2], 16), "0123456789abcdef");
    holder.SetEndData(end.data());
    EXPECT_EQ(holder.GetEndCode(), 1);

    holder.SetInputType(0, 1);
    EXPECT_EQ(holder.GetInputType(), 2u);
    EXPECT_EQ(holder.GetText(), "12.34");
    holder.SetInputType(0, 0);
    EXPECT_EQ(holder.GetInputType(), 0u);
    EXPECT_EQ(holder.GetText(), "");
}

TEST(InputDataMng, NullOrHeaderOnlyRecordsReadAsZero) {
    for (int32_t type : {1, 2, 3, 4, 10}) {
        SCOPED_TRACE(type);
        CInputDataMng holder;
        holder.SetInputType(type, 0);
        holder.DecodeInputRequest(nullptr);
        Record header(8);
        holder.DecodeInputRequest(header.data());
        EXPECT_EQ(holder.GetText(), "");
        EXPECT_EQ(holder.GetItemCount(), 0);
        EXPECT_EQ(holder.GetUserDialogData().lineCount, 0);
    }
}

} // namespace
