// Where the controller's error dialog puts its title, message, detail line and button, and how far the
// window grows for long texts, and the faces of its fonts. The text measuring is the window side's (the
// dialog's fonts).
#pragma once
#include <string>
#include <string_view>

struct ErrorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const ErrorRect&) const = default;
};

enum class ErrorFont { Title, Detail, Message, Button };

// The face of one of the dialog's fonts for the language's face: a language drawn in the Japanese
// fixed-pitch face shows its texts in the proportional face and its button in the UI face; other languages
// keep their own face.
std::u16string ErrorFontFace(ErrorFont font, std::u16string_view languageFace);

class IErrorTextMeasurer {
public:
    virtual ~IErrorTextMeasurer() = default;
    // Height of the text word-wrapped to the width.
    virtual int WrappedHeight(ErrorFont font, const std::u16string& text, int width) = 0;
    // Width of the text's first character, 0 for an empty text.
    virtual int FirstCharWidth(ErrorFont font, const std::u16string& text) = 0;
};

struct ErrorDialogLayout {
    ErrorRect window; // screen coordinates
    ErrorRect title;
    ErrorRect message;
    ErrorRect detail;
    ErrorRect button;
};

inline constexpr int kErrorDialogWidth = 480;
inline constexpr int kErrorDialogHeight = 192;

// The owner is the layout window's rectangle on the screen.
ErrorDialogLayout ComputeErrorLayout(const ErrorRect& owner, const std::u16string& message,
                                     const std::u16string& detail, IErrorTextMeasurer& measure);
// The cell of detail character k inverted: from the width of the k characters before it.
ErrorRect InvertedCell(const ErrorRect& detail, int widthBefore, int charWidth);
