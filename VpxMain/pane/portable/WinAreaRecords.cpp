#include "VpxMain/pane/portable/WinAreaRecords.h"

WinAreaUpdate DecodeWinAreaUpdate(const uint8_t* record, size_t end) {
    constexpr size_t kFirst = 12, kEntry = 4;
    WinAreaUpdate update;
    if (!record || end < kFirst) return update;
    update.hiddenMask = record[9];
    size_t count = record[8];
    for (size_t i = 0; i < count && kFirst + kEntry * (i + 1) <= end; ++i) {
        const uint8_t* entry = record + kFirst + kEntry * i;
        update.entries.push_back({entry[0], entry[1], entry[2], entry[3]});
    }
    return update;
}
