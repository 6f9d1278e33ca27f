#include "VpxMain/layout/portable/LayoutRecords.h"

#include "VpxMain/base/portable/ScreenRoutes.h"

#include <algorithm>
#include <cstring>

void ResetStartupParams(StartupParams& params) {
    uint8_t b3 = params.b3;
    params = StartupParams{};
    params.b3 = b3;
}

void ApplyStartupParamRecord(StartupParams& params, const RecordView& r) {
    uint16_t level = r.U16(134);
    if (level >= 24) {
        params.level = level;
    } else {
        params.level = 24;
        params.updateLevel = 7;
    }
    for (size_t i = 0; i < 17; ++i) params.p[i] = r.U8(8 + i);
    params.w1 = r.U16(28);
    params.w2 = r.U16(30);
    params.b3 = r.U8(33);
}

void ApplyUpdateParams(StartupParams& params, const UpdateParams& update) {
    if (update.level > params.updateLevel) params.updateLevel = update.level;
    params.updateByte = update.panelByte;
}

int StartupManualFlags(const StartupParams& params) { return (params.p[1] & 3) ? params.p[1] : 0; }

int StartupModeEnabled(const StartupParams& params, int mode) {
    const uint8_t* p = params.p;
    if (!(p[4] & 1) && p[7] != 1) return 0;
    if (p[4] & mode) return 1;
    switch (mode) {
    case 1:
        return p[7] == 1 ? 1 : 0;
    case 8:
        return p[10] == 1 ? 1 : 0;
    case 4:
        return p[11] == 1 ? 1 : 0;
    default:
        return 0;
    }
}

int StartupItemDefined(const StartupParams& params, uint32_t mask) {
    return params.p[5] != 0 && (params.p[12] & mask) ? 1 : 0;
}

PendantStyle DecodePendantStyle(const RecordView& r) {
    PendantStyle s;
    s.pattern = r.U32(8);
    for (size_t i = 0; i < 5; ++i) s.fonts[i] = r.U32(12 + 4 * i);
    s.mainMenuSize = r.U32(32);
    s.pulldownSize = r.U32(36);
    s.mainMenuShown = r.U32(40);
    s.instListSize = r.U32(44);
    return s;
}

int ButtonSizeFromStyleCode(uint32_t code, int current) {
    switch (code & 0x7F) {
    case 0:
        return 2;
    case 1:
        return 3;
    case 2:
        return 1;
    default:
        return current;
    }
}

UserMenuInfo DecodeUserMenuInfo(const RecordView& r) {
    constexpr size_t kFirst = 12, kEntry = 28, kText = 24;
    UserMenuInfo info;
    info.menuValue = r.U8(8);
    size_t count = r.U8(11);
    for (size_t i = 0; i < count && r.Has(kFirst + kEntry * i, kEntry); ++i) {
        size_t at = kFirst + kEntry * i;
        UserMenuItem item;
        r.Text(at, kText, item.text);
        item.item = r.U8(at + 27);
        item.tab = item.item / 8 + 1;
        info.items.push_back(item);
    }
    return info;
}

UserMenuIndication DecodeUserMenuIndication(const RecordView& r) {
    UserMenuIndication ind;
    ind.captionSelector = r.U8(8);
    size_t count = r.U8(11);
    for (size_t i = 0; i < count && r.Has(12 + i, 1); ++i) ind.tabBits.push_back(r.U8(12 + i));
    return ind;
}

int InputTypeOfCode(uint16_t code) {
    switch (code) {
    case QV_CHAR_CTRL_DATA_CODE:
    case QV_CHAR_END_DATA_CODE:
        return 1;
    case QV_VALUE_CTRL_DATA_CODE:
    case QV_VALUE_END_DATA_CODE:
        return 2;
    case QV_SDIALOG_DATA_CODE:
    case QV_SDIALOG_END_DATA_CODE:
        return 3;
    case QV_CDIALOG_DATA_CODE:
    case QV_CDIALOG_END_DATA_CODE:
        return 4;
    case QV_EDIALOG_DATA_CODE:
    case QV_EDIALOG_END_DATA_CODE:
        return 6;
    case QV_USER_DIALOG_DATA_CODE:
    case QV_USER_DIALOG_END_DATA_CODE:
        return 10;
    default:
        return -1;
    }
}

bool IsInputStartCode(uint16_t code) { return ScreenRouteOf(code) == ScreenRoute::InputStart; }

bool IsInputEndCode(uint16_t code) { return ScreenRouteOf(code) == ScreenRoute::InputEnd; }

bool InputEndMatches(int endType, int activeType) {
    if (endType == activeType) return true;
    if (endType == 2) return activeType == 5 || activeType == 7 || activeType == 9 || activeType == 11;
    if (endType == 3) return activeType == 8;
    return false;
}

int32_t LostLinkReportCode(int32_t state, uint8_t p13) {
    if (state == 0x1004 || p13 != 0) return state;
    return static_cast<int32_t>((static_cast<uint32_t>(state) & ~0xFF000u) | 0x2000u);
}

namespace {

constexpr size_t kMenuEntryFirst = 16;
constexpr size_t kMenuEntrySize = 32;
constexpr size_t kMenuText = 24;

std::vector<MenuEntry> ReadMenuEntries(const RecordView& r, size_t count, bool withData) {
    std::vector<MenuEntry> entries;
    size_t most = (RecordView::kSlotSize - kMenuEntryFirst) / kMenuEntrySize;
    if (count > most) count = most;
    for (size_t i = 0; i < count && r.Has(kMenuEntryFirst + kMenuEntrySize * i, kMenuEntrySize); ++i) {
        size_t at = kMenuEntryFirst + kMenuEntrySize * i;
        MenuEntry e;
        r.Text(at, kMenuText, e.text);
        e.id = r.U16(at + 24);
        e.iconKey = r.U16(at + 26);
        if (withData) e.data = r.U16(at + 28);
        entries.push_back(e);
    }
    return entries;
}

std::vector<uint16_t> ReadMenuIds(const RecordView& r, size_t first, size_t count) {
    std::vector<uint16_t> ids;
    size_t most = (RecordView::kSlotSize - first) / 2;
    if (count > most) count = most;
    for (size_t i = 0; i < count && r.Has(first + 2 * i, 2); ++i) ids.push_back(r.U16(first + 2 * i));
    return ids;
}

} // namespace

MenuInfo ReadTopMenuInfo(const RecordView& r) {
    MenuInfo info;
    info.captionSlot = r.U16(8);
    info.style = r.U16(10);
    info.entries = ReadMenuEntries(r, r.U16(12), false);
    return info;
}

MenuInfo ReadSubMenuInfo(const RecordView& r) {
    MenuInfo info;
    info.captionSlot = r.U16(8);
    info.topItem = r.U16(10);
    info.entries = ReadMenuEntries(r, r.U16(12), true);
    return info;
}

MenuDisplay ReadTopMenuDisplay(const RecordView& r) {
    MenuDisplay display;
    display.captionSlot = r.U16(8);
    display.ids = ReadMenuIds(r, 12, r.U16(10));
    return display;
}

MenuDisplay ReadSubMenuDisplay(const RecordView& r) {
    MenuDisplay display;
    display.topItem = r.U16(10);
    display.ids = ReadMenuIds(r, 16, r.U16(12));
    return display;
}

PulldownCaptions ReadPulldownCaptions(const RecordView& r) {
    constexpr size_t kFirst = 10;
    constexpr size_t kCaptionLimit = 16;
    PulldownCaptions result;
    result.count = r.U16(8);
    if (result.count == 0 || r.DataEnd() <= kFirst) return result;
    const char* text = reinterpret_cast<const char*>(r.Raw()) + kFirst;
    size_t length = r.DataEnd() - kFirst;
    if (const void* zero = std::memchr(text, 0, length)) length = static_cast<const char*>(zero) - text;
    size_t at = 0;
    while (result.captions.size() < result.count) {
        size_t end = at;
        while (end < length && text[end] != ',') ++end;
        result.captions.emplace_back(text + at, std::min(end - at, kCaptionLimit));
        if (end >= length) break;
        at = end + 1;
    }
    return result;
}

PulldownItems ReadPulldownItems(const RecordView& r) {
    constexpr size_t kFirst = 12;
    constexpr size_t kItemText = 24;
    PulldownItems result;
    result.topIndex = r.U16(10);
    size_t count = r.U16(8);
    for (size_t i = 0; i < count && r.Has(kFirst + kItemText * i, kItemText); ++i) {
        char text[kItemText + 1];
        r.Text(kFirst + kItemText * i, kItemText, text);
        result.items.emplace_back(text);
    }
    return result;
}
