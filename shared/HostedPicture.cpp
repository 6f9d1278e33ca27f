/*
 * Passes window pictures between two processes through a shared block guarded by a sequence
 * counter instead of a lock. The host marks the block and hands over its record; the program
 * checks both, then writes its pixels between BeginHostedPicture and EndHostedPicture.
 * CopyHostedPicture checks the header, copies the rows and compares the sequence again. Neither
 * side waits for the other, so a copy can come out torn, which its result tells.
 */
#include "shared/HostedPicture.h"

#include <atomic>
#include <cstring>

namespace {

// The header's words are read and written one by one: the other process may change them at any time.
uint32_t Load(const uint8_t* block, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

void Store(uint8_t* block, size_t offset, uint32_t value) {
    std::memcpy(block + offset, &value, sizeof value);
}

bool SideFits(uint32_t side) { return side != 0 && side <= kHostedPictureMaxSide; }

} // namespace

// The sides must have passed SideFits: 4096 x 4096 then gives 24 + 67108864 bytes, which fits even
// a 32-bit size_t.
size_t HostedPictureBytes(uint32_t width, uint32_t height) {
    return sizeof(HostedPictureHeader) + size_t{width} * height * 4;
}

std::array<uint8_t, kHostedPictureBlockRecordBytes>
HostedPictureBlockRecord(const HostedPictureBlock& block) {
    std::array<uint8_t, kHostedPictureBlockRecordBytes> record{};
    Store(record.data(), 0, block.handle);
    Store(record.data(), 4, block.width);
    Store(record.data(), 8, block.height);
    return record;
}

std::optional<HostedPictureBlock> ReadHostedPictureBlockRecord(const uint8_t* record, size_t length) {
    if (!record || length != kHostedPictureBlockRecordBytes) return std::nullopt;
    const HostedPictureBlock block{Load(record, 0), Load(record, 4), Load(record, 8)};
    if (block.handle == 0 || !SideFits(block.width) || !SideFits(block.height)) return std::nullopt;
    return block;
}

void MarkHostedPictureBlock(uint8_t* block, uint32_t width, uint32_t height) {
    // Clearing the header leaves an even sequence and a picture of 0 x 0, which ReadHostedPicture
    // refuses until the first picture is written.
    std::memset(block, 0, sizeof(HostedPictureHeader));
    Store(block, offsetof(HostedPictureHeader, magic), kHostedPictureMagic);
    Store(block, offsetof(HostedPictureHeader, blockWidth), width);
    Store(block, offsetof(HostedPictureHeader, blockHeight), height);
}

std::optional<HostedPictureSize> ReadHostedPictureBlockSize(const uint8_t* block, size_t mappedBytes) {
    if (!block || mappedBytes < sizeof(HostedPictureHeader) ||
        Load(block, offsetof(HostedPictureHeader, magic)) != kHostedPictureMagic)
        return std::nullopt;
    const uint32_t width = Load(block, offsetof(HostedPictureHeader, blockWidth));
    const uint32_t height = Load(block, offsetof(HostedPictureHeader, blockHeight));
    if (!SideFits(width) || !SideFits(height) || HostedPictureBytes(width, height) > mappedBytes)
        return std::nullopt;
    return HostedPictureSize{width, height};
}

std::optional<HostedPictureView> ReadHostedPicture(const uint8_t* block, size_t blockBytes) {
    if (!block || blockBytes < sizeof(HostedPictureHeader)) return std::nullopt;
    // The sequence is read before the size and the pixels, and the fence keeps that order, so that
    // a later comparison covers everything read in between.
    const uint32_t sequence = Load(block, offsetof(HostedPictureHeader, sequence));
    std::atomic_thread_fence(std::memory_order_acquire);
    const uint32_t width = Load(block, offsetof(HostedPictureHeader, width));
    const uint32_t height = Load(block, offsetof(HostedPictureHeader, height));
    if (Load(block, offsetof(HostedPictureHeader, magic)) != kHostedPictureMagic || sequence % 2 != 0)
        return std::nullopt;
    if (!SideFits(width) || !SideFits(height)) return std::nullopt;
    // The other process can change the header at any time, so these local copies are checked and
    // handed on in the view; a second read could give unchecked values.
    if (HostedPictureBytes(width, height) > blockBytes) return std::nullopt;
    return HostedPictureView{sequence, width, height, block + sizeof(HostedPictureHeader)};
}

bool HostedPictureUnchanged(const uint8_t* block, size_t blockBytes, uint32_t sequence) {
    std::atomic_thread_fence(std::memory_order_acquire);
    return block && blockBytes >= sizeof(HostedPictureHeader) &&
           Load(block, offsetof(HostedPictureHeader, sequence)) == sequence;
}

HostedPictureCopied CopyHostedPicture(const uint8_t* block, size_t blockBytes, uint32_t maxWidth,
                                      uint32_t maxHeight, uint8_t* out, size_t outBytes, size_t stride) {
    const HostedPictureCopied none{HostedPictureCopy::None, 0, 0};
    const auto picture = ReadHostedPicture(block, blockBytes);
    if (!picture || !out || picture->width > maxWidth || picture->height > maxHeight) return none;
    const size_t row = size_t{picture->width} * 4;
    // A row has at least 4 bytes, so a stride that passes the first test is not 0 and can divide.
    // Dividing avoids an overflow of height * stride: 51200 bytes at stride 512 take 100 rows.
    if (row > stride || size_t{picture->height} > outBytes / stride) return none;
    for (uint32_t y = 0; y < picture->height; ++y)
        std::memcpy(out + y * stride, picture->pixels + y * row, row);
    const bool whole = HostedPictureUnchanged(block, blockBytes, picture->sequence);
    return {whole ? HostedPictureCopy::Whole : HostedPictureCopy::Torn, picture->width, picture->height};
}

void BeginHostedPicture(uint8_t* block, uint32_t width, uint32_t height) {
    const uint32_t sequence = Load(block, offsetof(HostedPictureHeader, sequence));
    Store(block, offsetof(HostedPictureHeader, magic), kHostedPictureMagic);
    // An odd sequence, left by a write that never ended, stays odd: 4 becomes 5, 5 stays 5. The
    // fence puts it ahead of the size and pixels.
    Store(block, offsetof(HostedPictureHeader, sequence), sequence % 2 == 0 ? sequence + 1 : sequence);
    std::atomic_thread_fence(std::memory_order_release);
    Store(block, offsetof(HostedPictureHeader, width), width);
    Store(block, offsetof(HostedPictureHeader, height), height);
}

void EndHostedPicture(uint8_t* block) {
    const uint32_t sequence = Load(block, offsetof(HostedPictureHeader, sequence));
    std::atomic_thread_fence(std::memory_order_release);
    // After a Begin 5 becomes 6; without one 4 becomes 6, so that a reader still sees a change.
    Store(block, offsetof(HostedPictureHeader, sequence), sequence % 2 == 0 ? sequence + 2 : sequence + 1);
}
