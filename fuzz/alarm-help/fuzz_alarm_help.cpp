// Input: number (2 bytes), value (4), type (2), then the help file's bytes (one character each, so that
// any 16-bit text can be reached through a second reading as UTF-16 pairs).
#include "VpxMain/messagearea/portable/AlarmFileRequest.h"
#include "VpxMain/messagearea/portable/AlarmHelpLoad.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    uint16_t number = static_cast<uint16_t>(data[0] | data[1] << 8);
    uint32_t value = static_cast<uint32_t>(data[2]) | static_cast<uint32_t>(data[3]) << 8 |
                     static_cast<uint32_t>(data[4]) << 16 | static_cast<uint32_t>(data[5]) << 24;
    uint16_t type = static_cast<uint16_t>(data[6] | data[7] << 8);
    const uint8_t* body = data + 8;
    size_t length = size - 8;

    // Each byte widens to one character, so this reading reaches only U+0000 to U+00FF.
    std::u16string narrow(body, body + length);
    std::vector<AlarmHelpPage> pages;
    int status = ParseAlarmHelp(narrow, number, value, type, nullptr, pages);
    // Pages must be present exactly when the status says found; either one without the other
    // aborts.
    if ((status == kAlarmHelpFound) != !pages.empty()) std::abort();

    // Pairs are low byte first, so 0x41 0x30 gives U+3041; an odd last byte is dropped.
    std::u16string wide(length / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(body[2 * i] | body[2 * i + 1] << 8);
    ParseAlarmHelp(wide, number, value, type, nullptr, pages);

    std::u16string out;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test. A
    // refused path is not checked further.
    if (ConfineHelpPath(u"C:\\P\\DiskOnChip\\", wide, out) && out.rfind(u"C:\\P\\DiskOnChip\\", 0) != 0)
        std::abort();

    // This reader gets the whole input, including the eight bytes used above as number, value and
    // type.
    AlarmFileRequest request;
    if (ReadAlarmFileRequest(data, size, request))
        SplitStatusTexts(std::u16string(request.statusTexts.begin(), request.statusTexts.end()),
                         request.textCount);
    return 0;
}
