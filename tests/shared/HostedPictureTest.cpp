// The block of a docked program's picture: what the host reads of it, whatever the other process wrote, and
// the record that hands the block over.
#include "shared/HostedPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Gives a finished picture as the other process would leave it. Each pixel byte holds the low byte
// of its own offset in the block, so a row copied from the wrong place does not compare equal.
std::vector<uint8_t> Block(uint32_t width, uint32_t height, size_t extra = 0) {
    std::vector<uint8_t> block(HostedPictureBytes(width, height) + extra);
    BeginHostedPicture(block.data(), width, height);
    // The pixels are filled between the begin and the end, the order a writer must keep: until the
    // end, a reader takes the block as being written.
    for (size_t i = sizeof(HostedPictureHeader); i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
    EndHostedPicture(block.data());
    return block;
}

// Puts a raw word into the header, past the functions that would write only sensible ones. The
// copy by bytes makes no demand on the offset's alignment.
void SetWord(std::vector<uint8_t>& block, size_t offset, uint32_t value) {
    std::memcpy(block.data() + offset, &value, sizeof value);
}

TEST(HostedPicture, AWholePictureIsReadWithItsSizeAndPixels) {
    const auto block = Block(3, 2);
    const auto picture = ReadHostedPicture(block.data(), block.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 3u);
    EXPECT_EQ(picture->height, 2u);
    // The pixels are not copied out: the pointer leads into the block itself, so it is good only
    // as long as the block is.
    EXPECT_EQ(picture->pixels, block.data() + sizeof(HostedPictureHeader));
    // A reader asks this after it has used the pixels; the sequence it read at the start must
    // still be there.
    EXPECT_TRUE(HostedPictureUnchanged(block.data(), block.size(), picture->sequence));
}

TEST(HostedPicture, ABlockThatDoesNotHoldAWholePictureGivesNone) {
    // Each row spoils one thing in a good 3 by 2 block. The first cut leaves 4 bytes, too few for
    // a header; the second takes a single byte, so the last pixel is not whole. A sequence of 3 is
    // odd, which marks a picture whose end has not come.
    const struct {
        const char* what;
        size_t offset; // of the header word changed, or SIZE_MAX for none
        uint32_t value;
        size_t cut; // bytes taken off the block's end
    } cases[] = {
        {"a block shorter than its header", SIZE_MAX, 0, HostedPictureBytes(3, 2) - 4},
        {"pixels beyond the block's end", SIZE_MAX, 0, 1},
        {"a wrong magic", offsetof(HostedPictureHeader, magic), 0x12345678, 0},
        {"a picture being written", offsetof(HostedPictureHeader, sequence), 3, 0},
        {"no width", offsetof(HostedPictureHeader, width), 0, 0},
        {"no height", offsetof(HostedPictureHeader, height), 0, 0},
        {"a width past the limit", offsetof(HostedPictureHeader, width), kHostedPictureMaxSide + 1, 0},
        {"a size whose pixels would overflow", offsetof(HostedPictureHeader, height), 0xFFFFFFFF, 0},
    };
    for (const auto& c : cases) {
        auto block = Block(3, 2);
        if (c.offset != SIZE_MAX) SetWord(block, c.offset, c.value);
        // Only the length told to the reader shrinks; the memory behind it stays whole.
        EXPECT_FALSE(ReadHostedPicture(block.data(), block.size() - c.cut)) << c.what;
    }
    EXPECT_FALSE(ReadHostedPicture(nullptr, 100));
}

TEST(HostedPicture, APictureBegunWhileTheReaderCopiedIsSeen) {
    auto block = Block(3, 2);
    const auto first = ReadHostedPicture(block.data(), block.size());
    ASSERT_TRUE(first);
    // The new picture is 2 by 2 and so fits the block made for 3 by 2. From this call on the first
    // sequence no longer matches, and it must not match again after the end, or a reader that was
    // slow to copy would take mixed pixels for a whole picture.
    BeginHostedPicture(block.data(), 2, 2);
    EXPECT_FALSE(HostedPictureUnchanged(block.data(), block.size(), first->sequence));
    EXPECT_FALSE(ReadHostedPicture(block.data(), block.size())) << "read while written";
    EndHostedPicture(block.data());
    const auto second = ReadHostedPicture(block.data(), block.size());
    ASSERT_TRUE(second);
    EXPECT_NE(second->sequence, first->sequence);
    EXPECT_EQ(second->width, 2u);
    EXPECT_FALSE(HostedPictureUnchanged(block.data(), block.size(), first->sequence));
}

TEST(HostedPicture, APictureIsCopiedOnlyWhenItFitsTheWindowAndTheRows) {
    const auto block = Block(3, 2);
    // The picture has 2 rows of 12 bytes, 4 to a pixel. The window's limits and the room in the
    // target are refused separately. Rows of 8 bytes times 3 give 24, as many as the picture needs
    // in all, yet the copy is refused because one row of 12 does not fit in 8.
    const struct {
        const char* what;
        uint32_t maxWidth, maxHeight;
        size_t stride, rows; // of the picture copied into
        bool copied;
    } cases[] = {
        {"as large as the window", 3, 2, 12, 2, true},
        {"in a wider picture with longer rows", 5, 4, 24, 4, true},
        {"wider than the window", 2, 2, 12, 2, false},
        {"taller than the window", 3, 1, 12, 2, false},
        {"rows shorter than the picture's", 3, 2, 8, 3, false},
        {"fewer rows than the picture's", 3, 2, 12, 1, false},
    };
    for (const auto& c : cases) {
        // The filler shows which bytes a copy has touched.
        std::vector<uint8_t> out(c.stride * c.rows, 0xEE);
        const HostedPictureCopied result = CopyHostedPicture(block.data(), block.size(), c.maxWidth,
                                                             c.maxHeight, out.data(), out.size(), c.stride);
        if (!c.copied) {
            EXPECT_EQ(result.result, HostedPictureCopy::None) << c.what;
            // A refusal must come before the first write, so that the old picture stays as it was.
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0xEE; })) << c.what;
            continue;
        }
        EXPECT_EQ(result.result, HostedPictureCopy::Whole) << c.what;
        EXPECT_EQ(result.width, 3u) << c.what;
        EXPECT_EQ(result.height, 2u) << c.what;
        for (size_t y = 0; y < 2; ++y)
            EXPECT_EQ(0, std::memcmp(out.data() + y * c.stride,
                                     block.data() + sizeof(HostedPictureHeader) + y * 12, 12))
                << c.what << ", row " << y;
        // With a stride of 24, bytes 12 to 23 of the first row belong to the wider target and keep
        // their filler.
        if (c.stride > 12) EXPECT_EQ(out[12], 0xEE) << c.what << ": beyond the row";
    }
    // 24 bytes hold the 2 rows of 12 exactly, so the two refusals below come from the null target
    // and from the missing byte of the block, not from lack of room.
    std::vector<uint8_t> out(24);
    EXPECT_EQ(CopyHostedPicture(block.data(), block.size(), 3, 2, nullptr, 24, 12).result,
              HostedPictureCopy::None);
    EXPECT_EQ(CopyHostedPicture(block.data(), block.size() - 1, 3, 2, out.data(), 24, 12).result,
              HostedPictureCopy::None)
        << "pixels beyond the block";
}

TEST(HostedPicture, TheHandOverRecordNamesAHandleAndASizeWithinTheLimit) {
    const HostedPictureBlock block{0x1F4, 640, 480};
    const auto record = HostedPictureBlockRecord(block);
    // The record has a fixed length of 12 bytes; the cases below show that one byte fewer or more
    // is refused.
    const auto read = ReadHostedPictureBlockRecord(record.data(), record.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->handle, 0x1F4u);
    EXPECT_EQ(read->width, 640u);
    EXPECT_EQ(read->height, 480u);
    const struct {
        const char* what;
        HostedPictureBlock block;
        size_t length;
    } refused[] = {
        {"a short record", block, 11},
        {"a long record", block, 13},
        {"no handle", {0, 640, 480}, 12},
        {"no width", {0x1F4, 0, 480}, 12},
        {"a height past the limit", {0x1F4, 640, kHostedPictureMaxSide + 1}, 12},
    };
    for (const auto& c : refused) {
        // The buffer is longer than the record, so that the case with a length of 13 still reads
        // memory that exists.
        std::vector<uint8_t> bytes(16, 0);
        const auto written = HostedPictureBlockRecord(c.block);
        std::copy(written.begin(), written.end(), bytes.begin());
        EXPECT_FALSE(ReadHostedPictureBlockRecord(bytes.data(), c.length)) << c.what;
    }
    EXPECT_FALSE(ReadHostedPictureBlockRecord(nullptr, 12));
}

TEST(HostedPicture, AMarkedBlockGivesTheSizeTheHostWroteAndHoldsNoPictureYet) {
    // The filler stands for whatever the memory held before. Marking must overwrite enough of the
    // header that these leftovers are not read as a picture.
    std::vector<uint8_t> block(HostedPictureBytes(3, 2), 0xAB);
    MarkHostedPictureBlock(block.data(), 3, 2);
    const auto size = ReadHostedPictureBlockSize(block.data(), block.size());
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 3u);
    EXPECT_EQ(size->height, 2u);
    // A marked block already has its size but no picture, so the host can check the one before the
    // program has drawn anything.
    EXPECT_FALSE(ReadHostedPicture(block.data(), block.size()));
    BeginHostedPicture(block.data(), 3, 2);
    EndHostedPicture(block.data());
    EXPECT_TRUE(ReadHostedPicture(block.data(), block.size())) << "the program's first picture";
    // The block's size has header words of its own, apart from the picture's width and height, and
    // beginning a picture leaves them alone.
    EXPECT_TRUE(ReadHostedPictureBlockSize(block.data(), block.size())) << "a picture leaves the size";

    const struct {
        const char* what;
        size_t offset; // of the header word changed, or SIZE_MAX for none
        uint32_t value;
        size_t mapped; // bytes that can be read
    } refused[] = {
        // The ladder block's header: its first word is a busy flag.
        {"no mark", offsetof(HostedPictureHeader, magic), 1, block.size()},
        {"a header cut short", SIZE_MAX, 0, sizeof(HostedPictureHeader) - 1},
        {"a block smaller than its size", SIZE_MAX, 0, block.size() - 1},
        {"no width", offsetof(HostedPictureHeader, blockWidth), 0, block.size()},
        {"a height past the limit", offsetof(HostedPictureHeader, blockHeight), kHostedPictureMaxSide + 1,
         block.size()},
        {"a size whose pixels would overflow", offsetof(HostedPictureHeader, blockHeight), 0xFFFFFFFF,
         block.size()},
    };
    for (const auto& c : refused) {
        // Every case spoils a fresh copy, so that no change carries over into the next one.
        auto changed = block;
        if (c.offset != SIZE_MAX) SetWord(changed, c.offset, c.value);
        EXPECT_FALSE(ReadHostedPictureBlockSize(changed.data(), c.mapped)) << c.what;
    }
    EXPECT_FALSE(ReadHostedPictureBlockSize(nullptr, block.size()));
}

} // namespace
