/*
 * Checks the encoder and decoder of file-transfer frames against fixed bytes and against each
 * other, with no server or socket involved. One test pins the byte layout with a known
 * acknowledgement, so that a mistake made alike in both directions can't hide in the round trip.
 * The others hand the decoder damaged datagrams and unknown letters, and look up error numbers.
 * The tests share no state, so their order doesn't matter.
 */
#include "VpxMain/transfer/portable/FileTransferFrame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(FileTransferFrame, AckOfSequence1234IsTheTenBytesOfTheExample) {
    uint8_t out[32];
    size_t n = EncodeFileTransferFrame(0x1234, "ACK", nullptr, 0, out, sizeof out);
    // Low bytes come first, and the length counts the letters plus the data. The checksum is the
    // 16-bit negative of the sum of what follows the start byte: 0x34 + 0x12 + 0x03 + 0x41 + 0x43
    // + 0x4B = 0x118, and 0x10000 - 0x118 = 0xFEE8, sent as E8 FE.
    const uint8_t expected[] = {0x02, 0x34, 0x12, 0x03, 0x00, 0x41, 0x43, 0x4B, 0xE8, 0xFE};
    ASSERT_EQ(sizeof expected, n);
    EXPECT_EQ(0, std::memcmp(out, expected, n));

    FileTransferFrame f;
    ASSERT_EQ(0, DecodeFileTransferFrame(expected, sizeof expected, f));
    EXPECT_EQ(FTC_ACK, f.command);
    EXPECT_EQ(0x1234, f.sequence);
    EXPECT_EQ(0, f.dataLength);
}

TEST(FileTransferFrame, RoundTripsEveryCommandAndTheLargestData) {
    std::vector<uint8_t> data(kMaxFrameData);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(0xFF - i);
    for (int c = 1; c <= FTC_LFP; ++c) {
        uint8_t out[kMaxDatagram];
        size_t n = EncodeFileTransferFrame(uint16_t(c * 1000), FileTransferLetters(c), data.data(),
                                           data.size(), out, sizeof out);
        ASSERT_EQ(data.size() + kFrameOverhead, n);
        FileTransferFrame f;
        ASSERT_EQ(0, DecodeFileTransferFrame(out, n, f)) << c;
        EXPECT_EQ(c, f.command);
        EXPECT_EQ(c * 1000, f.sequence);
        EXPECT_EQ(0, std::memcmp(f.data, data.data(), data.size()));
        // A zero follows the data even at the largest size, so the frame's buffer needs one byte
        // more than kMaxFrameData.
        EXPECT_EQ(0, f.data[f.dataLength]);
    }
}

TEST(FileTransferFrame, DecoderRejectsBrokenDatagrams) {
    uint8_t good[32];
    const uint8_t name[] = {'A', '.', 'J', 'B', 'I'};
    size_t n = EncodeFileTransferFrame(7, "FSZ", name, sizeof name, good, sizeof good);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int result;
    };
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b(good, good + n);
        b[at] = v;
        return b;
    };
    std::vector<uint8_t> prefixed = {0x00, 0x41, 0x7F};
    prefixed.insert(prefixed.end(), good, good + n);
    // With 600 bytes present, the datagram is long enough and only the limit on the length field
    // refuses it.
    std::vector<uint8_t> big(600, 0);
    big[0] = 0x02;
    big[3] = 0x1E; // L = 286
    big[4] = 0x01;
    const Case cases[] = {
        {"empty", {}, kFrameBadLength},
        {"no start byte", {0x01, 0x34, 0x12, 0x03, 0x00, 'A', 'C', 'K', 0, 0}, kFrameBadLength},
        {"shorter than its length", std::vector<uint8_t>(good, good + n - 1), kFrameBadLength},
        {"length below 3", with(3, 2), kFrameBadLength},
        {"length above 285", big, kFrameBadLength},
        {"checksum", with(n - 1, uint8_t(good[n - 1] ^ 1)), kFrameBadChecksum},
        {"data changed", with(9, 'X'), kFrameBadChecksum},
        {"bytes before the start byte are skipped", prefixed, 0},
    };
    for (const Case& c : cases) {
        FileTransferFrame f;
        // Preset to a real command, so that the check below proves a failed decode resets it.
        f.command = FTC_LST;
        EXPECT_EQ(c.result, DecodeFileTransferFrame(c.bytes.data(), c.bytes.size(), f)) << c.what;
        if (c.result) {
            EXPECT_EQ(FTC_NONE, f.command) << c.what;
        }
    }
}

TEST(FileTransferFrame, UnknownLettersAreCommandZero) {
    uint8_t out[16];
    size_t n = EncodeFileTransferFrame(1, "XYZ", nullptr, 0, out, sizeof out);
    FileTransferFrame f;
    ASSERT_EQ(0, DecodeFileTransferFrame(out, n, f));
    EXPECT_EQ(FTC_NONE, f.command);
    EXPECT_EQ(nullptr, FileTransferLetters(0));
    EXPECT_EQ(nullptr, FileTransferLetters(21));
    // Seven data bytes and 10 bytes of overhead need 17, one more than the 16 offered, so the
    // encoder answers 0.
    EXPECT_EQ(0u, EncodeFileTransferFrame(1, "FRD", out, 7, out, 16));
}

TEST(FileTransferFrame, ErrorTable) {
    const std::pair<int, int> rows[] = {{1, 33},  {2, 11},  {3, 11},  {4, 2},   {5, 2},   {6, 33},  {7, 0},
                                        {12, 33}, {13, 33}, {14, 0},  {15, 33}, {16, 2},  {17, 33}, {18, 2},
                                        {19, 4},  {20, 33}, {27, 33}, {28, 0},  {29, 33}, {31, 33}, {34, 33},
                                        {35, 34}, {36, 0},  {183, 0}, {0, 0}};
    // Keys 0, 7, 14, 28, 36 and 183 give 0, and several keys share a number, as 4, 5, 16 and 18
    // share 2.
    for (auto [key, err] : rows) EXPECT_EQ(err, FileTransferErrorNumber(key)) << key;
}

} // namespace
