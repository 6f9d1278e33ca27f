// Layout of the compiled ladder image that travels between the controller, the main program, the ladder
// editor and the ladder control. The image lies behind the 16-byte request header of the shared block
// "LadderMapFile"; all fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ladder_image {

// Place of the image inside the shared block.
inline constexpr std::size_t kMapHeaderBytes = 16;
inline constexpr std::size_t kImageBytes = 240640;
inline constexpr std::size_t kMapFileBytes = kMapHeaderBytes + kImageBytes;

// Header fields (byte offsets from the start of the image).
inline constexpr std::size_t kNameOffset = 4; // 32 narrow characters, padded, not always terminated
inline constexpr std::size_t kNameBytes = 32;
inline constexpr std::size_t kFlagsOffset = 36;     // unsigned 16-bit
inline constexpr std::size_t kWordCountOffset = 38; // unsigned 16-bit
inline constexpr std::size_t kRegistersOffset = 48; // 80 unsigned 16-bit values, register n at 48 + 2(n-1)
inline constexpr std::size_t kRegisterCount = 80;
inline constexpr std::size_t kWordsOffset = 212; // 32-bit instruction words

inline constexpr uint16_t kFlagReadOnly = 0x0001;
inline constexpr uint16_t kFlagDestroy = 0x8000;

// The most words that fit behind the header of a full image (the 16-bit count can claim more).
inline constexpr std::size_t kMaxWordsInImage = (kImageBytes - kWordsOffset) / 4;
static_assert(kMaxWordsInImage == 60107);

// Most words one section of the line store holds.
inline constexpr std::size_t kMaxSectionWords = 60000;

// Section markers of the word area: (kPartOpWord, section) opens a section, (kEndOpWord, 0) closes it.
inline constexpr uint32_t kPartOpWord = 0x0B001000;
inline constexpr uint32_t kEndOpWord = 0x0F000000;

} // namespace ladder_image
