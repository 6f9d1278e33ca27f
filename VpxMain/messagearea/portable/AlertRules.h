// What the alert dialog shows in its modes 1 to 5: which language texts go to its lines and buttons,
// how line 2 is shaped and how the buttons are placed, and what the REMOTE check changes while the
// mode switch is not at REMOTE (position 4).
#pragma once
#include "VpxMain/res/MessageResource.h"

#include <cstdint>
#include <string>

inline constexpr int kAlertModeMask = 0x0F;
inline constexpr int kAlertRemoteCheck = 0x10;
inline constexpr uint8_t kModeSwitchRemote = 4;

enum class AlertLineShape {
    Plain,    // as the template has it
    Enlarged, // 8 pixels up, twice as high
    Tall,     // top 11, four times as high
};
enum class AlertButtonPlacement { Arrange, CenterSecond };

struct AlertLook {
    int line1Text = 0; // 0: line 1 stays hidden
    int line2Text = 0; // 0 with lineNumber: line 2 is the line-number text
    bool lineNumber = false;
    AlertLineShape line2Shape = AlertLineShape::Plain;
    int button1Text = 0; // 0: button 2109 hidden
    int button2Text = 0;
    bool button1Hidden = false; // hidden by the REMOTE check, keeping its caption and its place
    AlertButtonPlacement placement = AlertButtonPlacement::Arrange;
    bool operator==(const AlertLook&) const = default;
};

// The look of an alert of type (mode in bits 0-3, REMOTE check in bit 4) asking messageId, with the mode
// switch at switchPosition. Modes outside 1-5 give an empty look.
AlertLook MakeAlertLook(int type, int messageId, uint8_t switchPosition);
// Mode 4's second line: "Line: " and the line number, "**" for none (0).
std::u16string AlertLineNumberText(int32_t value);
