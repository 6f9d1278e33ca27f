// The controller's message, status and error records, read from exact-size slots.
#include "VpxMain/messagearea/portable/MessageRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An 8192-byte slot holding one record of one part with the data given (from offset 8).
struct Slot {
    // The trailing parentheses zero the slot, so what lies past the record reads as 0.
    std::unique_ptr<uint8_t[]> bytes{new uint8_t[RecordView::kSlotSize]()};
    explicit Slot(uint16_t code, const std::vector<uint8_t>& data, int parts = 1) {
        // The length counts the data and the two bytes at offsets 6 and 7, and is stored low byte
        // first: 64 bytes of data give 66, written as 42 00 in hex.
        size_t length = data.size() + 2;
        bytes[0] = static_cast<uint8_t>(length);
        bytes[1] = static_cast<uint8_t>(length >> 8);
        bytes[2] = static_cast<uint8_t>(code);
        bytes[3] = static_cast<uint8_t>(code >> 8);
        bytes[4] = 1;
        bytes[6] = static_cast<uint8_t>(parts);
        // Data longer than the slot is cut here, but the length field keeps the full size, so a
        // record can announce more than its slot holds.
        std::memcpy(bytes.get() + 8, data.data(), std::min(data.size(), RecordView::kSlotSize - 8));
    }
    RecordView View() const { return RecordView(bytes.get()); }
};

// An entry is a four-byte head with kind, text length and data length, then text and data, filled
// up to a multiple of four. "!" without data takes 5 bytes and becomes 8. The filler is 0xEE
// rather than 0, so a reader that steps wrongly meets odd values. Each length has one byte, so
// text and data may be at most 255 long.
std::vector<uint8_t> Entry(uint8_t kind, const std::string& text, std::vector<uint8_t> data, size_t pad = 0) {
    std::vector<uint8_t> e{kind, static_cast<uint8_t>(text.size()), static_cast<uint8_t>(data.size()), 0};
    e.insert(e.end(), text.begin(), text.end());
    e.insert(e.end(), data.begin(), data.end());
    while (e.size() % 4) e.push_back(0xEE);
    e.resize(e.size() + pad, 0xEE);
    return e;
}

// The count is passed separately from the entries, so a test can announce more entries than it
// packs.
std::vector<uint8_t> Packet(uint8_t period, uint8_t count, const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> p{period, count, 0, 0};
    for (const auto& e : entries) p.insert(p.end(), e.begin(), e.end());
    return p;
}

TEST(MessageInfoPacket, EntriesArePaddedToFourAndKeepTheirPositions) {
    Slot slot(0xDC, Packet(3, 3, {Entry(2, "AB", {0, 1}), Entry(9, "!", {}), Entry(4, "HELLO", {1})}));
    MessageInfoPacket p = DecodeMessageInfoPacket(slot.View());
    EXPECT_EQ(p.period, 3);
    ASSERT_EQ(p.entries.size(), 3u);
    EXPECT_EQ(p.entries[0].text, "AB");
    EXPECT_EQ(p.entries[0].dataLength, 2u);
    EXPECT_EQ(p.entries[0].data[1], 1);
    // The unshown text still takes position 1 in the decoded list, which is why HELLO keeps
    // position 2.
    EXPECT_FALSE(IsShownMessageText(p.entries[1].text));
    EXPECT_EQ(p.entries[2].text, "HELLO");
    EXPECT_EQ(p.entries[2].kind, 4);
    EXPECT_EQ(p.entries[2].position, 2u);
}

TEST(MessageInfoPacket, LongDataIsCutToTheBlockAndTextsTo128Bytes) {
    std::string text(200, 'x');
    std::vector<uint8_t> data(255, 7);
    Slot slot(0xDC, Packet(0, 2, {Entry(2, text, data), Entry(3, "NEXT", {})}));
    MessageInfoPacket p = DecodeMessageInfoPacket(slot.View());
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[0].text.size(), kMessageTextLimit);
    EXPECT_EQ(p.entries[0].dataLength, kMessageDataLimit);
    // NEXT is found only if the walk steps by the lengths in the record, 200 and 255, and not by
    // the shortened ones.
    EXPECT_EQ(p.entries[1].text, "NEXT");
}

TEST(MessageInfoPacket, AnEntryCrossingTheDataEndEndsTheWalk) {
    std::vector<uint8_t> data = Packet(0, 3, {Entry(2, "ONE", {}), Entry(2, "TWO", {})});
    // The head of a third entry fits, but its text does not. The count of 3 therefore yields two
    // entries.
    data.push_back(2);
    data.push_back(40); // text of 40 bytes that the record does not hold
    data.push_back(0);
    data.push_back(0);
    Slot slot(0xDC, data);
    MessageInfoPacket p = DecodeMessageInfoPacket(slot.View());
    ASSERT_EQ(p.entries.size(), 2u);
    EXPECT_EQ(p.entries[1].text, "TWO");

    // The whole slot: entries of 255 + 255 bytes until the slot's end.
    std::vector<std::vector<uint8_t>> big(20, Entry(2, std::string(255, 'y'), std::vector<uint8_t>(255, 1)));
    Slot parts(0xDC, Packet(0, 20, big), 3);
    MessageInfoPacket many = DecodeMessageInfoPacket(parts.View());
    // An entry here takes 4 + 255 + 255 = 514 bytes, padded to 516. After 8 bytes of slot head and
    // 4 of packet head, 8180 bytes remain, which hold 15 whole entries.
    EXPECT_EQ(many.entries.size(), (RecordView::kSlotSize - 12) / 512);
}

TEST(StatusDataPacket, FieldsPastTheDataAreNotGiven) {
    // Sixteen flag words come first, and sixteen value words follow from byte 32, low byte first.
    // Kind 3 thus has its flag at byte 6 and its value at byte 38.
    std::vector<uint8_t> data(64, 0);
    data[2 * 3] = 1;
    data[32 + 2 * 3] = 6;
    data[2 * 15] = 1;
    data[32 + 2 * 15] = 0x34;
    data[32 + 2 * 15 + 1] = 0x12;
    Slot full(0xD1, data);
    StatusDataPacket p = DecodeStatusDataPacket(full.View());
    EXPECT_EQ(p.given[3], 1);
    EXPECT_EQ(p.values[3], 6);
    EXPECT_EQ(p.values[15], 0x1234);

    data.resize(40); // values of kinds 4 to 15 missing
    Slot cut(0xD1, data);
    StatusDataPacket q = DecodeStatusDataPacket(cut.View());
    EXPECT_EQ(q.given[3], 1);
    // The flag of kind 15, at byte 30, is still in the data and set, but without its value it is
    // reported as not given.
    EXPECT_EQ(q.given[15], 0);
    EXPECT_EQ(q.values[15], 0);
}

TEST(ErrorDialogRecord, TextsStopAtTheirFields) {
    std::vector<uint8_t> data(0x1F1 - 8, 0);
    // Offsets are those of the whole slot. The data vector starts at slot offset 8, hence the
    // subtraction.
    auto put = [&](size_t offset, const std::string& s) {
        std::memcpy(&data[offset - 8], s.data(), s.size());
    };
    // The message fills 0x008 to 0x107 and the code follows at once, so a read without the field's
    // limit would run on into E1234.
    put(0x008, std::string(256, 'm')); // fills the field without a terminator
    put(0x108, "E1234");
    put(0x118, "01234567"); // fills its 8 bytes
    put(0x120, "DETAIL");
    data[0x180 - 8 + 2] = 1;
    put(0x1E0, "RESET");
    data[0x1F0 - 8] = 1;
    Slot slot(0xD8, data);
    ErrorDialogRecord r = ReadErrorDialogRecord(slot.View());
    EXPECT_EQ(r.message.size(), 256u);
    EXPECT_EQ(r.code, "E1234");
    EXPECT_EQ(r.subCode, "01234567");
    EXPECT_EQ(r.detail, "DETAIL");
    EXPECT_EQ(r.marks[2], 1);
    EXPECT_EQ(r.caption, "RESET");
    EXPECT_EQ(ErrorDialogIconOfType(r.type), 137);
    EXPECT_EQ(ErrorDialogIconOfType(0), 504);
    EXPECT_EQ(ErrorDialogIconOfType(2), 504);

    Slot shortRecord(0xD8, {'A', 'B'});
    ErrorDialogRecord s = ReadErrorDialogRecord(shortRecord.View());
    EXPECT_EQ(s.message, "AB");
    EXPECT_EQ(s.code, "");
    EXPECT_EQ(s.type, 0);
}

TEST(ErrorDialogRecord, OnlyTheWordZeroEnds) {
    // The temporary Slot lives until the end of the full expression, so its bytes still exist
    // while the view is read.
    EXPECT_TRUE(ErrorDialogEndCloses(Slot(0xD9, {0, 0}).View()));
    EXPECT_FALSE(ErrorDialogEndCloses(Slot(0xD9, {1, 0}).View()));
}

} // namespace
