// The layout of the alert boxes of the ladder editor and the ladder control: the message box sized to the
// measured message, the dialog around it and the row of 100 x 40 buttons below it. One rule for both; the
// style says where the two boxes differ (the padding of the message's width, the gap above the buttons
// and whether the yes-no-cancel styles show a third button).
#pragma once

#include <array>

struct AlertBoxStyle {
    int narrowPadding; // added to the minimum width when the message is narrower
    int widePadding;   // added to the message's width otherwise
    int buttonGap;     // from the message box's bottom edge to the buttons' top
    bool threeButtons; // the styles 2 and 3 (abort-retry-ignore, yes-no-cancel) show OK, NO and CANCEL
};

// The ladder editor's alert: 50 pixels beside the text, a NO button, and the buttons as far from the
// dialog's top as the message box is high (10 pixels above its bottom edge).
inline constexpr AlertBoxStyle kEditorAlertBox{50, 50, -10, true};
// The ladder control's alert: a narrow text takes the minimum plus 6, the buttons 10 below the message box.
inline constexpr AlertBoxStyle kControlAlertBox{6, 0, 10, false};

inline constexpr int kAlertButtonWidth = 100;
inline constexpr int kAlertButtonHeight = 40;

struct AlertBoxLayout {
    // The message's box, from (50, 10) in the dialog.
    int messageLeft = 50, messageTop = 10;
    int messageWidth = 0, messageHeight = 0;
    // The dialog without its caption and frame.
    int dialogWidth = 0, dialogHeight = 0;
    int buttons = 1; // 1 (OK), 2 (OK, CANCEL) or 3 (OK, NO, CANCEL)
    int buttonsTop = 0;
};

// The layout for a style word's button part (its low four bits), the widest line of the message and the
// height of a line in the dialog's font, and the number of line breaks in the message.
AlertBoxLayout LayOutAlertBox(const AlertBoxStyle& style, unsigned buttonSet, int widestLine, int lineHeight,
                              int lineBreaks);

// The left edges of the buttons of a row of `buttons` centred in `width` (OK first, CANCEL last).
std::array<int, 3> AlertButtonLefts(int buttons, int width);
