// One datagram as the file-transfer server receives it: the frame check and decoding, then what the
// commands read from the data (name fields, the folder text, paths below the root).
#include "VpxMain/transfer/portable/FileTransferFrame.h"
#include "VpxMain/transfer/portable/TransferPath.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FileTransferFrame frame;
    int result = DecodeFileTransferFrame(data, size, frame);
    if (result != 0) {
        if (frame.command != FTC_NONE || frame.dataLength != 0) std::abort();
        return 0;
    }
    if (frame.dataLength > kMaxFrameData || frame.data[frame.dataLength] != 0) std::abort();

    // A decoded frame encodes back to a frame that decodes the same.
    uint8_t again[kMaxDatagram];
    size_t n = EncodeFileTransferFrame(frame.sequence, frame.letters, frame.data, frame.dataLength, again,
                                       sizeof again);
    FileTransferFrame back;
    if (n != frame.dataLength + kFrameOverhead || DecodeFileTransferFrame(again, n, back) != 0) std::abort();
    if (back.sequence != frame.sequence || back.command != frame.command ||
        back.dataLength != frame.dataLength || std::memcmp(back.data, frame.data, frame.dataLength) != 0)
        std::abort();

    // What the handlers take from the data.
    std::string first = ReadNameField(frame.data, frame.dataLength);
    std::string second = frame.dataLength > kNameFieldSize
                             ? ReadNameField(frame.data + kNameFieldSize, frame.dataLength - kNameFieldSize)
                             : std::string();
    if (first.size() > kNameFieldSize || second.size() > kNameFieldSize) std::abort();
    std::string path, next;
    for (int language : {0, 9, 10, 2}) {
        BuildTransferPath("\\JOB", first, frame.command == FTC_FWT, language, path);
        BuildTransferPath("\\", second, false, language, path);
        ChangeFolderText("\\JOB", reinterpret_cast<const char*>(frame.data), language, next);
        if (frame.dataLength >= 5)
            KindListBase("\\", reinterpret_cast<const char*>(frame.data + 5), language, path);
    }
    return 0;
}
