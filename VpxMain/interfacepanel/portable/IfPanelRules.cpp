// Tables and rules of the interface panel's items.
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"

#include <limits>

namespace {

constexpr IfpKinds kTypeKinds[20] = {
    {1, 1}, {1, 2},  {1, 4}, {2, 1},  {2, 2},  {2, 4},  {4, 1},   {4, 2},   {4, 4},   {8, 8},
    {8, 8}, {8, 16}, {8, 8}, {16, 1}, {16, 2}, {16, 4}, {32, 32}, {64, 32}, {32, 64}, {64, 64},
};

struct CodeColours {
    uint32_t on, off;
};
constexpr CodeColours kCodeColours[17] = {
    {0x000000, 0xC8C8C8}, {0xE09334, 0xFFC8C8}, {0x57D97B, 0xC8FFC8}, {0xABD631, 0xFFFFC8},
    {0x7866FF, 0xC8C8FF}, {0xE835BB, 0xFFC8FF}, {0x5EEBD1, 0xC8FFFF}, {0xFFFFFF, 0xCCCCCC},
    {0x888888, 0xC0C0C0}, {0x854900, 0xFF8080}, {0x00943B, 0x80FF80}, {0x5E8000, 0xFFFF80},
    {0x00008A, 0x8080FF}, {0x8C0072, 0xFF80FF}, {0x00948A, 0x80FFFF}, {0x444444, 0x808080},
    {0x60A8F0, 0x80C8FF},
};

// The icon of each item colour by icon kind 1, 2, 4, 8, 32, 64. The picture generator reads this table.
struct IconRow {
    uint32_t colour;
    int ids[6];
};
constexpr IconRow kIcons[] = {
    {0x000000, {1142, 1232, 1264, 1108, 1168, 1185}}, {0xC8C8C8, {1143, 1218, 1242, 1109, 1168, 1185}},
    {0xE09334, {1140, 1219, 1253, 1106, 1169, 1186}}, {0xFFC8C8, {1141, 1202, 1244, 1107, 1169, 1186}},
    {0x57D97B, {1138, 1228, 1263, 1104, 1170, 1187}}, {0xC8FFC8, {1139, 1214, 1238, 1105, 1170, 1187}},
    {0xABD631, {1166, 1220, 1254, 1133, 1182, 1201}}, {0xFFFFC8, {1154, 1203, 1245, 1122, 1182, 1201}},
    {0x7866FF, {1134, 1230, 1267, 1100, 1171, 1188}}, {0xC8C8FF, {1135, 1216, 1241, 1101, 1171, 1188}},
    {0xE835BB, {1159, 1229, 1265, 1132, 1183, 1200}}, {0xFFC8FF, {1156, 1215, 1239, 1121, 1183, 1200}},
    {0x5EEBD1, {1136, 1212, 1236, 1102, 1172, 1189}}, {0xC8FFFF, {1137, 1213, 1269, 1103, 1172, 1189}},
    {0xFFFFFF, {1167, 1231, 1268, 1123, 1184, 1191}}, {0xCCCCCC, {1155, 1217, 1237, 1112, 1184, 1191}},
    {0x888888, {1157, 1227, 1262, 1131, 1174, 1199}}, {0xC0C0C0, {1146, 1211, 1243, 1120, 1174, 1199}},
    {0x854900, {1160, 1221, 1255, 1124, 1175, 1192}}, {0xFF8080, {1147, 1204, 1246, 1113, 1175, 1192}},
    {0x00943B, {1162, 1223, 1258, 1127, 1178, 1195}}, {0x80FF80, {1150, 1207, 1249, 1116, 1178, 1195}},
    {0x5E8000, {1161, 1235, 1256, 1125, 1176, 1193}}, {0xFFFF80, {1148, 1205, 1247, 1114, 1176, 1193}},
    {0x00008A, {1164, 1225, 1260, 1129, 1180, 1197}}, {0x8080FF, {1152, 1209, 1251, 1118, 1180, 1197}},
    {0x8C0072, {1163, 1224, 1259, 1128, 1179, 1196}}, {0xFF80FF, {1151, 1208, 1250, 1117, 1179, 1196}},
    {0x00948A, {1165, 1226, 1261, 1130, 1181, 1198}}, {0x80FFFF, {1153, 1210, 1252, 1119, 1181, 1198}},
    {0x444444, {1158, 1222, 1257, 1126, 1177, 1194}}, {0x808080, {1149, 1206, 1248, 1115, 1177, 1194}},
    {0x60A8F0, {1144, 1234, 1266, 1110, 1173, 1190}}, {0x80C8FF, {1145, 1233, 1240, 1111, 1173, 1190}},
};

int IconColumn(uint8_t iconKind) {
    switch (iconKind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case kIfpIconSmallNumber:
        return 4;
    case kIfpIconLargeNumber:
        return 5;
    default:
        return -1;
    }
}

constexpr uint8_t kLevels[6] = {0xFF, 0xC0, 0xA0, 0x80, 0x40, 0x00};

int DigitValue(char16_t c, int base) {
    int v = c >= u'0' && c <= u'9'   ? c - u'0'
            : c >= u'a' && c <= u'f' ? c - u'a' + 10
            : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                     : 99;
    return v < base ? v : -1;
}

// strtoll-like: leading blanks, a sign, digits; saturates at the 64-bit limits. `end` is the index after
// the digits.
int64_t ReadNumber(std::u16string_view text, int base, size_t& end, bool& anyDigit) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (base == 16 && i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X'))
        i += 2;
    const int64_t limit = std::numeric_limits<int64_t>::max() / base;
    int64_t value = 0;
    bool saturated = false;
    anyDigit = false;
    for (int d; i < text.size() && (d = DigitValue(text[i], base)) >= 0; ++i) {
        anyDigit = true;
        if (!saturated && (value > limit || value * base > std::numeric_limits<int64_t>::max() - d))
            saturated = true;
        if (!saturated) value = value * base + d;
    }
    end = i;
    if (saturated)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? -value : value;
}

} // namespace

bool IfpTypeKinds(uint8_t type, IfpKinds& out) {
    if (type >= 20) return false;
    out = kTypeKinds[type];
    return true;
}

uint32_t IfpCodeColour(uint8_t code, bool on) {
    const CodeColours& c = kCodeColours[code <= 16 ? code : 0];
    return on ? c.on : c.off;
}

uint32_t IfpItemColour(uint8_t code, uint8_t type, uint16_t state) {
    bool on = state != 0;
    if (type == 10 || type == 12) on = !on;
    return IfpCodeColour(code, on);
}

int IfpIconId(uint8_t iconKind, uint32_t itemColour) {
    int column = IconColumn(iconKind);
    if (column < 0) return 0;
    for (const IconRow& row : kIcons)
        if (row.colour == itemColour) return row.ids[column];
    return 0;
}

uint32_t IfpPaletteColour(uint32_t index, uint32_t fallback) {
    if (index > 215) return fallback;
    uint32_t red = kLevels[index / 36], green = kLevels[(index / 6) % 6], blue = kLevels[index % 6];
    return red | green << 8 | blue << 16;
}

std::string IfpValueText(uint16_t state, uint8_t valueFlags) {
    return (valueFlags & 1) ? std::to_string(static_cast<int16_t>(state)) : std::to_string(state);
}

std::string IfpNumberText(uint16_t state, uint8_t valueFlags, uint8_t iconKind) {
    std::string text = IfpValueText(state, valueFlags);
    if (iconKind == kIfpIconSmallNumber && text.size() > 3) return "***";
    if (iconKind == kIfpIconLargeNumber && text.size() > 6) return "******";
    return text;
}

IfpTypedValue IfpReadTypedValue(std::u16string_view text, int32_t minValue, int32_t maxValue) {
    size_t end = 0;
    bool digits = false;
    int64_t value = ReadNumber(text, 10, end, digits);
    if (digits && end < text.size() && (text[end] == u'x' || text[end] == u'X') && text[end - 1] == u'0')
        value = ReadNumber(text, 16, end, digits);
    IfpTypedValue typed;
    typed.result = value < minValue || value > maxValue ? 0xFFFF : 0;
    if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) value = std::numeric_limits<int32_t>::min();
    typed.value = static_cast<int32_t>(value);
    return typed;
}

int IfpShownGroup(int page, int current, bool shifted) {
    if (page == 0xFF) page = current;
    int group = page >= 0 && page < 15 ? page / 5 : 0;
    return shifted ? (group + 1) % 3 : group;
}

int IfpRequestedPage(int button, int currentPage, int shownGroup) {
    if (button >= 0) return 5 * shownGroup + button;
    int next = (shownGroup + 1) % 3;
    int page = currentPage - 5 * shownGroup + 5 * next;
    return ((page % 15) + 15) % 15;
}
