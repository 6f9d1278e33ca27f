#include "VpxMain/hosted/portable/HostedPayloads.h"

#include "shared/HostedProgramProtocol.h"
#include "shared/LadderEditorProtocol.h"

#include <algorithm>

namespace hosted {

bool IsUserProgramLength(uint32_t code, std::size_t length) {
    switch (code) {
    case EXE2VPX_HWND_CMD:
    case EXE2VPX_HWND_NOZORDER_CMD:
    case EXE2VPX_SET_STATE_CMD:
    case EXE2VPX_KEYMASK_CMD:
        return length == 4;
    case EXE2VPX_END_CMD:
    case EXE2VPX_STATUS_REQ_CMD:
    case EXE2VPX_VERSION_REQ_CMD:
    case EXE2VPX_REDRAW_CMD:
    case EXE2VPX_KEY_PULSE_CMD:
    case EXE2VPX_ZORDER_CMD:
        return length == 0;
    case EXE2VPX_KEYMODE_CMD:
        return length == 0 || length == 8;
    case EXE2VPX_ACTIVE_CMD:
    case EXE2VPX_RETURN_CMD:
        return length == 0 || length == 4;
    case EXE2VPX_KEYBOARD_CMD:
        return length >= kKeyboardTextOffset;
    default:
        return false;
    }
}

bool IsEditorLength(uint32_t code, std::size_t length) {
    switch (code) {
    case TELA_CLOSE:
    case TELA_EXIT:
        return length == 0;
    case TELA_RELAY_NAME:
        return length == kRelayNameBytes;
    default:
        return false;
    }
}

uint32_t ReadWord(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
           static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
}

namespace {

// UTF-16 characters from `data` up to the first zero, the end of the bytes or `maxChars`.
std::u16string ReadText(const uint8_t* data, std::size_t length, std::size_t maxChars) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < length && text.size() < maxChars; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

void WriteText(const std::u16string& text, std::size_t maxChars, uint8_t* out) {
    std::size_t n = std::min(text.size(), maxChars);
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = static_cast<uint8_t>(text[i]);
        out[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

} // namespace

bool ReadKeyboardRequest(const uint8_t* data, std::size_t length, KeyboardRequest& out) {
    if (!data || length < kKeyboardTextOffset) return false;
    out.layoutGroup = ReadWord(data);
    out.maxLength = std::clamp<uint32_t>(ReadWord(data + 4), 1, kKeypadTextChars);
    out.text = ReadText(data + kKeyboardTextOffset, length - kKeyboardTextOffset, kKeypadTextChars);
    return true;
}

std::vector<uint8_t> KeypadReturnBlock(int16_t code, const std::u16string& text) {
    std::vector<uint8_t> block(kKeypadReturnBytes, 0);
    block[0] = static_cast<uint8_t>(code);
    block[1] = static_cast<uint8_t>(static_cast<uint16_t>(code) >> 8);
    if (code == 0) WriteText(text, kKeypadTextChars, block.data() + 2);
    return block;
}

std::u16string ReadRelayName(const uint8_t* data, std::size_t length) {
    if (!data) return {};
    return ReadText(data, std::min(length, kRelayNameBytes), kRelayNameChars);
}

std::array<uint8_t, 16> RelayNameBlock(const std::u16string& name) {
    std::array<uint8_t, 16> block{};
    WriteText(name, kRelayNameChars, block.data());
    return block;
}

uint16_t MonitorIdOfLine(uint32_t line) {
    if (line & kMonitorLineUserBit) return static_cast<uint16_t>((line & ~kMonitorLineUserBit) | 0x8000);
    return static_cast<uint16_t>(line);
}

bool BuildMonitorRecord(const RecordView& record, uint16_t monitorId, std::array<uint8_t, 152>& out) {
    constexpr std::size_t data = RecordView::kDataOffset;
    if (!record.Has(data, 2) || record.U16(data) != monitorId) return false;
    out.fill(0);
    out[0] = static_cast<uint8_t>(monitorId);
    out[1] = static_cast<uint8_t>(monitorId >> 8);
    for (std::size_t i = 0; i + 2 < out.size() && record.Has(data + 4 + i, 1); ++i)
        out[2 + i] = record.U8(data + 4 + i);
    return true;
}

} // namespace hosted
