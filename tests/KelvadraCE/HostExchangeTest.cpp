// The host's requests as the editor takes them, and the shared block's header handshake.
#include <gtest/gtest.h>

#include <vector>

#include "KelvadraCE/portable/HostRequests.h"
#include "KelvadraCE/portable/LadderMapHandshake.h"

namespace {

using namespace host_requests;

// Feeds byte arrays and local headers to the request decoder and the handshake functions, without
// a window or a real shared block. Accepts judges a length by its code, Decode turns bytes into a
// request, and helpers such as UserLevel then interpret its raw word. On the header, TakeReply
// empties what an answer filled, and BeginSave fills a free one.
TEST(HostRequests, EachCodeHasItsLength) {
    struct Case {
        uint32_t code;
        std::vector<std::size_t> accepted, refused;
    };
    // An empty accepted list means the code is no request at all, whatever its length, as for 99.
    // Length 0 passes here just for TELA_CLOSE and TELA_MONITOR_DATA.
    const Case cases[] = {
        {TELA_ACTIVE, {4}, {0, 1, 3, 5, 16}},
        {TELA_SHARED_MEMORY, {4}, {0, 8}},
        {TELA_LOCALE, {4}, {1, 2}},
        {TELA_USER_LEVEL, {4}, {1, 8}},
        {TELA_SAVE_RESULT, {4}, {1, 0}},
        {TELA_COLOR_STATE, {4}, {2}},
        {TELA_MESSAGE_FLAG, {4}, {0}},
        {TELA_LAYOUT, {16}, {4, 15, 17}},
        {TELA_RELAY_NAME, {16}, {0, 8, 18}},
        {TELA_CLOSE, {0}, {1, 4}},
        {TELA_MONITOR_DATA, {0, 150, 152}, {153, 1000}},
        {TELA_LOAD_MIDCODE, {}, {0, 4}},
        {TELA_WINDOW, {}, {0, 4}},
        {99, {}, {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        for (std::size_t n : c.accepted) EXPECT_TRUE(Accepts(c.code, n)) << n;
        for (std::size_t n : c.refused) EXPECT_FALSE(Accepts(c.code, n)) << n;
    }
}

TEST(HostRequests, ValuesCountByTheirFirstByteButTheLevelAndTheSaveResult) {
    // The bytes are little-endian: levelHigh is 0x0000FFFF, zeroLow is 256 and oneHigh is 257.
    const uint8_t minusOne[] = {0xFF, 0xFF, 0xFF, 0xFF}, levelHigh[] = {0xFF, 0xFF, 0x00, 0x00},
                  three[] = {3, 0, 0, 0}, zeroLow[] = {0, 1, 0, 0}, oneHigh[] = {1, 1, 0, 0};
    EXPECT_EQ(UserLevel(Decode(TELA_USER_LEVEL, three, 4)->word), 3);
    // The low 16 bits are read as a signed number, so 0xFFFF gives -1.
    EXPECT_EQ(UserLevel(Decode(TELA_USER_LEVEL, levelHigh, 4)->word), -1); // not 255
    EXPECT_FALSE(SaveSucceeded(Decode(TELA_SAVE_RESULT, minusOne, 4)->word));
    EXPECT_FALSE(SaveSucceeded(Decode(TELA_SAVE_RESULT, zeroLow, 4)->word)); // first byte 0 is not enough
    // The temporary vector lives until the end of the full expression, so its four zero bytes are
    // still there when Decode reads them.
    EXPECT_TRUE(SaveSucceeded(Decode(TELA_SAVE_RESULT, std::vector<uint8_t>(4).data(), 4)->word));
    EXPECT_FALSE(MessageFlag(Decode(TELA_MESSAGE_FLAG, zeroLow, 4)->word));
    EXPECT_TRUE(MessageFlag(Decode(TELA_MESSAGE_FLAG, oneHigh, 4)->word));
    EXPECT_EQ(LanguageNumber(Decode(TELA_LOCALE, oneHigh, 4)->word), 1);
    EXPECT_EQ(LanguageNumber(Decode(TELA_LOCALE, minusOne, 4)->word), 255); // outside the table: row 1's face
    EXPECT_FALSE(Decode(TELA_USER_LEVEL, three, 3));
}

TEST(HostRequests, MonitorRecordsAreZeroFilled) {
    std::vector<uint8_t> data(150, 0xAB);
    const auto r = Decode(TELA_MONITOR_DATA, data.data(), data.size());
    ASSERT_TRUE(r);
    ASSERT_EQ(r->monitor.size(), 152u);
    EXPECT_EQ(r->monitor[149], 0xAB);
    EXPECT_EQ(r->monitor[150], 0);
    EXPECT_EQ(r->monitor[151], 0);
    // No data at all still gives a full record of 152 zeros, not a refusal.
    EXPECT_EQ(Decode(TELA_MONITOR_DATA, nullptr, 0)->monitor, std::vector<uint8_t>(152));
}

TEST(HostRequests, RelayNamesTravelAsEightCharactersAtMost) {
    const auto eight = RelayNameRecord(u"ABCDEFGHIJ");
    // Two bytes per character: H is the eighth, so it fills bytes 14 and 15. No room is left for a
    // terminator, and decoding has to stop after eight characters.
    EXPECT_EQ(eight[14], 'H');
    EXPECT_EQ(eight[15], 0);
    EXPECT_EQ(Decode(TELA_RELAY_NAME, eight.data(), 16)->relayName, u"ABCDEFGH");
    const auto shortName = RelayNameRecord(u"X1");
    EXPECT_EQ(Decode(TELA_RELAY_NAME, shortName.data(), 16)->relayName, u"X1");
    // Kana have a nonzero high byte, which shows that both bytes of a character survive the trip.
    const auto kana = RelayNameRecord(u"ラダ");
    EXPECT_EQ(Decode(TELA_RELAY_NAME, kana.data(), 16)->relayName, u"ラダ");
}

TEST(LadderMap, LoadAnswerIsTakenOnce) {
    LadderMapHeader h{1, 0, 240640, TELA_LOAD_MIDCODE};
    const auto reply = ladder_map::TakeReply(h);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->size, 240640u);
    EXPECT_EQ(reply->code, TELA_LOAD_MIDCODE);
    EXPECT_TRUE(ladder_map::IsFree(h));
    EXPECT_EQ(h.size, 0u);
    // The first call cleared the header, so the same answer cannot be taken twice.
    EXPECT_FALSE(ladder_map::TakeReply(h));
}

TEST(LadderMap, SaveRequestNeedsAFreeHeaderAndAWritingLevel) {
    LadderMapHeader h{};
    EXPECT_EQ(ladder_map::BeginSave(h, TELA_SAVE_STORE, 3), ladder_map::SaveStart::Requested);
    EXPECT_EQ(h.busy0, 1u);
    EXPECT_EQ(h.busy1, 0u);
    EXPECT_EQ(h.size, 240640u);
    EXPECT_EQ(h.code, 23u);
    // The first request still occupies the header, so even an allowed level gets Busy.
    EXPECT_EQ(ladder_map::BeginSave(h, TELA_SAVE_STORE, 3), ladder_map::SaveStart::Busy);

    // Level 8 is refused although it is above the accepted 3, so a plain minimum would not do. A
    // refusal must leave the header free.
    for (int16_t level : {1, 0, 8}) {
        LadderMapHeader free{};
        EXPECT_EQ(ladder_map::BeginSave(free, TELA_SAVE_STORE, level), ladder_map::SaveStart::Refused);
        EXPECT_TRUE(ladder_map::IsFree(free));
    }
}

} // namespace
