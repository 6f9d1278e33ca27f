/*
 * Turns controller commands and link events into single text lines for the link's test log. Both
 * functions only format what they are given and hand the line to LinkTestLog, keeping no state of
 * their own.
 */
#include "VpxMain/layout/LayoutTestLog.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/LinkTestLog.h"
#include "VpxMain/link/PendantLamps.h"
#include "VpxMain/link/portable/LinkMailbox.h"
#include "VpxMain/link/portable/LinkMessage.h"

#include <string>

// A non-null record must be a full mailbox record, because the trim below starts at its last byte.
void LogLinkCommand(uint32_t code, int slot, const uint8_t* record) {
    if (!record) {
        LinkTestLog("command code=0x%x slot=%d missing", static_cast<unsigned>(code), slot);
        return;
    }
    // The data up to its last non-zero byte: a multi-part record's header does not give its size.
    size_t end = kMailboxRecordSize;
    while (end > kMailboxHeaderSize && record[end - 1] == 0) --end;
    // Each data byte becomes two lowercase digits, high half first, so 0x3A is written as "3a". A
    // record with no non-zero data gives an empty string.
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (size_t i = kMailboxHeaderSize; i < end; ++i) {
        hex += kHex[record[i] >> 4];
        hex += kHex[record[i] & 15];
    }
    LinkTestLog("command code=0x%x slot=%d length=%u part=%u/%u data=%s", static_cast<unsigned>(code), slot,
                ReadU16(record), ReadU16(record + 4), ReadU16(record + 6), hex.c_str());
}

void LogLinkEvent(uint32_t event, LPARAM value, const wchar_t* text) {
    switch (event) {
    case LINK_EVENT_TEXT: {
        // The conversion gets one byte less than the zeroed buffer, so the text stays terminated.
        // A null text logs as empty.
        char utf8[256] = {};
        if (text) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
        LinkTestLog("event %u text=%s", static_cast<unsigned>(event), utf8);
        break;
    }
    case LINK_EVENT_LAMPS:
        LinkTestLog("event %u value=0x%llx lamps=0x%x", static_cast<unsigned>(event),
                    static_cast<unsigned long long>(value), GetLampWord());
        break;
    default:
        LinkTestLog("event %u value=0x%llx", static_cast<unsigned>(event),
                    static_cast<unsigned long long>(value));
        break;
    }
}
