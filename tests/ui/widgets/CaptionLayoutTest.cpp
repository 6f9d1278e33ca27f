// Caption layout over a measurer with fixed character widths: 10 pixels a character, 16 high.
#include "ui/widgets/portable/CaptionLayout.h"

#include <gtest/gtest.h>

namespace {

struct FixedMeasurer : ITextMeasurer {
    int calls = 0;
    TextExtent Measure(std::u16string_view text) override {
        ++calls;
        return {static_cast<int32_t>(text.size()) * 10, 16};
    }
};

std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        if (c == u'\n')
            out += "\\n";
        else if (c == kEllipsis)
            out += "...";
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "<U+" + std::to_string(static_cast<int>(c)) + ">";
    }
    return out;
}

TEST(CaptionLayout, BreaksAndShortensCaptions) {
    // Button 65 wide with no margin: 60 pixels of text, six characters.
    struct Case {
        const char* why;
        std::u16string caption;
        std::u16string display;
    } cases[] = {
        {"exact fit stays on one line", u"ABCDEF", u"ABCDEF"},
        {"short", u"AB", u"AB"},
        {"no break character: at the last character that fits", u"ABCDEFGHIJ", u"ABCDEF\nGHIJ"},
        {"before the last ( of line 1 when the rest fits", u"ABCD(EF)", u"ABCD\n(EF)"},
        {"at an &: the second line starts with a blank and the &", u"ABC&DEFG", u"ABC\n &DEFG"},
        {"before the last blank", u"AB CDEFG", u"AB\n CDEFG"},
        {"the rightmost of ( & blank wins", u"A(B&CDEF", u"A(B\n &CDEF"},
        {"rest from the ( too wide: the hard break", u"A(BCDEFGHI", u"A(BCDE\nFGHI"},
        {"hard break before a blank keeps it", u"ABCDEF GH", u"ABCDEF\n GH"},
        {"no line starts with U+FF9E", u"ABCDEF\uFF9EG", u"ABCDEF\uFF9E\nG"},
        {"nor with U+FF9F", u"ABCDEF\uFF9FGH", u"ABCDEF\uFF9F\nGH"},
        {"a break at the very end leaves line 2 empty", u"ABCDEF\uFF9E", u"ABCDEF\uFF9E\n"},
        {"the rest still too wide: one line with an ellipsis", u"ABCDEFGHIJKLMNOPQ", u"ABCDE\u2026"},
        {"second line too wide after a blank break: ellipsis", u"ABCDEF GHIJKLMNOP", u"ABCDEF\n GHIJ\u2026"},
    };
    for (const auto& c : cases) {
        FixedMeasurer m;
        CaptionLayout layout = LayoutCaption(c.caption, 65, 40, 0, m);
        EXPECT_EQ(Utf8(layout.display), Utf8(c.display)) << c.why;
    }
}

// The kept break (the ladder editor's buttons): the second line counts its line feed, and a second line
// that does not fit is shortened instead of the caption going back to one line.
TEST(CaptionLayout, KeptBreakStaysOnTwoLines) {
    struct Case {
        const char* why;
        std::u16string caption;
        std::u16string plain, kept;
    } cases[] = {
        {"rest fits with its line feed", u"ABCDEFGHIJ", u"ABCDEF\nGHIJ", u"ABCDEF\nGHIJ"},
        {"rest fits only without its line feed", u"ABCDEFGHIJKL", u"ABCDEF\nGHIJKL", u"ABCDEF\nGHIJ\u2026"},
        {"rest too wide", u"ABCDEFGHIJKLMNOPQ", u"ABCDE\u2026", u"ABCDEF\nGHIJ\u2026"},
        {"after a blank break", u"ABCDEF GHIJKLMNOP", u"ABCDEF\n GHIJ\u2026", u"ABCDEF\n GHI\u2026"},
    };
    for (const auto& c : cases) {
        FixedMeasurer m;
        EXPECT_EQ(Utf8(LayoutCaption(c.caption, 65, 40, 0, m).display), Utf8(c.plain)) << c.why;
        EXPECT_EQ(Utf8(LayoutCaption(c.caption, 65, 40, 0, m, true).display), Utf8(c.kept)) << c.why;
    }
}

TEST(CaptionLayout, TextRectangleForOneAndTwoLines) {
    FixedMeasurer m;
    CaptionLayout one = LayoutCaption(u"ABC", 70, 41, 5, m);
    EXPECT_EQ(one.left, 5);
    EXPECT_EQ(one.right, 5 + 60);
    EXPECT_EQ(one.top, (41 - 16) / 2);
    EXPECT_EQ(one.bottom, one.top + 16);

    CaptionLayout two = LayoutCaption(u"ABCDEFGH", 70, 41, 5, m);
    EXPECT_EQ(Utf8(two.display), "ABCDEF\\nGH");
    EXPECT_EQ(two.top, (41 - 32) / 2);
    EXPECT_EQ(two.bottom, two.top + 32);
    EXPECT_EQ(two.right - two.left, 60);
}

TEST(CaptionLayout, FitSecondLine) {
    struct Case {
        std::u16string text;
        int32_t width;
        std::u16string result;
    } cases[] = {
        {u"AB\nCD", 20, u"AB\nCD"},           // fits: unchanged
        {u"AB\nCDEF", 30, u"AB\nCD\u2026"},   // longest beginning that fits with the ellipsis
        {u"ABCDEF", 30, u"AB\u2026"},         // no line feed: the whole text is line 2
        {u"AB\nCDEF", 5, u"AB\n\u2026"},      // not even the ellipsis fits
        {u"AB\nCD\nEF", 30, u"AB\nCD\u2026"}, // only the first line feed splits
    };
    for (const auto& c : cases) {
        FixedMeasurer m;
        EXPECT_EQ(Utf8(FitSecondLine(c.text, c.width, m)), Utf8(c.result)) << Utf8(c.text);
    }
}

} // namespace
