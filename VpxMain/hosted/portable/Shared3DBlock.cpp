#include "VpxMain/hosted/portable/Shared3DBlock.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Command3D k3DCommands[] = {
    {0x66, 1, 288, false},  {0x67, 2, 28, false},   {0x68, 4, 28, false},   {0x69, 5, 28, false},
    {0x6A, 3, 360, true},   {0x6B, 6, 360, false},  {0x6C, 7, 4, false},    {0x6D, 8, 188, false},
    {0x6E, 9, 212, false},  {0x6F, 10, 68, false},  {0x72, 11, 760, false}, {0x73, 12, 4, false},
    {0x74, 13, 364, false}, {0x75, 14, 4, false},   {0x76, 15, 964, false}, {0x77, 16, 4, false},
    {0x78, 17, 4, false},   {0x79, 18, 108, false},
};

void PutWord(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

} // namespace

const Command3D* Find3DCommand(uint32_t code) {
    for (const Command3D& c : k3DCommands)
        if (c.code == code) return &c;
    return nullptr;
}

Fill3DResult Fill3DBlock(uint8_t* block, std::size_t blockBytes, uint32_t code, const RecordView& record) {
    const Command3D* command = Find3DCommand(code);
    if (!command || !block || blockBytes < k3DPayloadOffset + command->payloadBytes)
        return Fill3DResult::Unknown;
    if (GetWord(block + k3DBusyOffset) != 0) return Fill3DResult::Busy;
    PutWord(block + k3DReadyOffset, 1);
    PutWord(block + k3DBusyOffset, 0);
    uint8_t* payload = block + k3DPayloadOffset;
    // A short record leaves the rest of the kind's payload zero instead of handing the server stale bytes.
    std::size_t available =
        record.DataEnd() > RecordView::kDataOffset ? record.DataEnd() - RecordView::kDataOffset : 0;
    std::size_t copied = std::min<std::size_t>(available, command->payloadBytes);
    if (copied) std::memcpy(payload, record.Raw() + RecordView::kDataOffset, copied);
    std::memset(payload + copied, 0, command->payloadBytes - copied);
    PutWord(block + k3DSizeOffset, command->payloadBytes);
    PutWord(block + k3DKindOffset, command->kind);
    return Fill3DResult::Written;
}

uint32_t Checksum3DPayload(const uint8_t* payload, std::size_t bytes) {
    uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < bytes; ++i) hash = (hash ^ payload[i]) * 16777619u;
    return hash;
}

std::u16string Timeout3DText(uint32_t code) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::u16string text = u"3D Data Send Error: Timeout (MsgID=0x";
    std::u16string digits;
    for (uint32_t rest = code; rest != 0 || digits.size() < 2; rest >>= 4)
        digits.insert(digits.begin(), kDigits[rest & 15]);
    return text + digits + u")\n";
}
