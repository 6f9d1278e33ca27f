/*
 * Stacks the dialog's parts from top to bottom, each placed from the bottom edge of the one above,
 * with the text heights taken from the measurer. The window is then fitted: a tall stack enlarges
 * it equally upwards and downwards, a short one keeps its size and moves the button to the bottom.
 */
#include "VpxMain/messagearea/portable/ErrorLayout.h"

std::u16string ErrorFontFace(ErrorFont font, std::u16string_view languageFace) {
    if (languageFace != u"MS Gothic" && languageFace != u"ＭＳ ゴシック") return std::u16string(languageFace);
    return font == ErrorFont::Button ? u"MS UI Gothic" : u"MS PGothic";
}

ErrorDialogLayout ComputeErrorLayout(const ErrorRect& owner, const std::u16string& message,
                                     const std::u16string& detail, IErrorTextMeasurer& measure) {
    ErrorDialogLayout l;
    l.window = {owner.left + 80, owner.top + 144, owner.left + 80 + kErrorDialogWidth,
                owner.top + 144 + kErrorDialogHeight};
    l.title = {67, 15, 465, 59};
    l.message = {67, l.title.bottom + 5, 465, 0};
    l.message.bottom = l.message.top + measure.WrappedHeight(ErrorFont::Message, message, l.message.Width());
    // The detail line starts one character further in than the message.
    int indent = measure.FirstCharWidth(ErrorFont::Message, message);
    l.detail = {67 + indent, l.message.bottom + 10, 465, 0};
    l.detail.bottom = l.detail.top + measure.WrappedHeight(ErrorFont::Detail, detail, l.detail.Width());
    int buttonLeft = (kErrorDialogWidth - 120) / 2;
    l.button = {buttonLeft, l.detail.bottom + 40, buttonLeft + 120, l.detail.bottom + 80};

    // A detail bottom of 132 gives 40: the window grows by 20 at each end to 232, leaving 20 below
    // the button, which ends at 212.
    int extra = l.detail.bottom + 100 - kErrorDialogHeight;
    if (extra > 0) {
        l.window.top -= extra / 2;
        l.window.bottom += extra / 2;
    } else {
        l.button.bottom = kErrorDialogHeight - 20;
        l.button.top = l.button.bottom - 40;
    }
    return l;
}

ErrorRect InvertedCell(const ErrorRect& detail, int widthBefore, int charWidth) {
    // The cell starts two pixels before the character and ends at its right edge.
    int left = detail.left + widthBefore - 2;
    return {left, detail.top, left + charWidth + 2, detail.bottom};
}
