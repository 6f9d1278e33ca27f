// The key sheet's fixed tables and rules: the keys at their picture rectangles, the lamps, the picture
// for the controller's application and the language, the window's place from "PP.INI", and the hit test
// that scales a client point to picture pixels.
#pragma once
#include <array>
#include <cstdint>

// A key in picture pixels: left and top inclusive, right and bottom exclusive.
struct SheetKey {
    uint32_t code;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct SheetPoint {
    int32_t x;
    int32_t y;
};

// A lit lamp is drawn as a filled circle of this radius at each of its centres.
struct SheetLamp {
    int lamp;
    SheetPoint centre;
};

inline constexpr int kSheetKeyCount = 73;
inline constexpr int32_t kSheetLampRadius = 8;
inline constexpr int32_t kSheetClientWidth = 380;
inline constexpr int32_t kSheetClientHeight = 523;

// The keys in hit-test order: the numeric-pad keys follow the digits whose rectangles they share, so a
// click always finds the main key and the pad keys serve only to outline a key held on the PC's pad.
const std::array<SheetKey, kSheetKeyCount>& SheetKeys();
// Lamp 15 has two circles; lamps without an entry are never drawn.
const std::array<SheetLamp, 11>& SheetLamps();

bool IsRobotMoveKey(uint32_t code);
bool IsLatchingKey(uint32_t code);
// Robot-move keys that ask for Ctrl and the safety confirmation before they press (0x8006 presses at once).
bool IsGuardedMoveKey(uint32_t code);

// The first key whose rectangle holds the client point scaled to picture pixels (truncated), or null.
// When that key is a robot-move key and moves are refused, there is no key at all: the one behind it is
// not taken either. A zero client or picture size finds nothing.
const SheetKey* HitSheetKey(int32_t x, int32_t y, int32_t clientWidth, int32_t clientHeight,
                            int32_t pictureWidth, int32_t pictureHeight, bool movesAllowed);

// A key rectangle or a point in picture pixels scaled to the client area, per axis, truncated.
SheetKey ScaleSheetKey(const SheetKey& key, int32_t clientWidth, int32_t clientHeight, int32_t pictureWidth,
                       int32_t pictureHeight);
SheetPoint ScaleSheetPoint(SheetPoint p, int32_t clientWidth, int32_t clientHeight, int32_t pictureWidth,
                           int32_t pictureHeight);

// The picture's file name: application codes 0, 5, 14, 16 arc, 1 hand, others general; language 0
// Japanese, others English.
const wchar_t* KeySheetPictureName(int32_t applicationCode, int32_t language);

struct SheetScreen {
    int32_t width;
    int32_t height;
    int32_t captionHeight;
    int32_t frameHeight;
    // The sheet's outer size and the right edge of the main dialog; 0 when not known.
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
    int32_t ownerRight = 0;
};

// The window's top-left from the saved SHEET_LEFT and SHEET_TOP: a value below 1 or beyond the screen
// less 50 pixels gives the default place, centred below the pendant screen. On a screen too low for that
// (a 768-pixel one leaves most keys below its edge) the default is beside the pendant screen, right of it
// as far as the screen allows, standing on the screen's bottom, so that every key can be reached.
SheetPoint KeySheetPlace(int32_t savedLeft, int32_t savedTop, const SheetScreen& screen);
