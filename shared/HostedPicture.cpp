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

} // namespace

std::u16string HostedPictureName(uint32_t processId) {
    const std::string digits = std::to_string(processId);
    return u"XqbHostedPicture." + std::u16string(digits.begin(), digits.end());
}

size_t HostedPictureBytes(uint32_t width, uint32_t height) {
    return sizeof(HostedPictureHeader) + size_t{width} * height * 4;
}

std::optional<HostedPictureView> ReadHostedPicture(const uint8_t* block, size_t blockBytes) {
    if (!block || blockBytes < sizeof(HostedPictureHeader)) return std::nullopt;
    const uint32_t sequence = Load(block, offsetof(HostedPictureHeader, sequence));
    std::atomic_thread_fence(std::memory_order_acquire);
    const uint32_t width = Load(block, offsetof(HostedPictureHeader, width));
    const uint32_t height = Load(block, offsetof(HostedPictureHeader, height));
    if (Load(block, offsetof(HostedPictureHeader, magic)) != kHostedPictureMagic || sequence % 2 != 0)
        return std::nullopt;
    if (width == 0 || height == 0 || width > kHostedPictureMaxSide || height > kHostedPictureMaxSide)
        return std::nullopt;
    if (HostedPictureBytes(width, height) > blockBytes) return std::nullopt;
    return HostedPictureView{sequence, width, height, block + sizeof(HostedPictureHeader)};
}

bool HostedPictureUnchanged(const uint8_t* block, size_t blockBytes, uint32_t sequence) {
    std::atomic_thread_fence(std::memory_order_acquire);
    return block && blockBytes >= sizeof(HostedPictureHeader) &&
           Load(block, offsetof(HostedPictureHeader, sequence)) == sequence;
}

void BeginHostedPicture(uint8_t* block, uint32_t width, uint32_t height) {
    const uint32_t sequence = Load(block, offsetof(HostedPictureHeader, sequence));
    Store(block, offsetof(HostedPictureHeader, magic), kHostedPictureMagic);
    Store(block, offsetof(HostedPictureHeader, sequence), sequence % 2 == 0 ? sequence + 1 : sequence);
    std::atomic_thread_fence(std::memory_order_release);
    Store(block, offsetof(HostedPictureHeader, width), width);
    Store(block, offsetof(HostedPictureHeader, height), height);
}

void EndHostedPicture(uint8_t* block) {
    const uint32_t sequence = Load(block, offsetof(HostedPictureHeader, sequence));
    std::atomic_thread_fence(std::memory_order_release);
    Store(block, offsetof(HostedPictureHeader, sequence), sequence % 2 == 0 ? sequence + 2 : sequence + 1);
}
