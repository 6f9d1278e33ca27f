// The picture of a docked program's window that its host shows in the program's place: where the platform
// does not draw a window docked from another process (Wine's X11 driver), the program draws its window into
// this block after it paints and posts WM_HOSTED_PICTURE to its host window, which copies the picture and
// paints it over the program's window. Portable: no Windows header, so that both sides and the tests use it.
//
// The block, named "XqbHostedPicture.<program's process id>": the header, then width x height pixels of 32
// bits (blue, green, red, unused), rows top down. The program makes the sequence odd while it writes and
// even again when the picture is whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// WM_APP + 0x203, wParam and lParam 0: a new picture is in the program's block.
inline constexpr uint32_t WM_HOSTED_PICTURE = 0x8000 + 0x203;

inline constexpr uint32_t kHostedPictureMagic = 0x43495048; // "HPIC"
// A side larger than this is not a window of ours: the block is not read.
inline constexpr uint32_t kHostedPictureMaxSide = 4096;

struct HostedPictureHeader {
    uint32_t magic;
    uint32_t sequence;
    uint32_t width;
    uint32_t height;
};

std::u16string HostedPictureName(uint32_t processId);

// The block's size for a picture of width x height (each at most kHostedPictureMaxSide).
size_t HostedPictureBytes(uint32_t width, uint32_t height);

// A whole picture in a block of blockBytes: its sequence, size and first pixel.
struct HostedPictureView {
    uint32_t sequence;
    uint32_t width;
    uint32_t height;
    const uint8_t* pixels;
};

// The picture the block holds, or nothing: a block too short for its header or for the pixels it names, a
// wrong magic, a side of 0 or above the limit, a picture being written (odd sequence). A reader copies the
// pixels and then asks HostedPictureUnchanged whether the writer started another picture meanwhile.
std::optional<HostedPictureView> ReadHostedPicture(const uint8_t* block, size_t blockBytes);
bool HostedPictureUnchanged(const uint8_t* block, size_t blockBytes, uint32_t sequence);

// The writer's side: marks the block as being written (odd sequence) and then whole (even), with the
// picture's size.
void BeginHostedPicture(uint8_t* block, uint32_t width, uint32_t height);
void EndHostedPicture(uint8_t* block);
