// Byte 0 picks the reader; the rest is the input, in an exact-size buffer (menu text) or laid into a mailbox
// slot whose length field the input sets (records), so that any read past the bounds is caught.
#include "VpxMain/generalarea/portable/ManualMenuFile.h"
#include "VpxMain/hosted/portable/Shared3DBlock.h"
#include "VpxMain/hosted/portable/ZeroingRules.h"

#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    std::vector<uint8_t> input(data + 1, data + size);
    switch (mode % 3) {
    case 0: {
        std::string text(input.begin(), input.end());
        int lines = 0;
        manual::CheckManualMenu(text, lines);
        if (lines < 0) __builtin_trap();
        std::vector<manual::MenuEntry> entries;
        manual::ReadManualMenuSection(text, u"ENGLISH", entries);
        if (entries.size() > manual::kMaxPairs) __builtin_trap();
        for (const manual::MenuEntry& e : entries)
            if (e.text.size() > manual::kMaxMenuTextBytes || !manual::IsManualFileName(e.file))
                __builtin_trap();
        break;
    }
    case 1: {
        if (input.size() < 1) break;
        std::vector<uint8_t> slot(RecordView::kSlotSize, 0);
        std::memcpy(slot.data(), input.data() + 1, std::min(input.size() - 1, slot.size()));
        std::vector<uint8_t> block(k3DBlockBytes, 0);
        Fill3DBlock(block.data(), block.size(), 0x66 + input[0] % 20, RecordView(slot.data()));
        std::array<uint8_t, kZeroingInputDataBytes> zero{};
        BuildZeroingInputData(RecordView(slot.data()), zero);
        if ((zero[0] | zero[1] << 8) > kZeroingMaxInputEntries) __builtin_trap();
        break;
    }
    case 2:
        ReadZeroingKeyboardRequest(input.empty() ? nullptr : input.data(), input.size());
        break;
    }
    return 0;
}
