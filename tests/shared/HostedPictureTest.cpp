// The block of a docked program's picture: what the host reads of it, whatever the other process wrote.
#include "shared/HostedPicture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Block(uint32_t width, uint32_t height, size_t extra = 0) {
    std::vector<uint8_t> block(HostedPictureBytes(width, height) + extra);
    BeginHostedPicture(block.data(), width, height);
    for (size_t i = sizeof(HostedPictureHeader); i < block.size(); ++i) block[i] = static_cast<uint8_t>(i);
    EndHostedPicture(block.data());
    return block;
}

void SetWord(std::vector<uint8_t>& block, size_t offset, uint32_t value) {
    std::memcpy(block.data() + offset, &value, sizeof value);
}

TEST(HostedPicture, AWholePictureIsReadWithItsSizeAndPixels) {
    const auto block = Block(3, 2);
    const auto picture = ReadHostedPicture(block.data(), block.size());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 3u);
    EXPECT_EQ(picture->height, 2u);
    EXPECT_EQ(picture->pixels, block.data() + sizeof(HostedPictureHeader));
    EXPECT_TRUE(HostedPictureUnchanged(block.data(), block.size(), picture->sequence));
}

TEST(HostedPicture, ABlockThatDoesNotHoldAWholePictureGivesNone) {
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
        EXPECT_FALSE(ReadHostedPicture(block.data(), block.size() - c.cut)) << c.what;
    }
    EXPECT_FALSE(ReadHostedPicture(nullptr, 100));
}

TEST(HostedPicture, APictureBegunWhileTheReaderCopiedIsSeen) {
    auto block = Block(3, 2);
    const auto first = ReadHostedPicture(block.data(), block.size());
    ASSERT_TRUE(first);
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

} // namespace
