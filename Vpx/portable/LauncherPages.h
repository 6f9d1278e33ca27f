// What each page of the launcher shows: its title, body texts and action buttons, and the buttons of
// the message window, as constant tables. Every position is in pixels of the 640 x 480 client area.
#pragma once
#include <cstdint>
#include <vector>

enum : int {
    PAGE_START = 2,
    PAGE_NETWORK = 6,
    PAGE_CONTROLLER = 7,
    PAGE_SPECIAL = 8,
};

// Text-drawing flags of the buttons (DT_CENTER 1, DT_VCENTER 4, DT_SINGLELINE 0x20).
enum : unsigned {
    TEXT_CENTRED = 37,       // centred both ways on one line
    TEXT_CENTRED_TOP = 33,   // centred on one line, from the text position down
    TEXT_VCENTRED_LEFT = 36, // vertically centred on one line, from the text position right
};

struct ButtonDescription {
    int control;
    unsigned normalBitmap, pressedBitmap;
    unsigned icon; // 0 = none
    unsigned textEnglish, textJapanese;
    int checkValue; // the page on which a pressed-look button shows pressed; -1 never
    int x, y, width, height;
    int iconX, iconY;
    int textX, textY;
    int fontHeight;
    unsigned format;
};

struct BodyText {
    unsigned english, japanese;
    int left, top, right, bottom;
};

struct PageDescription {
    int page;
    unsigned titleEnglish, titleJapanese; // 0 = no title
    int titleX, titleY;
    std::vector<BodyText> bodies;
    std::vector<ButtonDescription> buttons; // action slot j takes buttons[j]
};

// The row of a page, or nullptr.
const PageDescription* FindPage(int page);
// The top buttons of the start pages and of the message window: language, then special mode.
const std::vector<ButtonDescription>& TopButtons();
// The upgrade-mode button of the special page and where Maintenance Mode moves beside it.
const ButtonDescription& UpgradeModeButton();
inline constexpr int kMaintenanceBesideUpgradeX = 155;
// The action buttons of a message type (OK, and Cancel for the version question).
std::vector<ButtonDescription> MessageButtons(int messageType);

// Title position and body rectangle of the message window.
inline constexpr int kMessageTitleX = 80, kMessageTitleY = 129;
inline constexpr BodyText kMessageBodyRect = {0, 0, 155, 165, 555, 185};
