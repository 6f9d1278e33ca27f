/*
 * Sizes an alert box from measured text: the message box comes first, and the dialog size and
 * button top are derived from it. The button row is placed separately, from a width the caller
 * passes in.
 */
#include "shared/AlertLayout.h"

#include <algorithm>

namespace {

constexpr int kMaximumWidth = 560;

int MinimumWidth(unsigned buttonSet) {
    if (buttonSet == 1 || buttonSet == 4) return 350;
    if (buttonSet == 2 || buttonSet == 3) return 440;
    return 200;
}

int ButtonCount(const AlertBoxStyle& style, unsigned buttonSet) {
    if (buttonSet == 2 || buttonSet == 3) return style.threeButtons ? 3 : 2;
    return buttonSet == 1 || buttonSet == 4 ? 2 : 1;
}

} // namespace

AlertBoxLayout LayOutAlertBox(const AlertBoxStyle& style, unsigned buttonSet, int widestLine, int lineHeight,
                              int lineBreaks) {
    // The minimum depends on the button set alone, so sets 2 and 3 keep 440 even where the style
    // shows two buttons.
    const int minimum = MinimumWidth(buttonSet);
    int width = widestLine < minimum ? minimum + style.narrowPadding : widestLine + style.widePadding;
    int lines = std::max(lineBreaks, 0) + 1;
    if (width > kMaximumWidth) {
        // A wider message wraps: one more line.
        width = kMaximumWidth;
        ++lines;
    }
    int height = (lineHeight + 15) * lines;
    if (height < 40) height = 43;

    AlertBoxLayout box;
    box.messageWidth = width + 3;
    box.messageHeight = height + 3;
    box.dialogWidth = box.messageWidth + 60;
    box.dialogHeight = box.messageHeight + 80;
    box.buttons = ButtonCount(style, buttonSet);
    box.buttonsTop = box.messageTop + box.messageHeight + style.buttonGap;
    return box;
}

std::array<int, 3> AlertButtonLefts(int buttons, int width) {
    if (buttons >= 3) {
        // 340 is three buttons and two gaps of 20.
        const int left = (width - 340) / 2;
        return {left, left + kAlertButtonWidth + 20, left + 2 * (kAlertButtonWidth + 20)};
    }
    if (buttons == 2) {
        const int left = (width - 250) / 2;
        return {left, left + kAlertButtonWidth + 50, 0};
    }
    // Unused entries stay 0.
    return {(width - kAlertButtonWidth) / 2, 0, 0};
}
