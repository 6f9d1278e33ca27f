// The picture of a docked program's window that its host shows in the program's place: where the platform
// does not draw a window docked from another process (Wine's X11 driver), the program draws its window into
// this block after it paints and posts WM_HOSTED_PICTURE to its host window, which copies the picture and
// paints it over the program's window. Portable: no Windows header, so that both sides and the tests use it.
//
// The host makes the block, unnamed and committed whole, for the one program it started and hands that
// process a handle to it (for the ladder editor, the record TELA_PICTURE_BLOCK): no other process can make
// the block first or give the host one of its own. The block: the header, then width x height pixels of 32
// bits (blue, green, red, unused), rows top down. The host writes the mark and the block's own size (the
// largest picture it holds) when it makes it; the program takes both from there, not from the record,
// which anyone may send. The program makes the sequence odd while it writes and even again when the
// picture is whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// WM_APP + 0x203, wParam and lParam 0: a new picture is in the program's block.
inline constexpr uint32_t WM_HOSTED_PICTURE = 0x8000 + 0x203;

inline constexpr uint32_t kHostedPictureMagic = 0x43495048; // "HPIC"
// A side larger than this is not a window of ours: the block is not read.
inline constexpr uint32_t kHostedPictureMaxSide = 4096;

struct HostedPictureHeader {
    uint32_t magic;
    uint32_t sequence;
    uint32_t width; // of the picture
    uint32_t height;
    uint32_t blockWidth; // of the block, written by the host
    uint32_t blockHeight;
};

// The block's size for a picture of width x height (each at most kHostedPictureMaxSide).
size_t HostedPictureBytes(uint32_t width, uint32_t height);

// The host's hand-over of a block: the block's handle in the program's process and the largest picture it
// holds. The record: these three 32-bit words.
struct HostedPictureBlock {
    uint32_t handle;
    uint32_t width;
    uint32_t height;
};
inline constexpr size_t kHostedPictureBlockRecordBytes = 12;
std::array<uint8_t, kHostedPictureBlockRecordBytes> HostedPictureBlockRecord(const HostedPictureBlock& block);
// The block a record names, or nothing: another length, no handle, a side of 0 or above the limit.
std::optional<HostedPictureBlock> ReadHostedPictureBlockRecord(const uint8_t* record, size_t length);

// The host marks a new block of width x height as one (the magic and the block's size, no picture yet).
// The program draws only into a block so marked, so that a record naming another object of the program
// (its ladder block) is never written into, and only as large as the host made it.
void MarkHostedPictureBlock(uint8_t* block, uint32_t width, uint32_t height);
// The size the host wrote into a marked block of which `mappedBytes` can be read and written, or nothing:
// no mark, a side of 0 or above the limit, a block smaller than the size it names.
struct HostedPictureSize {
    uint32_t width;
    uint32_t height;
};
std::optional<HostedPictureSize> ReadHostedPictureBlockSize(const uint8_t* block, size_t mappedBytes);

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

// What CopyHostedPicture did: copied nothing (no whole picture, or one larger than allowed), copied a
// picture that the writer began to overwrite meanwhile (the rows then hold parts of both), or a whole one.
enum class HostedPictureCopy { None, Torn, Whole };
struct HostedPictureCopied {
    HostedPictureCopy result;
    uint32_t width;
    uint32_t height;
};

// The host's read: the block's picture, when it is at most maxWidth x maxHeight, copied into `out` of
// outBytes, rows of `stride` bytes from its start. Nothing is copied when out cannot hold such a picture.
HostedPictureCopied CopyHostedPicture(const uint8_t* block, size_t blockBytes, uint32_t maxWidth,
                                      uint32_t maxHeight, uint8_t* out, size_t outBytes, size_t stride);

// The writer's side: marks the block as being written (odd sequence) and then whole (even), with the
// picture's size.
void BeginHostedPicture(uint8_t* block, uint32_t width, uint32_t height);
void EndHostedPicture(uint8_t* block);
