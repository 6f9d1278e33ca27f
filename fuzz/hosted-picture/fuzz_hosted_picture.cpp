// Byte 0 and 1 give the program window's client size (up to 63 x 63), byte 2 the stride's slack; the rest
// is the block, copied into an exact-size buffer, and read into an exact-size picture, so that any read
// or write past either is caught. The same bytes are read as a hand-over record and as a block whose size
// the program takes, too.
#include "shared/HostedPicture.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint32_t maxWidth = data[0] % 64, maxHeight = data[1] % 64;
    const size_t stride = size_t{maxWidth} * 4 + (data[2] % 4) * 4;
    std::vector<uint8_t> block(data + 3, data + size);
    std::vector<uint8_t> picture(stride * maxHeight);
    const uint8_t* b = block.empty() ? nullptr : block.data();
    const HostedPictureCopied copied =
        CopyHostedPicture(b, block.size(), maxWidth, maxHeight, picture.empty() ? nullptr : picture.data(),
                          picture.size(), stride);
    if (copied.result != HostedPictureCopy::None &&
        (copied.width == 0 || copied.height == 0 || copied.width > maxWidth || copied.height > maxHeight ||
         HostedPictureBytes(copied.width, copied.height) > block.size()))
        __builtin_trap();
    if (const auto record = ReadHostedPictureBlockRecord(b, block.size())) {
        const auto written = HostedPictureBlockRecord(*record);
        if (record->handle == 0 || record->width == 0 || record->width > kHostedPictureMaxSide ||
            record->height == 0 || record->height > kHostedPictureMaxSide ||
            !std::equal(written.begin(), written.end(), block.begin()))
            __builtin_trap();
    }
    if (const auto size = ReadHostedPictureBlockSize(b, block.size()))
        if (size->width == 0 || size->height == 0 ||
            HostedPictureBytes(size->width, size->height) > block.size())
            __builtin_trap();
    return 0;
}
