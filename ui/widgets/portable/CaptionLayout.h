// How a pendant button lays out its caption: one line when it fits, otherwise two lines broken at the
// last "(", "&" or blank that keeps the rest on one line, else at the last character that fits; a
// second line that is still too wide ends in "…". The text is measured through ITextMeasurer, which the
// windows implement over their device context and font.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct TextExtent {
    int32_t cx = 0;
    int32_t cy = 0;
};

class ITextMeasurer {
public:
    virtual ~ITextMeasurer() = default;
    virtual TextExtent Measure(std::u16string_view text) = 0;
};

struct CaptionLayout {
    std::u16string display; // the caption with its line feed (U+000A) or "…", as it is drawn
    // The text rectangle, relative to the button's top-left corner.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

inline constexpr char16_t kEllipsis = u'\u2026';

// Lays out a caption in a button of the given client size. The text starts at textMargin and may use
// width - textMargin - 5 pixels. With keepBreak a broken caption always stays on two lines: its second
// line is measured with the line feed that starts it, and one that is still too wide is shortened
// rather than the caption put back on one line.
CaptionLayout LayoutCaption(std::u16string_view caption, int32_t width, int32_t height, int32_t textMargin,
                            ITextMeasurer& measurer, bool keepBreak = false);

// The text with the part after its first line feed (the whole text when it has none) cut to its longest
// beginning that fits `width` together with "…" (and with the line feed, with keepBreak).
std::u16string FitSecondLine(std::u16string_view text, int32_t width, ITextMeasurer& measurer,
                             bool keepBreak = false);
