// Codecs of the controller link: the length table, the walk over a packet payload, the packets, the
// rings, the mailbox and the reassembly of multi-part messages.
#include "VpxMain/link/portable/CExDataAssembler.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"
#include "VpxMain/link/portable/LinkPackets.h"
#include "VpxMain/link/portable/LinkRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A LinkMessage with L = 2 + data size.
Bytes Message(uint8_t code, Bytes data = {}, uint8_t sub = 0) {
    Bytes m = {static_cast<uint8_t>(data.size() + 2), static_cast<uint8_t>((data.size() + 2) >> 8), code,
               sub};
    m.insert(m.end(), data.begin(), data.end());
    return m;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes ControllerPacket(uint16_t seq, uint8_t mark, const Bytes& payload, int payloadLength = -1) {
    uint16_t p =
        payloadLength < 0 ? static_cast<uint16_t>(payload.size()) : static_cast<uint16_t>(payloadLength);
    Bytes d = {static_cast<uint8_t>(seq), static_cast<uint8_t>(seq >> 8), mark, 0,
               static_cast<uint8_t>(p),   static_cast<uint8_t>(p >> 8)};
    d.insert(d.end(), payload.begin(), payload.end());
    return d;
}

TEST(LinkMessage, LengthTable) {
    struct Case {
        uint8_t code;
        int expected;
    } cases[] = {
        {0x01, 6},
        {0x02, 6},
        {0x0A, 6},
        {0x0E, 6},
        {0x0F, 6},
        {0x03, 2},
        {0x04, 2},
        {0x06, 2},
        {0x07, 2},
        {0x08, 2},
        {0x09, 2},
        {0x0B, 2},
        {0x0C, 2},
        {0x31, 2},
        {0x10, 18},
        {0x50, 6},
        {0x51, 6},
        {0x58, 6},
        {0x5A, 6},
        {0x62, 6},
        {0x65, 6},
        {0x52, 26},
        {0x59, 130},
        {0x5D, 34},
        {0x5E, 18},
        {0x5F, 42},
        {0x61, 22},
        {0x80, 2},
        {0x81, 2},
        {0xA0, 2},
        {0xA5, 2},
        {0xAF, 2},
        {0xB0, 2},
        {0xB1, 2},
        {0xA1, 6},
        {0xA2, 6},
        {0xA3, 10},
        {0x53, kLinkLengthAny},
        {0x57, kLinkLengthAny},
        {0x5B, kLinkLengthAny},
        {0x5C, kLinkLengthAny},
        {0x60, kLinkLengthAny},
        {0x66, kLinkLengthAny},
        {0x6F, kLinkLengthAny},
        {0x72, kLinkLengthAny},
        {0x79, kLinkLengthAny},
        {0xA4, kLinkLengthAny},
        {0x70, kLinkLengthExempt},
        // Codes without a row are not commands.
        {0x00, kLinkLengthNone},
        {0x05, kLinkLengthNone},
        {0x0D, kLinkLengthNone},
        {0x63, kLinkLengthNone},
        {0x64, kLinkLengthNone},
        {0x71, kLinkLengthNone},
        {0x7A, kLinkLengthNone},
        {0xA6, kLinkLengthNone},
        {0xB2, kLinkLengthNone},
        {0xFF, kLinkLengthNone},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkExpectedLength(c.code), c.expected) << std::hex << int(c.code);
    EXPECT_TRUE(LinkLengthAccepted(0x02, 6));
    EXPECT_FALSE(LinkLengthAccepted(0x02, 7));
    EXPECT_TRUE(LinkLengthAccepted(0x70, 2));
    EXPECT_TRUE(LinkLengthAccepted(0x54, 900));
    EXPECT_FALSE(LinkLengthAccepted(0x63, 2));
}

TEST(LinkMessage, ScreenCodes) {
    std::vector<int> screen;
    for (int code = 0; code < 0x100; ++code)
        if (IsScreenCode(static_cast<uint16_t>(code))) screen.push_back(code);
    std::vector<int> expected;
    auto range = [&](int a, int b) {
        for (int c = a; c <= b; ++c) expected.push_back(c);
    };
    range(0x50, 0x62), range(0x66, 0x6F), range(0x72, 0x79), range(0xA0, 0xA9), range(0xB0, 0xB5);
    range(0xBF, 0xBF), range(0xC3, 0xCB), range(0xCD, 0xCF), range(0xD1, 0xD3), range(0xD8, 0xD9);
    range(0xDC, 0xDC), range(0xDE, 0xDF), range(0xE2, 0xE2), range(0xE5, 0xE8), range(0xEB, 0xED);
    range(0xEF, 0xEF), range(0xF1, 0xF2), range(0xF4, 0xFB);
    EXPECT_EQ(screen, expected);
    EXPECT_FALSE(IsScreenCode(0x150));
}

TEST(LinkMessage, PayloadMustSplitIntoWholeMessages) {
    struct Case {
        const char* what;
        Bytes payload;
        int count;
    } cases[] = {
        {"empty", {}, 0},
        {"one", Message(0x03), 1},
        {"three", Concat({Message(0x02, {1, 2, 3, 4}), Message(0x03), Message(0x54, Bytes(100, 7))}), 3},
        {"L below 2", {0x01, 0x00, 0x03}, -1},
        {"L zero", {0x00, 0x00}, -1},
        {"L past the end", {0x05, 0x00, 0x03, 0x00, 1, 2}, -1},
        {"stray byte after a message", Concat({Message(0x03), {0x07}}), -1},
        {"length field cut", Concat({Message(0x03), {0x02}}), -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CountLinkMessages(c.payload.data(), c.payload.size()), c.count) << c.what;
}

TEST(LinkPackets, ControllerPacketBounds) {
    const Bytes two = Concat({Message(0x02, {1, 2, 3, 4}), Message(0x03)});
    struct Case {
        const char* what;
        Bytes datagram;
        bool accepted;
    } cases[] = {
        {"well formed", ControllerPacket(7, 0x33, two), true},
        {"trailing bytes after P are ignored", Concat({ControllerPacket(7, 1, two), Bytes(40, 0xEE)}), true},
        {"empty payload", ControllerPacket(1, 1, {}), true},
        {"header only, cut", {1, 0, 2, 0, 0}, false},
        {"P longer than received", ControllerPacket(7, 1, two, static_cast<int>(two.size()) + 1), false},
        {"P above 1018", ControllerPacket(7, 1, Bytes(1018, 0), 1019), false},
        {"P splits badly", ControllerPacket(7, 1, {0x01, 0x00, 0x03}), false},
        {"message L below 2", ControllerPacket(7, 1, {0x00, 0x00}), false},
        {"over 1024 bytes", Bytes(1025, 0), false},
    };
    for (const auto& c : cases) {
        ControllerPacketHeader h;
        EXPECT_EQ(ParseControllerPacket(c.datagram.data(), c.datagram.size(), h), c.accepted) << c.what;
    }
    // The largest payload that fits the packet.
    Bytes big = Message(0x54, Bytes(1014, 1));
    ASSERT_EQ(big.size(), 1018u);
    Bytes datagram = ControllerPacket(0x1234, 0x5A, big);
    ControllerPacketHeader h;
    ASSERT_TRUE(ParseControllerPacket(datagram.data(), datagram.size(), h));
    EXPECT_EQ(h.sequence, 0x1234);
    EXPECT_EQ(h.mark, 0x5A);
    EXPECT_EQ(h.payload, 1018);
}

TEST(LinkPackets, KeyStatusPacketLayout) {
    const uint8_t keys[8] = {1, 2, 0x10, 4, 5, 6, 7, 8};
    const uint8_t switches[2] = {0x2C, 15};
    KeyStatusBytes s;
    s.areaLayout = 3;
    for (int i = 0; i < 5; ++i) s.areaFont[i] = static_cast<uint8_t>(0x80 | i);
    s.mainMenuSize = 2;
    s.pulldownSize = 1;
    s.mainMenuShown = 1;
    s.instListSize = 9;
    uint8_t p[32];
    BuildKeyStatusPacket(keys, switches, s, 5, p);
    const uint8_t expected[32] = {1, 2, 0x10, 4, 5,    6,  7, 8, 3, 0x80, 0x81, 0x82, 0x83, 0x84, 2, 1,
                                  1, 0, 1,    9, 0x2C, 15, 0, 0, 5, 0,    0,    0,    0,    0,    0, 0};
    EXPECT_EQ(Bytes(p, p + 32), Bytes(expected, expected + 32));
    const uint8_t noKey8006[8] = {0, 0, 0xEF, 0, 0, 0, 0, 0};
    BuildKeyStatusPacket(noKey8006, switches, s, 0, p);
    EXPECT_EQ(p[18], 0);
}

TEST(LinkPackets, LampPacketShortDatagramKeepsTheRest) {
    uint8_t packet[32] = {};
    const uint8_t first[32] = {0, 0x34, 0x12, 0x78, 0x56, 0x9A, 6, 1};
    MergeLampPacket(packet, first, 32);
    LampStatus s = DecodeLampPacket(packet);
    EXPECT_EQ(s.on, 0x1234);
    EXPECT_EQ(s.blink, 0x5678);
    EXPECT_EQ(s.lampWord, 0x56781234u);
    EXPECT_EQ(s.status, 0x9A);
    EXPECT_EQ(s.linkRequest, 6);
    EXPECT_EQ(s.wait, 1);
    const uint8_t shortOne[3] = {0, 0xFF, 0xFF};
    MergeLampPacket(packet, shortOne, 3);
    s = DecodeLampPacket(packet);
    EXPECT_EQ(s.on, 0xFFFF);
    EXPECT_EQ(s.blink, 0x5678);
    EXPECT_EQ(s.status, 0x9A);
    Bytes longOne(100, 0x11);
    MergeLampPacket(packet, longOne.data(), longOne.size());
    EXPECT_EQ(DecodeLampPacket(packet).wait, 0x11);
}

TEST(LinkPackets, PendantPacketAndEcho) {
    Bytes m = Message(0x03, {3, 0, 7, 0, 0, 0, 0, 0, 0, 0});
    uint8_t p[1024];
    std::fill(p, p + 1024, 0xCC);
    BuildPendantPacket(0xBEEF, 1, 0x42, m.data(), p);
    EXPECT_EQ(p[0], 0xEF);
    EXPECT_EQ(p[1], 0xBE);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[3], 0x42);
    EXPECT_EQ(Bytes(p + 4, p + 4 + m.size()), m);
    EXPECT_EQ(Bytes(p + 4 + m.size(), p + 1024), Bytes(1024 - 4 - m.size(), 0));
    EXPECT_TRUE(IsEchoOf(p, 1024, 0xBEEF));
    EXPECT_TRUE(IsEchoOf(p, 2, 0xBEEF));
    EXPECT_FALSE(IsEchoOf(p, 1, 0xBEEF));
    EXPECT_FALSE(IsEchoOf(p, 1024, 0xBEEE));
}

TEST(LinkRing, WrapsAndKeepsWholeMessages) {
    LinkRing ring;
    uint8_t out[LinkRing::kSize];
    // Fill and drain repeatedly with odd sizes so that messages wrap at every offset.
    for (int round = 0; round < 50; ++round) {
        Bytes a = Message(0x54, Bytes(100 + round, static_cast<uint8_t>(round)));
        Bytes b = Message(0x03);
        ASSERT_TRUE(ring.PutMessage(a.data()));
        ASSERT_TRUE(ring.PutMessage(b.data()));
        ASSERT_EQ(ring.TakeMessage(out, sizeof out), a.size());
        EXPECT_EQ(Bytes(out, out + a.size()), a);
        ASSERT_EQ(ring.TakeMessage(out, sizeof out), b.size());
        EXPECT_EQ(Bytes(out, out + b.size()), b);
        EXPECT_TRUE(ring.Empty());
    }
    EXPECT_EQ(ring.TakeMessage(out, sizeof out), 0u);
}

TEST(LinkRing, FullRingDropsOnlyTheNewMessage) {
    LinkRing ring;
    Bytes big = Message(0x54, Bytes(600, 1));
    Bytes next = Message(0x54, Bytes(600, 2));
    Bytes small = Message(0x03);
    ASSERT_TRUE(ring.PutMessage(big.data()));
    EXPECT_FALSE(ring.PutMessage(next.data()));
    EXPECT_EQ(ring.freeCount, LinkRing::kSize - big.size());
    ASSERT_TRUE(ring.PutMessage(small.data()));
    uint8_t out[LinkRing::kSize];
    ASSERT_EQ(ring.TakeMessage(out, sizeof out), big.size());
    EXPECT_EQ(Bytes(out, out + big.size()), big);
    ASSERT_EQ(ring.TakeMessage(out, sizeof out), small.size());
}

TEST(LinkRing, BrokenLengthNeverCorruptsTheFreeCount) {
    LinkRing ring;
    const uint8_t broken[] = {0xFF, 0x03, 0x54, 0x00, 1, 2};
    ASSERT_TRUE(ring.Put(broken, sizeof broken));
    uint8_t out[LinkRing::kSize];
    EXPECT_EQ(ring.TakeMessage(out, sizeof out), sizeof broken);
    EXPECT_TRUE(ring.Empty());
    EXPECT_EQ(ring.freeCount, LinkRing::kSize);
}

TEST(LinkMailbox, LowestFreeSlotBusyMarksAndFree) {
    auto mailbox = std::make_unique<CLinkMailbox>(); // 512 KiB: not on the stack
    uint8_t record[kMailboxRecordSize] = {};
    const uint8_t data[] = {9, 8, 7};
    MakeLinkRecord(record, 5, 0xB4, data);
    EXPECT_EQ(ReadU16(record), 5);
    EXPECT_EQ(ReadU16(record + 2), 0xB4);
    EXPECT_EQ(ReadU16(record + 4), 1);
    EXPECT_EQ(ReadU16(record + 6), 1);
    EXPECT_EQ(Bytes(record + 8, record + 11), Bytes(data, data + 3));
    for (int i = 0; i < kMailboxSlots; ++i) ASSERT_EQ(mailbox->Store(record), i);
    EXPECT_EQ(mailbox->Store(record), -1);
    mailbox->Free(17);
    EXPECT_EQ(mailbox->Get(17), nullptr);
    EXPECT_EQ(mailbox->Store(record), 17);
    ASSERT_NE(mailbox->Get(17), nullptr);
    EXPECT_EQ(mailbox->Get(17)[8], 9);
    EXPECT_EQ(mailbox->Get(-1), nullptr);
    EXPECT_EQ(mailbox->Get(64), nullptr);
    mailbox->Free(64); // out of range: nothing
    EXPECT_EQ(mailbox->CountBusy(), 64);
    mailbox->Clear();
    EXPECT_EQ(mailbox->CountBusy(), 0);
}

// An ExDataPart: inner length, inner code, part, count, data.
Bytes Part(uint16_t code, uint16_t part, uint16_t count, const Bytes& data, int innerLength = -1) {
    uint16_t inner =
        innerLength < 0 ? static_cast<uint16_t>(6 + data.size()) : static_cast<uint16_t>(innerLength);
    Bytes p = {static_cast<uint8_t>(inner), static_cast<uint8_t>(inner >> 8),
               static_cast<uint8_t>(code),  static_cast<uint8_t>(code >> 8),
               static_cast<uint8_t>(part),  static_cast<uint8_t>(part >> 8),
               static_cast<uint8_t>(count), static_cast<uint8_t>(count >> 8)};
    p.insert(p.end(), data.begin(), data.end());
    return p;
}

struct ExDataFixture : ::testing::Test {
    CExDataAssembler assembler;
    Bytes record = Bytes(kMailboxRecordSize, 0xCC);
    int Add(const Bytes& part) { return assembler.Add(part.data(), part.size(), record.data()); }
};

TEST_F(ExDataFixture, ThreePartsMakeOneRecordWithTheFirstHeader) {
    EXPECT_EQ(Add(Part(0xD1, 1, 3, {1, 2, 3})), CExDataAssembler::kPending);
    EXPECT_EQ(Add(Part(0xD1, 2, 3, {4, 5})), CExDataAssembler::kPending);
    EXPECT_EQ(assembler.BusySlots(), 1);
    ASSERT_EQ(Add(Part(0xD1, 3, 3, {6})), CExDataAssembler::kComplete);
    EXPECT_EQ(assembler.BusySlots(), 0);
    Bytes head = Part(0xD1, 1, 3, {1, 2, 3, 4, 5, 6}, 9); // the first part's inner length stays
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 14), head);
    EXPECT_EQ(Bytes(record.begin() + 14, record.end()), Bytes(kMailboxRecordSize - 14, 0));
}

TEST_F(ExDataFixture, SinglePartIsCopiedWhole) {
    ASSERT_EQ(Add(Part(0xDC, 1, 1, {7, 7})), CExDataAssembler::kComplete);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 10), Part(0xDC, 1, 1, {7, 7}));
    EXPECT_EQ(record[10], 0);
}

TEST_F(ExDataFixture, MalformedPartsAreDropped) {
    EXPECT_EQ(Add({1, 2, 3}), CExDataAssembler::kDropped);                   // no header
    EXPECT_EQ(Add(Part(0xD1, 1, 1, {1}, 5)), CExDataAssembler::kDropped);    // inner below 6
    EXPECT_EQ(Add(Part(0xD1, 1, 1, {1, 2}, 9)), CExDataAssembler::kDropped); // inner past the message
    EXPECT_EQ(Add(Part(0xD1, 0, 1, {1})), CExDataAssembler::kDropped);       // part 0
    EXPECT_EQ(Add(Part(0xD1, 1, 0, {1})), CExDataAssembler::kDropped);       // count 0
    EXPECT_EQ(Add(Part(0xD1, 2, 3, {1})), CExDataAssembler::kDropped);       // no slot for it
    EXPECT_EQ(assembler.BusySlots(), 0);
    // A broken later part ends its message: the slot is freed.
    EXPECT_EQ(Add(Part(0xD2, 1, 3, {1})), CExDataAssembler::kPending);
    EXPECT_EQ(Add(Part(0xD2, 2, 3, {1, 2}, 40)), CExDataAssembler::kDropped);
    EXPECT_EQ(assembler.BusySlots(), 0);
    EXPECT_EQ(Add(Part(0xD2, 3, 3, {1})), CExDataAssembler::kDropped);
}

TEST_F(ExDataFixture, CollectedDataNeverOverflowsTheRecord) {
    Bytes chunk(1000, 0x5A);
    ASSERT_EQ(Add(Part(0xE7, 1, 10, chunk)), CExDataAssembler::kPending);
    for (int k = 2; k <= 8; ++k)
        ASSERT_EQ(Add(Part(0xE7, static_cast<uint16_t>(k), 10, chunk)), CExDataAssembler::kPending);
    // 8000 collected: 1000 more would pass 8184.
    EXPECT_EQ(Add(Part(0xE7, 9, 10, chunk)), CExDataAssembler::kDropped);
    EXPECT_EQ(assembler.BusySlots(), 0);
    // Exactly 8184 fits.
    ASSERT_EQ(Add(Part(0xE7, 1, 9, chunk)), CExDataAssembler::kPending);
    for (int k = 2; k <= 8; ++k)
        ASSERT_EQ(Add(Part(0xE7, static_cast<uint16_t>(k), 9, chunk)), CExDataAssembler::kPending);
    ASSERT_EQ(Add(Part(0xE7, 9, 9, Bytes(184, 0x77))), CExDataAssembler::kComplete);
    EXPECT_EQ(record[kMailboxRecordSize - 1], 0x77);
}

TEST_F(ExDataFixture, EightSlotsAndRestartOfAnUnfinishedMessage) {
    for (uint16_t code = 0xC3; code < 0xC3 + 8; ++code)
        ASSERT_EQ(Add(Part(code, 1, 2, {1})), CExDataAssembler::kPending);
    EXPECT_EQ(Add(Part(0xF1, 1, 2, {1})), CExDataAssembler::kDropped);
    // A new first part of a code whose last part never came takes its slot again.
    ASSERT_EQ(Add(Part(0xC3, 1, 2, {9, 9})), CExDataAssembler::kPending);
    EXPECT_EQ(assembler.BusySlots(), 8);
    ASSERT_EQ(Add(Part(0xC3, 2, 2, {8})), CExDataAssembler::kComplete);
    EXPECT_EQ(Bytes(record.begin() + 8, record.begin() + 12), Bytes({9, 9, 8, 0}));
    EXPECT_EQ(assembler.BusySlots(), 7);
    EXPECT_EQ(Add(Part(0xF1, 1, 2, {1})), CExDataAssembler::kPending);
}

} // namespace
