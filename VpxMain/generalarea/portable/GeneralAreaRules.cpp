#include "VpxMain/generalarea/portable/GeneralAreaRules.h"

#include "VpxMain/pane/portable/CPpAppInfo.h"
#include "VpxMain/hosted/portable/HostedProgramRules.h"

#include <algorithm>
#include <cstring>

SlotExtent SlotSizeOf(int sizeMode, int32_t areaWidth, int32_t areaHeight) {
    int32_t halfWidth = areaWidth / 2 + areaWidth % 2;
    int32_t halfHeight = areaHeight / 2 + areaHeight % 2;
    switch (sizeMode) {
    case 0:
        return {areaWidth, areaHeight};
    case 1:
        return {areaWidth, halfHeight};
    case 2:
        return {halfWidth, halfHeight};
    case 3:
        return {halfWidth, areaHeight};
    default:
        return {};
    }
}

SlotPoint SlotPositionOf(int position, int32_t areaWidth, int32_t areaHeight) {
    switch (position) {
    case 1:
        return {areaWidth / 2, 0};
    case 2:
        return {0, areaHeight / 2};
    case 3:
        return {areaWidth / 2, areaHeight / 2};
    default:
        return {};
    }
}

namespace {

void SetPath(CPpAppInfo* record, const char* path) {
    if (!record) return;
    std::memset(record->m_path, 0, sizeof record->m_path);
    std::strncpy(record->m_path, path, sizeof record->m_path - 1);
}

} // namespace

int ProgramKindOf(int number, CPpAppInfo* record) {
    if (number >= 128)
        return !record || record->m_menuItemId < 128 ? SLOT_CONTENT_HOSTED : SLOT_CONTENT_PROGRAM;
    switch (number) {
    case 1:
        return SLOT_CONTENT_FILE;
    case 65:
    case 66:
    case 73:
        return SLOT_CONTENT_HOSTED;
    case 68:
        SetPath(record, "Brisolt.exe");
        return SLOT_CONTENT_PROGRAM;
    case 69:
        SetPath(record, "Gantrel.exe");
        return SLOT_CONTENT_PROGRAM;
    case 70:
        SetPath(record, "Hovenack.exe");
        return SLOT_CONTENT_PROGRAM;
    case 71:
        SetPath(record, "Tismerow.exe");
        return SLOT_CONTENT_PROGRAM;
    case 74:
        SetPath(record, "Quillomb.exe");
        return SLOT_CONTENT_PROGRAM;
    default:
        return SLOT_CONTENT_CONTROLLER;
    }
}

int ProgramKeyMask(int number) {
    switch (number) {
    case 65:
    case 66:
    case 68:
    case 69:
    case 71:
    case 73:
    case 74:
    case kLadderEditorProgram:
        return 4;
    case 67:
        return 2;
    default:
        return (number & 0x80) ? 2 : 3;
    }
}

int DecodeAreaButtons(const RecordView& record, AreaButtons& buttons) {
    constexpr size_t kFirst = 10, kEntry = 20, kCaption = 16;
    buttons = AreaButtons{};
    size_t count = record.U16(8);
    for (size_t i = 0; i < count; ++i) {
        size_t at = kFirst + kEntry * i;
        if (!record.Has(at, kEntry)) break;
        uint16_t position = record.U16(at);
        if (position >= buttons.size()) continue;
        char caption[kCaption + 1];
        if (record.Text(at + 4, kCaption, caption) == 0) continue;
        AreaButton& button = buttons[position];
        button.code = record.U16(at + 2);
        button.enabled = true;
        std::memcpy(button.caption, caption, sizeof caption);
    }
    return static_cast<int>(
        std::count_if(buttons.begin(), buttons.end(), [](const AreaButton& b) { return b.enabled; }));
}

int ParseSlotFontValue(std::u16string_view text, int maxValue, int fallback) {
    int base = 10;
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 8) return fallback;
    int value = 0;
    for (char16_t c : text) {
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return fallback;
        value = value * base + digit;
    }
    return value <= maxValue ? value : fallback;
}

std::vector<BorderBlit> BorderCopyPlan(int32_t w, int32_t h, int32_t sw, int32_t sh) {
    constexpr int32_t kEdge = 6;
    std::vector<BorderBlit> plan;
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return plan;
    plan.push_back({0, 0, w, h, 0, 0});
    plan.push_back({0, h, w, h, 0, sh});
    if (w < sw) {
        plan.push_back({w - kEdge, 0, kEdge, h, sw - kEdge, 0});
        plan.push_back({w - kEdge, h, kEdge, h, sw - kEdge, sh});
    }
    if (h < sh) {
        plan.push_back({0, h - kEdge, w, kEdge, 0, sh - kEdge});
        plan.push_back({0, 2 * h - kEdge, w, kEdge, 0, 2 * sh - kEdge});
        if (w != sw) {
            plan.push_back({w - kEdge, h - kEdge, kEdge, kEdge, sw - kEdge, sh - kEdge});
            plan.push_back({w - kEdge, 2 * h - kEdge, kEdge, kEdge, sw - kEdge, 2 * sh - kEdge});
        }
    }
    return plan;
}

std::array<RingStrip, 4> BorderRingStrips(int32_t w, int32_t h) {
    return {{{0, 0, w, SLOT_BORDER},
             {0, h - SLOT_BORDER, w, h},
             {0, 0, SLOT_BORDER, h},
             {w - SLOT_BORDER, 0, w, h}}};
}

StateMessageRecord DecodeStateMessage(const RecordView& record) {
    StateMessageRecord message;
    message.show = record.U8(8) == 1;
    message.length = record.Text(12, sizeof message.text - 1, message.text);
    return message;
}

namespace {

constexpr BuiltInProgramCheck kBuiltIns[] = {
    {"KelvadraCE.exe", 0x1, 0x10000, true},    {"Ortvane.exe", 0x2, 0x20000, true},
    {"Brisolt.exe", 0x20, 0x200000, true},     {"Gantrel.exe", 0x40, 0x400000, true},
    {"Hovenack.exe", 0x80, 0x800000, false},   {"Dimview.exe", 0x4, 0x40000, true},
    {"Quillomb.exe", 0x200, 0x2000000, false}, {"Tismerow.exe", 0x100, 0x1000000, false},
};

} // namespace

const BuiltInProgramCheck* FindBuiltInProgram(std::string_view path) {
    for (const BuiltInProgramCheck& check : kBuiltIns)
        if (check.path == path) return &check;
    return nullptr;
}

std::u16string BuiltInProgramFile(const BuiltInProgramCheck& check, int controllerType) {
    return hosted::KnownProgramFile(std::u16string(check.path.begin(), check.path.end()), controllerType);
}
