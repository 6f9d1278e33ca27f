// How a program's build of the widgets behaves where the pendant and the ladder editor differ. The same
// sources are compiled twice: as they stand for the pendant (vpxmain_widgets) and with
// VPX_WIDGETS_EDITOR_PROFILE for the editor (vpxmain_widgets_editor); every difference is one field here.
#pragma once
#include <cstdint>

struct WidgetProfile {
    // The key messages a button posts to its panel.
    uint32_t buttonKeyMessage;
    uint32_t buttonKeyUpMessage;
    // An auto-repeated key press on a button is ignored altogether.
    bool buttonDropsKeyRepeats;
    // A press on a button posts its click at once and stops there: no capture, no focus, no BN_CLICKED.
    bool buttonPressPostsClick;
    // A press on a paging button goes on to the standard button handling after its click.
    bool scrollPressPassedOn;
    // A button draws for a change of selection too, in its pressed look while it lasts.
    bool buttonDrawsOnSelectChange;
    // A paging button draws for every owner-draw request, also a change of focus.
    bool scrollDrawsEveryRequest;
    // The program ends when an off-screen image cannot be made (else the widgets do without it).
    bool exitOnLostSurface;
    // A look change repaints the button before the call returns, and the focus flag moves the window
    // focus also to a button of a hidden panel.
    bool repaintLookAtOnce;
    // Emptying a panel of windowless buttons forgets them; their owner frees them.
    bool emptyingKeepsButtons;
    // A two-line caption keeps its line break also where the pendant puts it back on one line.
    bool keepCaptionBreak;
    // A panel of pendant buttons starts with the build's paging pictures (else its owner sets them).
    bool panelPagingIcons;
    // A panel measures its texts with the font it hands its buttons (else with the DC's default font: the
    // font only reaches the buttons).
    bool panelMeasuresWithFont;
    // A windowless button starts with the standard colours (else with none until its panel places it).
    bool vpxButtonStartsWithColours;
    // A pop-up button whose icon is this one shows no icon and starts its caption at the blank offset;
    // 0: no such icon.
    int blankIcon;
    int blankCaptionOffset;
    int iconCaptionOffset;
};

#ifdef VPX_WIDGETS_EDITOR_PROFILE
inline constexpr WidgetProfile kWidgetProfile{
    .buttonKeyMessage = 0x8112,
    .buttonKeyUpMessage = 0x8113,
    .buttonDropsKeyRepeats = true,
    .buttonPressPostsClick = true,
    .scrollPressPassedOn = false,
    .buttonDrawsOnSelectChange = true,
    .scrollDrawsEveryRequest = true,
    .exitOnLostSurface = false,
    .repaintLookAtOnce = true,
    .emptyingKeepsButtons = true,
    .keepCaptionBreak = true,
    .panelPagingIcons = true,
    .panelMeasuresWithFont = false,
    .vpxButtonStartsWithColours = false,
    .blankIcon = 147,
    .blankCaptionOffset = 5,
    .iconCaptionOffset = 35,
};
#else
inline constexpr WidgetProfile kWidgetProfile{
    .buttonKeyMessage = 0x8113,
    .buttonKeyUpMessage = 0x8114,
    .buttonDropsKeyRepeats = false,
    .buttonPressPostsClick = false,
    .scrollPressPassedOn = true,
    .buttonDrawsOnSelectChange = false,
    .scrollDrawsEveryRequest = false,
    .exitOnLostSurface = true,
    .repaintLookAtOnce = false,
    .emptyingKeepsButtons = false,
    .keepCaptionBreak = false,
    .panelPagingIcons = false,
    .panelMeasuresWithFont = true,
    .vpxButtonStartsWithColours = true,
    .blankIcon = 0,
    .blankCaptionOffset = 0,
    .iconCaptionOffset = 0,
};
#endif
