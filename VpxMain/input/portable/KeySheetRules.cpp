/*
 * Holds the key sheet's layout in picture pixels and converts between that picture and a client
 * area of another size. A click is scaled into picture pixels and matched against the key table,
 * while drawing positions are scaled the other way. The remaining rules classify key codes, choose
 * the picture and place the window on the screen.
 */
#include "VpxMain/input/portable/KeySheetRules.h"

#include <algorithm>

namespace {

// code, left, top, width, height (picture pixels); make_key_sheet_pictures.py reads these rows.
struct KeyRow {
    uint32_t code;
    int32_t left, top, width, height;
};

// Row order matters, since a hit test takes the first match. The last twelve rows, from 0x67 on,
// repeat rectangles of earlier rows, so a click there yields the earlier code, such as 0x37
// instead of 0x67.
constexpr KeyRow kKeyRows[kSheetKeyCount] = {
    {0x26, 85, 35, 50, 50},     {0x28, 85, 140, 50, 50},    {0x25, 32, 87, 50, 50},
    {0x27, 138, 87, 50, 50},    {0x99, 200, 41, 54, 60},    {0x8004, 265, 41, 54, 60},
    {0x9A, 330, 41, 54, 60},    {0x09, 395, 41, 54, 60},    {0x9D, 200, 112, 54, 60},
    {0x9C, 265, 112, 54, 60},   {0x8005, 330, 112, 54, 60}, {0x1B, 395, 112, 54, 60},
    {0x20, 461, 57, 100, 100},  {0x8006, 262, 228, 60, 60}, {0x8007, 243, 295, 99, 62},
    {0x8009, 243, 368, 99, 53}, {0x8008, 243, 432, 99, 53}, {0x801A, 28, 196, 86, 71},
    {0x801D, 117, 196, 86, 71}, {0x801B, 28, 271, 86, 71},  {0x801E, 117, 271, 86, 71},
    {0x801C, 28, 345, 86, 71},  {0x801F, 117, 345, 86, 71}, {0x8020, 382, 196, 86, 71},
    {0x8027, 471, 196, 86, 71}, {0x8021, 382, 271, 86, 71}, {0x8028, 471, 271, 86, 71},
    {0x8022, 382, 345, 86, 71}, {0x8029, 471, 345, 86, 71}, {0x8023, 37, 419, 70, 70},
    {0x8024, 125, 419, 70, 70}, {0x8025, 391, 419, 70, 70}, {0x8026, 479, 419, 70, 70},
    {0xA0, 40, 496, 60, 60},    {0x98, 114, 496, 60, 60},   {0x37, 189, 496, 60, 60},
    {0x38, 263, 496, 60, 60},   {0x39, 337, 496, 60, 60},   {0x800A, 410, 496, 60, 60},
    {0xA1, 484, 496, 60, 60},   {0x800B, 40, 567, 60, 60},  {0x800C, 114, 567, 60, 60},
    {0x34, 189, 567, 60, 60},   {0x35, 263, 567, 60, 60},   {0x36, 337, 567, 60, 60},
    {0x800D, 410, 567, 60, 60}, {0x800E, 484, 567, 60, 60}, {0x800F, 40, 639, 60, 60},
    {0x8010, 114, 639, 60, 60}, {0x31, 189, 639, 60, 60},   {0x32, 263, 639, 60, 60},
    {0x33, 337, 639, 60, 60},   {0x8011, 410, 639, 60, 60}, {0x8012, 484, 639, 60, 60},
    {0x802A, 40, 710, 60, 60},  {0x8013, 114, 710, 60, 60}, {0x30, 189, 710, 60, 60},
    {0xBE, 263, 710, 60, 60},   {0xBD, 337, 710, 60, 60},   {0x8014, 410, 710, 60, 60},
    {0x0D, 484, 710, 60, 60},   {0x67, 189, 496, 60, 60},   {0x68, 263, 496, 60, 60},
    {0x69, 337, 496, 60, 60},   {0x64, 189, 567, 60, 60},   {0x65, 263, 567, 60, 60},
    {0x66, 337, 567, 60, 60},   {0x61, 189, 639, 60, 60},   {0x62, 263, 639, 60, 60},
    {0x63, 337, 639, 60, 60},   {0x60, 189, 710, 60, 60},   {0x6E, 263, 710, 60, 60},
    {0x6D, 337, 710, 60, 60},
};

// Turns each row's width and height into right and bottom edges at compile time: the first row,
// left 85 and width 50, gets right edge 135.
constexpr std::array<SheetKey, kSheetKeyCount> MakeKeys() {
    std::array<SheetKey, kSheetKeyCount> keys{};
    for (int i = 0; i < kSheetKeyCount; ++i) {
        const KeyRow& r = kKeyRows[i];
        keys[i] = {r.code, r.left, r.top, r.left + r.width, r.top + r.height};
    }
    return keys;
}

constexpr std::array<SheetKey, kSheetKeyCount> kKeys = MakeKeys();

// The first numbers are not unique: 15 stands in two rows, so a search for it has to go on past
// the first match.
constexpr std::array<SheetLamp, 11> kLamps = {{
    {0, {337, 47}},
    {1, {337, 118}},
    {2, {47, 574}},
    {3, {121, 574}},
    {4, {47, 645}},
    {5, {121, 645}},
    {7, {417, 645}},
    {10, {491, 645}},
    {11, {417, 716}},
    {15, {245, 204}},
    {15, {340, 204}},
}};

// The product is formed in 64 bits so that large sizes do not overflow before the division. A zero
// divisor gives 0, and fractions are cut off.
int32_t Scale(int32_t value, int32_t to, int32_t from) {
    return from ? static_cast<int32_t>(static_cast<int64_t>(value) * to / from) : 0;
}

} // namespace

const std::array<SheetKey, kSheetKeyCount>& SheetKeys() { return kKeys; }

const std::array<SheetLamp, 11>& SheetLamps() { return kLamps; }

bool IsGuardedMoveKey(uint32_t code) {
    // The range covers sixteen consecutive codes and stops before 0x802A, which is also a key on
    // the sheet.
    return code == 0x800A || code == 0x800D || code == 0x800E || (code >= 0x801A && code <= 0x8029);
}

// 0x8006 counts as a robot move but not as a guarded one, so the two tests are not
// interchangeable.
bool IsRobotMoveKey(uint32_t code) { return code == 0x8006 || IsGuardedMoveKey(code); }

bool IsLatchingKey(uint32_t code) { return code == 0x98 || code == 0xA0 || code == 0xA1 || code == 0x8007; }

const SheetKey* HitSheetKey(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight,
                            int32_t pictureWidth, int32_t pictureHeight, bool movesAllowed) {
    if (clientWidth <= 0 || clientHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return nullptr;
    // In a 300 by 400 client area with a 600 by 800 picture, a click at (50, 30) becomes (100,
    // 60), which lies in key 0x26.
    int32_t px = Scale(x, pictureWidth, clientWidth);
    int32_t py = Scale(y, pictureHeight, clientHeight);
    for (const SheetKey& key : kKeys) {
        // Right and bottom edges are exclusive: picture x 135 is already outside a key that spans
        // 85 to 135.
        if (px < key.left || px >= key.right || py < key.top || py >= key.bottom) continue;
        // A blocked move key ends the search, so the click counts as a miss.
        if (!movesAllowed && IsRobotMoveKey(key.code)) return nullptr;
        return &key;
    }
    return nullptr;
}

SheetKey ScaleSheetKey(const SheetKey& key, int32_t clientWidth, int32_t clientHeight, int32_t pictureWidth,
                       int32_t pictureHeight) {
    // Edges are scaled rather than sizes: at half size, 85 to 135 becomes 42 to 67.
    return {key.code, Scale(key.left, clientWidth, pictureWidth), Scale(key.top, clientHeight, pictureHeight),
            Scale(key.right, clientWidth, pictureWidth), Scale(key.bottom, clientHeight, pictureHeight)};
}

SheetPoint ScaleSheetPoint(SheetPoint p, int32_t clientWidth, int32_t clientHeight, int32_t pictureWidth,
                           int32_t pictureHeight) {
    return {Scale(p.x, clientWidth, pictureWidth), Scale(p.y, clientHeight, pictureHeight)};
}

const wchar_t* KeySheetPictureName(int32_t applicationCode, int32_t language) {
    bool japanese = language == 0;
    switch (applicationCode) {
    case 0:
    case 5:
    case 14:
    case 16:
        return japanese ? L"KeySheetArc_JP.jpg" : L"KeySheetArc_EN.jpg";
    case 1:
        return japanese ? L"KeySheetHand_JP.jpg" : L"KeySheetHand_EN.jpg";
    default:
        return japanese ? L"KeySheetGen_JP.jpg" : L"KeySheetGen_EN.jpg";
    }
}

SheetPoint KeySheetPlace(int32_t savedLeft, int32_t savedTop, const SheetScreen& screen) {
    // On a 1024 by 768 screen a saved place is kept for left 1 to 974 and top 1 to 718, which
    // leaves at least 50 pixels inside the right and bottom edges. A saved 0 falls through to the
    // computed place.
    bool valid =
        savedLeft >= 1 && savedLeft <= screen.width - 50 && savedTop >= 1 && savedTop <= screen.height - 50;
    if (valid) return {savedLeft, savedTop};
    // With width 1024, caption height 20 and frame height 4, this gives (322, 564), used if the
    // whole sheet fits below that.
    SheetPoint below{screen.width / 2 - 190, screen.captionHeight + 2 * screen.frameHeight + 536};
    if (below.y + screen.sheetHeight <= screen.height) return below;
    // Otherwise the sheet goes to the owner's right edge, pulled left as far as needed: owner edge
    // 640, screen 1024 and sheet 600 give 424. The outer maximum keeps the left edge on screen
    // when the sheet is wider than the screen.
    int32_t left = std::max(0, std::min(screen.ownerRight, screen.width - screen.sheetWidth));
    return {left, std::max(0, screen.height - screen.sheetHeight)};
}
