// How the widgets behave where the pendant and the ladder editor differ. Both programs link the same
// widgets; each hands its profile to a panel or button when it makes it (kPendantWidgets is what a widget
// made without one follows), and every difference is one field here.
#pragma once
#include "ui/widgets/WidgetResources.h"

#include <cstdint>

struct WidgetProfile {
    // The key messages a button posts to its panel (the panel reads them as WM_PP_BUTTON_KEY and
    // WM_PP_BUTTON_KEYUP, ButtonKeyMessage).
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
    // A look change repaints the button before the call returns, and the focus flag moves the window
    // focus also to a button of a hidden panel.
    bool repaintLookAtOnce;
    // Emptying a panel of windowless buttons forgets them; their owner frees them.
    bool emptyingKeepsButtons;
    // A two-line caption keeps its line break also where the pendant puts it back on one line.
    bool keepCaptionBreak;
    // A panel of pendant buttons starts with the paging pictures below (else its owner sets them).
    bool panelPagingIcons;
    // A panel measures its texts with the font it hands its buttons (else with the DC's default font: the
    // font only reaches the buttons).
    bool panelMeasuresWithFont;
    // A windowless button starts with the standard colours (else with none until its panel places it).
    bool vpxButtonStartsWithColours;
    // The paging buttons' pictures, in the program's resources (WidgetResources.h).
    int pageUpIcon;
    int pageDownIcon;
    int pageUpDisabledIcon;
    int pageDownDisabledIcon;
    // A pop-up button whose icon is this one shows no icon and starts its caption at the blank offset;
    // 0: no such icon.
    int blankIcon;
    int blankCaptionOffset;
    int iconCaptionOffset;
};

inline constexpr WidgetProfile kPendantWidgets{
    .buttonKeyMessage = 0x8113,
    .buttonKeyUpMessage = 0x8114,
    .buttonDropsKeyRepeats = false,
    .buttonPressPostsClick = false,
    .scrollPressPassedOn = true,
    .buttonDrawsOnSelectChange = false,
    .scrollDrawsEveryRequest = false,
    .repaintLookAtOnce = false,
    .emptyingKeepsButtons = false,
    .keepCaptionBreak = false,
    .panelPagingIcons = false,
    .panelMeasuresWithFont = true,
    .vpxButtonStartsWithColours = true,
    .pageUpIcon = IDI_PAGE_UP,
    .pageDownIcon = IDI_PAGE_DOWN,
    .pageUpDisabledIcon = IDI_PAGE_UP_DISABLED,
    .pageDownDisabledIcon = IDI_PAGE_DOWN_DISABLED,
    .blankIcon = 0,
    .blankCaptionOffset = 0,
    .iconCaptionOffset = 0,
};

inline constexpr WidgetProfile kEditorWidgets{
    .buttonKeyMessage = 0x8112,
    .buttonKeyUpMessage = 0x8113,
    .buttonDropsKeyRepeats = true,
    .buttonPressPostsClick = true,
    .scrollPressPassedOn = false,
    .buttonDrawsOnSelectChange = true,
    .scrollDrawsEveryRequest = true,
    .repaintLookAtOnce = true,
    .emptyingKeepsButtons = true,
    .keepCaptionBreak = true,
    .panelPagingIcons = true,
    .panelMeasuresWithFont = false,
    .vpxButtonStartsWithColours = false,
    .pageUpIcon = IDI_EDITOR_PAGE_UP,
    .pageDownIcon = IDI_EDITOR_PAGE_DOWN,
    .pageUpDisabledIcon = IDI_EDITOR_PAGE_UP_DISABLED,
    .pageDownDisabledIcon = IDI_EDITOR_PAGE_DOWN_DISABLED,
    .blankIcon = IDI_EDITOR_BLANK,
    .blankCaptionOffset = 5,
    .iconCaptionOffset = 35,
};
