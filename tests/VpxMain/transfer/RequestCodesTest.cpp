/*
 * Runs the request functions of RequestCodes against a fake controller and checks both the bytes
 * they send and what they make of the replies. The ladder tests install a LadderController, which
 * serves or collects an image chunk by chunk and logs the sub-codes, so a transfer is judged by
 * its result and by its order: start (1), chunks (2), close (3). The other tests answer by request
 * code, or leave the controller silent to see the failure results.
 */
#include "FakeRequestController.h"

#include "VpxMain/transfer/portable/RequestCodes.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

uint32_t Get32(const std::vector<uint8_t>& p, size_t at) {
    // The top byte is widened first: a uint8_t promotes to int, where 0x80 << 24 would not fit.
    return p[at] | (p[at + 1] << 8) | (p[at + 2] << 16) | (uint32_t(p[at + 3]) << 24);
}
// The inverse of Get32 for a list of words: {1, 239} becomes 01 00 00 00 EF 00 00 00.
std::vector<uint8_t> Le32(std::initializer_list<uint32_t> values) {
    std::vector<uint8_t> out;
    for (uint32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

// The controller's side of the ladder image, in chunks of `chunkBytes`.
struct LadderController {
    std::vector<uint8_t> image; // what the controller holds (read) or received (write)
    size_t chunkBytes = 1007;   // a read chunk's reply: status, number and data in 1012 bytes
    // 1 lets a read go on to its chunks; the failure cases use 0 and 3 as refusals.
    uint32_t startStatus = 1;
    std::function<void(std::vector<uint8_t>&, uint8_t k)> tamper; // changes a read chunk's reply
    // Logged for reads and writes alike, so a test that does both clears it in between.
    std::vector<uint16_t> subCodes;
    std::vector<size_t> writeChunkSizes;

    void operator()(FakeRequestController& c, const Datagram& d) {
        subCodes.push_back(d.header.subCode);
        if (d.header.code == REQ_LADDER_READ) {
            // Rounds up so that a short last chunk counts: (240640 + 1006) / 1007 = 239.
            uint32_t chunks = uint32_t((image.size() + chunkBytes - 1) / chunkBytes);
            if (d.header.subCode == 1) c.Reply(d, Le32({startStatus, chunks, uint32_t(image.size())}));
            if (d.header.subCode == 3) c.Reply(d, Le32({0, 0, 0}));
            if (d.header.subCode == 2) {
                uint8_t k = d.payload.at(0);
                // Chunks count from 1. Chunk 239 starts at 238 * 1007 = 239666 and holds the last
                // 974 bytes, hence the min below.
                size_t at = (k - 1) * chunkBytes;
                std::vector<uint8_t> p = StatusPayload(0, {k});
                p.insert(p.end(), image.begin() + at,
                         image.begin() + std::min(image.size(), at + chunkBytes));
                if (tamper) tamper(p, k);
                c.Reply(d, p);
            }
        } else if (d.header.code == REQ_LADDER_WRITE) {
            if (d.header.subCode == 2) {
                // The size is stored before the check, so the list's length is the number this
                // chunk must carry; a skipped or repeated chunk fails it.
                writeChunkSizes.push_back(d.payload.size() - 1);
                EXPECT_EQ(uint8_t(writeChunkSizes.size()), d.payload[0]);
                image.insert(image.end(), d.payload.begin() + 1, d.payload.end());
            } else {
                // Start and close of a write both carry the chunk count and the byte count.
                EXPECT_EQ(239u, Get32(d.payload, 0));
                EXPECT_EQ(240640u, Get32(d.payload, 4));
            }
            c.Reply(d, StatusPayload(0));
        }
    }
};

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> v(n);
    // i * 7 alone would repeat every 256 bytes; with i / 251 added, data moved by 256 bytes still
    // compares as wrong.
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t(i * 7 + i / 251);
    return v;
}

TEST(LadderImage, WriteSends239ChunksAndReadBringsThemBack) {
    AttachedController attached;
    LadderController ladder;
    // Passed by reference: a copy inside onRequest would collect chunks the test never sees.
    attached.controller.onRequest = std::ref(ladder);
    std::vector<uint8_t> image = Pattern(kLadderImageBytes);

    ASSERT_EQ(0, SendBulkBlock(image.data()));
    // 238 * 1011 + 22 = 240640: a write datagram holds the chunk number and up to 1011 bytes of
    // image.
    ASSERT_EQ(239u, ladder.writeChunkSizes.size());
    EXPECT_EQ(1011u, ladder.writeChunkSizes.front());
    EXPECT_EQ(22u, ladder.writeChunkSizes.back());
    EXPECT_EQ(image, ladder.image);
    EXPECT_EQ(1, ladder.subCodes.front());
    EXPECT_EQ(3, ladder.subCodes.back());
    // Image requests go on their own socket, never acknowledged by either side.
    EXPECT_TRUE(attached.controller.requests.empty());
    EXPECT_TRUE(attached.controller.acks.empty());

    ladder.subCodes.clear();
    std::vector<uint8_t> back(kLadderImageBytes);
    uint32_t bytes = 0;
    ASSERT_EQ(0, ReceiveBulkBlock(back.data(), &bytes));
    EXPECT_EQ(kLadderImageBytes, bytes);
    EXPECT_EQ(image, back);
    // One start, 239 chunks of up to 1007 bytes and one close.
    EXPECT_EQ(241u, ladder.subCodes.size());
}

TEST(LadderImage, ReadFailsOnBrokenChunks) {
    struct Case {
        const char* name;
        uint32_t startStatus;
        std::function<void(std::vector<uint8_t>&, uint8_t)> tamper;
        int result;
        bool closed; // sub-code 3 was sent
    };
    const Case cases[] = {
        {"a start status of 0 reads nothing, still closes and fails", 0, nullptr, -1, true},
        {"a start status of 3 reads nothing, still closes and fails", 3, nullptr, -1, true},
        {"a reply shorter than status and chunk number", 1,
         [](std::vector<uint8_t>& p, uint8_t k) {
             // Cuts right behind the four status bytes, so there is no chunk number left to
             // compare.
             if (k == 3) p.resize(4);
         },
         -1, true},
        {"a chunk with another number", 1,
         [](std::vector<uint8_t>& p, uint8_t k) {
             if (k == 5) p[4] = 6;
         },
         -1, true},
        {"a chunk with a status", 1,
         [](std::vector<uint8_t>& p, uint8_t k) {
             // A chunk's own status becomes the result, and unlike the -1 cases the read ends
             // without sub-code 3.
             if (k == 2) p[0] = 4;
         },
         4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttachedController attached;
        LadderController ladder;
        ladder.image = Pattern(kLadderImageBytes);
        ladder.startStatus = c.startStatus;
        ladder.tamper = c.tamper;
        attached.controller.onRequest = std::ref(ladder);
        std::vector<uint8_t> back(kLadderImageBytes);
        EXPECT_EQ(c.result, ReceiveBulkBlock(back.data()));
        EXPECT_EQ(c.closed, ladder.subCodes.back() == 3);
    }
}

// One image is a byte too large for the caller's buffer, though its chunk count is still 239. The
// other has the right size, but its chunk replies take 4 + 1 + 1011 = 1016 bytes instead of 1012.
TEST(LadderImage, ReadRefusesImagesThatDoNotFit) {
    for (auto [size, chunk] :
         {std::pair<size_t, size_t>{kLadderImageBytes + 1, 1007}, {kLadderImageBytes, 1011}}) {
        SCOPED_TRACE(chunk);
        AttachedController attached;
        LadderController ladder;
        ladder.image = Pattern(size);
        ladder.chunkBytes = chunk; // 1011: each reply is longer than a datagram's reply buffer
        attached.controller.onRequest = std::ref(ladder);
        std::vector<uint8_t> back(kLadderImageBytes);
        EXPECT_EQ(-1, ReceiveBulkBlock(back.data()));
    }
}

TEST(RequestCodes, RepliesAreReadByTheirLayouts) {
    AttachedController attached;
    std::vector<Datagram> seen;
    attached.controller.onRequest = [&seen](FakeRequestController& c, const Datagram& d) {
        seen.push_back(d);
        switch (d.header.code) {
        case REQ_USER_LEVEL:
            c.Answer(d, StatusPayload(0, {3, 0, 0, 0}));
            break;
        case REQ_MENU_SELECT:
            c.Answer(d, Le32({0, 0x12345}));
            break;
        case REQ_PARAM_READ_141: {
            uint32_t first = Get32(d.payload, 0), n = Get32(d.payload, 4);
            std::vector<uint8_t> p = StatusPayload(0);
            for (uint32_t i = 0; i < n; ++i) {
                // The values tell which parameter was asked for and at which place it came: 1058
                // with three values gives 10580, 10581, 10582.
                auto v = Le32({first * 10 + i});
                p.insert(p.end(), v.begin(), v.end());
            }
            c.Answer(d, p);
            break;
        }
        case REQ_PARAM_READ_139:
            // A failing status along with a value: the caller must get the 2 while its buffer
            // keeps the 77.
            c.Answer(d, StatusPayload(2, {9, 0, 0, 0}));
            break;
        case REQ_LADDER_STORE:
            c.Answer(d, StatusPayload(0, {0x34, 0x12, 0, 0}));
            break;
        case REQ_REGWORD_ADD:
            c.Answer(d, StatusPayload(6));
            break;
        default:
            c.Answer(d, StatusPayload(0));
            break;
        }
    };

    uint16_t level = 99;
    EXPECT_EQ(0, RequestUserLevel(&level));
    EXPECT_EQ(3, level);
    EXPECT_EQ(0x12345u, RequestMenuSelect(1, 2, 3));
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 2, 0, 3, 0, 0, 0}), seen.back().payload);

    uint32_t values[3] = {};
    EXPECT_EQ(0, ReadParams141(1058, 3, values));
    EXPECT_EQ(10580u, values[0]);
    EXPECT_EQ(10582u, values[2]);
    uint32_t untouched[1] = {77};
    EXPECT_EQ(2, ReadParams139(755, 1, untouched));
    EXPECT_EQ(77u, untouched[0]);
    EXPECT_EQ(-1, ReadParams142(0, 300, values));

    EXPECT_EQ(0x1234, RequestLadderStore());
    EXPECT_EQ(6, RequestRegWordAdd(1, 2, 3));

    // Payload layouts of a few requests without a reply.
    const uint8_t text[3] = {'A', 'B', 'C'};
    EXPECT_EQ(0, RequestInputText(7, text, sizeof text, 1));
    // A reference into seen: the next request may reallocate the vector, so input must not be used
    // after the checks that follow here.
    const Datagram& input = seen.back();
    ASSERT_EQ(140u, input.payload.size());
    // The text starts at offset 4; offset 7, behind its three characters, must be zero, and the
    // last argument lands at 136.
    EXPECT_EQ('A', input.payload[4]);
    EXPECT_EQ(0, input.payload[7]);
    EXPECT_EQ(1, input.payload[136]);
    EXPECT_EQ(0, input.header.replyWanted);
    EXPECT_EQ(0, RequestTouchCell(1, 2, 0x304, 0x506, 1));
    // The first two arguments take one byte each, the others two, low byte first: 0x304 becomes 4,
    // 3.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 4, 3, 6, 5, 1, 0}), seen.back().payload);
    EXPECT_EQ(0, RequestExtAppDown());
    EXPECT_EQ(2, seen.back().header.subCode);
    EXPECT_EQ(0, RequestCode20(true));
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 1, 0}), seen.back().payload);
}

TEST(RequestCodes, FailuresGiveTheDocumentedDefaults) {
    AttachedController attached; // silent controller
    uint16_t level = 5;
    EXPECT_EQ(-1, RequestUserLevel(&level));
    // On failure the output is overwritten with 0, not left at 5.
    EXPECT_EQ(0, level);
    EXPECT_EQ(0u, RequestMenuSelect(1, 2, 3));
    uint32_t count = 0;
    EXPECT_EQ(-2, RequestRemoteUserCount(&count));
}

} // namespace
