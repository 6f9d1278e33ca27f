// Byte 0 picks the reader, bytes 1-4 the code; the rest is the payload, copied into an exact-size buffer so
// that any over-read is caught.
#include "VpxMain/hosted/portable/ExeMailbox.h"
#include "VpxMain/hosted/portable/HostedPayloads.h"
#include "VpxMain/hosted/portable/LadderHostHeader.h"
#include "shared/HostedProgramProtocol.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t mode = data[0];
    const uint32_t code = hosted::ReadWord(data + 1);
    std::vector<uint8_t> payload(data + 5, data + size);
    const uint8_t* p = payload.empty() ? nullptr : payload.data();
    switch (mode % 4) {
    case 0: { // a copy-data record as the user-program host takes it
        if (!hosted::IsUserProgramLength(code, payload.size())) break;
        hosted::KeyboardRequest request;
        if (code == EXE2VPX_KEYBOARD_CMD && hosted::ReadKeyboardRequest(p, payload.size(), request)) {
            if (request.maxLength < 1 || request.maxLength > 128 || request.text.size() > 128)
                __builtin_trap();
            hosted::KeypadReturnBlock(static_cast<int16_t>(code), request.text);
        } else if (payload.size() >= 4) {
            hosted::ReadWord(p);
        }
        break;
    }
    case 1: // from the ladder editor
        if (hosted::IsEditorLength(code, payload.size()) && code == TELA_RELAY_NAME)
            hosted::RelayNameBlock(hosted::ReadRelayName(p, payload.size()));
        break;
    case 2: { // the mailbox block as another process left it
        std::vector<uint8_t> block(kMailboxHeaderBytes + kMailboxCapacity, 0);
        if (!payload.empty())
            std::memcpy(block.data(), payload.data(), std::min(block.size(), payload.size()));
        ExeMailbox box(block.data(), kMailboxCapacity);
        if (auto message = box.Read();
            message && (message->size() < 4 || message->size() > kMailboxCapacity + 4))
            __builtin_trap();
        box.Write(code, p, payload.size());
        box.Read();
        LadderMapHeader header;
        std::memcpy(&header, block.data(), sizeof header);
        ladder_host::RepairAbandoned(header);
        ladder_host::BeginSave(header);
        break;
    }
    default: { // a monitor record from the controller
        // Records lie in 8192-byte slots: the length field bounds the read.
        std::vector<uint8_t> record(RecordView::kSlotSize, 0);
        if (!payload.empty())
            std::memcpy(record.data(), payload.data(), std::min(record.size(), payload.size()));
        std::array<uint8_t, 152> out{};
        hosted::BuildMonitorRecord(RecordView(record.data()), static_cast<uint16_t>(code), out);
        break;
    }
    }
    return 0;
}
