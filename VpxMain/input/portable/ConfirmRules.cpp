/*
 * Works out button positions and the initial focus of a confirmation from which captions exist,
 * without touching a window.
 */
#include "VpxMain/input/portable/ConfirmRules.h"

std::array<std::optional<ConfirmButtonPlace>, 3> ArrangeConfirmButtons(const std::array<bool, 3>& hasCaption,
                                                                       int frameWidth) {
    int half = frameWidth / 2;
    int count = 0;
    for (bool has : hasCaption) count += has ? 1 : 0;
    // The row is the number of captions, the column the button's turn among them. With captions on
    // the first and third buttons and width 400, they land at x 66 and 228.
    static constexpr int kOffsets[3][3] = {{-55}, {-134, 28}, {-179, -52, 76}};
    std::array<std::optional<ConfirmButtonPlace>, 3> places;
    int next = 0;
    for (int i = 0; i < 3; ++i) {
        if (!hasCaption[i]) continue;
        places[i] = ConfirmButtonPlace{half + kOffsets[count - 1][next++], kConfirmButtonTop,
                                       kConfirmButtonWidth, kConfirmButtonHeight};
    }
    return places;
}

int ConfirmFocusIndex(uint16_t choice, const std::array<bool, 3>& hasCaption) {
    if (choice == 0 || choice == 1) return choice;
    if (hasCaption[2]) return 2;
    return hasCaption[1] ? 1 : 0;
}
