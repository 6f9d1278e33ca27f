#include "VpxMain/hosted/portable/ZeroingRules.h"

#include <algorithm>

namespace {

struct NoticeRow {
    uint32_t code;
    ZeroingAction action;
};

constexpr NoticeRow kNotices[] = {
    {0, ZeroingAction::Started},        {2, ZeroingAction::SecondKeyWord}, {3, ZeroingAction::FirstKeyWord},
    {4, ZeroingAction::SetState8},      {5, ZeroingAction::FocusFrame},    {8, ZeroingAction::Window},
    {9, ZeroingAction::Ended},          {10, ZeroingAction::MailWaiting},  {13, ZeroingAction::ReenterArea},
    {15, ZeroingAction::ZeroingNotice}, {29, ZeroingAction::Undock},
};

constexpr std::size_t kKindAt = 268;
constexpr std::size_t kCountAt = 278;
constexpr std::size_t kEntriesAt = 280;
constexpr std::size_t kEntryBytes = 8;

} // namespace

ZeroingAction ZeroingNoticeAction(uint32_t code, bool toolWindowKnown) {
    for (const NoticeRow& row : kNotices) {
        if (row.code != code) continue;
        bool opening = row.action == ZeroingAction::Started || row.action == ZeroingAction::Window;
        return opening || toolWindowKnown ? row.action : ZeroingAction::Ignore;
    }
    return ZeroingAction::Ignore;
}

bool BuildZeroingInputData(const RecordView& record, std::array<uint8_t, kZeroingInputDataBytes>& out) {
    out.fill(0);
    if (!record.Has(kCountAt, 2) || record.U16(kKindAt) != 2) return false;
    std::size_t held = record.DataEnd() > kEntriesAt ? (record.DataEnd() - kEntriesAt) / kEntryBytes : 0;
    uint16_t count =
        static_cast<uint16_t>(std::min<std::size_t>({record.U16(kCountAt), kZeroingMaxInputEntries, held}));
    out[0] = static_cast<uint8_t>(count);
    out[1] = static_cast<uint8_t>(count >> 8);
    for (std::size_t i = 0; i < count * kEntryBytes; ++i) out[4 + i] = record.U8(kEntriesAt + i);
    return true;
}

std::array<uint8_t, kZeroingKeyboardTextBytes> ZeroingKeyboardText(const std::u16string& text) {
    std::array<uint8_t, kZeroingKeyboardTextBytes> block{};
    std::size_t chars = std::min(text.size(), kZeroingKeyboardTextBytes / 2);
    for (std::size_t i = 0; i < chars; ++i) {
        block[2 * i] = static_cast<uint8_t>(text[i]);
        block[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    return block;
}

std::u16string ReadZeroingKeyboardRequest(const uint8_t* data, std::size_t length) {
    std::u16string text;
    for (std::size_t i = 0; data && i + 1 < length && text.size() < 128; i += 2) {
        char16_t c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}
