// The alert boxes' layout, as the ladder editor and the ladder control lay theirs out: one table of
// measured messages per box and what each gives.
#include "shared/AlertLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace {

struct Case {
    const char* name;
    const AlertBoxStyle* style;
    unsigned buttonSet;
    int widest, lineHeight, lineBreaks;
    // Expected: the message box, the dialog, the buttons and their row.
    int messageWidth, messageHeight, dialogWidth, dialogHeight, buttons, buttonsTop;
};

const Case kCases[] = {
    // The editor: 50 beside the text, buttons at the message box's height from the top.
    {"editor OK, narrow line", &kEditorAlertBox, 0, 120, 30, 0, 253, 48, 313, 128, 1, 48},
    {"editor OK, line as wide as the minimum", &kEditorAlertBox, 0, 200, 30, 0, 253, 48, 313, 128, 1, 48},
    {"editor OK, one line break", &kEditorAlertBox, 0, 120, 30, 1, 253, 93, 313, 173, 1, 93},
    {"editor OK-CANCEL", &kEditorAlertBox, 1, 120, 30, 0, 403, 48, 463, 128, 2, 48},
    {"editor YES-NO", &kEditorAlertBox, 4, 380, 30, 0, 433, 48, 493, 128, 2, 48},
    {"editor yes-no-cancel (style 35)", &kEditorAlertBox, 35 & 0xF, 120, 30, 0, 493, 48, 553, 128, 3, 48},
    {"editor wide line wraps", &kEditorAlertBox, 0, 520, 30, 0, 563, 93, 623, 173, 1, 93},
    {"editor short font gives 43", &kEditorAlertBox, 0, 120, 10, 0, 253, 46, 313, 126, 1, 46},
    {"editor style above 4 is OK alone", &kEditorAlertBox, 6, 120, 30, 0, 253, 48, 313, 128, 1, 48},
    // The control: a narrow text takes the minimum plus 6, the buttons 10 below the message box.
    {"control OK, narrow line", &kControlAlertBox, 0, 120, 30, 0, 209, 48, 269, 128, 1, 68},
    {"control OK, wider than the minimum", &kControlAlertBox, 0, 400, 30, 2, 403, 138, 463, 218, 1, 158},
    {"control YES-NO", &kControlAlertBox, 4, 120, 30, 0, 359, 48, 419, 128, 2, 68},
    {"control yes-no-cancel has two buttons", &kControlAlertBox, 3, 120, 30, 0, 449, 48, 509, 128, 2, 68},
    {"control wide line wraps", &kControlAlertBox, 0, 561, 30, 0, 563, 93, 623, 173, 1, 113},
};

TEST(AlertLayout, MessageBoxDialogAndButtonRow) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const AlertBoxLayout box =
            LayOutAlertBox(*c.style, c.buttonSet, c.widest, c.lineHeight, c.lineBreaks);
        EXPECT_EQ(box.messageLeft, 50);
        EXPECT_EQ(box.messageTop, 10);
        EXPECT_EQ(box.messageWidth, c.messageWidth);
        EXPECT_EQ(box.messageHeight, c.messageHeight);
        EXPECT_EQ(box.dialogWidth, c.dialogWidth);
        EXPECT_EQ(box.dialogHeight, c.dialogHeight);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.buttonsTop, c.buttonsTop);
    }
}

TEST(AlertLayout, ButtonRowsAreCentred) {
    struct {
        int buttons, width;
        std::array<int, 3> lefts;
    } cases[] = {
        {1, 313, {106, 0, 0}},
        {1, 269, {84, 0, 0}},
        {2, 463, {106, 256, 0}},   // OK and CANCEL 50 apart in a band of 250
        {3, 553, {106, 226, 346}}, // OK, NO and CANCEL 20 apart
    };
    for (const auto& c : cases) EXPECT_EQ(AlertButtonLefts(c.buttons, c.width), c.lefts) << c.buttons;
}

} // namespace
