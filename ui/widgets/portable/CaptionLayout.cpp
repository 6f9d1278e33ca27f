#include "ui/widgets/portable/CaptionLayout.h"

namespace {

constexpr char16_t kLineFeed = u'\n';

// Halfwidth voiced and semi-voiced sound marks: they belong to the character before them and never
// start a line.
bool NeverStartsLine(char16_t c) { return c == u'\uFF9E' || c == u'\uFF9F'; }

int32_t Width(ITextMeasurer& m, std::u16string_view text) { return m.Measure(text).cx; }

// Position of the last occurrence of c in text, or -1.
int32_t LastOf(std::u16string_view text, char16_t c) {
    size_t p = text.rfind(c);
    return p == std::u16string_view::npos ? -1 : static_cast<int32_t>(p);
}

} // namespace

std::u16string FitSecondLine(std::u16string_view text, int32_t width, ITextMeasurer& measurer,
                             bool keepBreak) {
    size_t lf = text.find(kLineFeed);
    std::u16string_view line1 = lf == std::u16string_view::npos ? std::u16string_view() : text.substr(0, lf);
    std::u16string_view line2 = lf == std::u16string_view::npos ? text : text.substr(lf + 1);
    // The second line as it is measured: with the line feed that starts it where the break is kept.
    const std::u16string lead = keepBreak && lf != std::u16string_view::npos ? u"\n" : u"";
    if (Width(measurer, lead + std::u16string(line2)) <= width) return std::u16string(text);

    std::u16string cut;
    std::u16string candidate;
    for (char16_t c : line2) {
        candidate = lead + cut;
        candidate += c;
        candidate += kEllipsis;
        if (Width(measurer, candidate) > width) break;
        cut += c;
    }
    cut += kEllipsis;

    std::u16string result(line1);
    if (lf != std::u16string_view::npos) result += kLineFeed;
    result += cut;
    return result;
}

CaptionLayout LayoutCaption(std::u16string_view caption, int32_t width, int32_t height, int32_t textMargin,
                            ITextMeasurer& measurer, bool keepBreak) {
    CaptionLayout out;
    TextExtent extent = measurer.Measure(caption);
    int32_t avail = width - textMargin - 5;
    out.left = textMargin;
    out.right = textMargin + avail;

    if (extent.cx <= avail) {
        out.top = (height - extent.cy) / 2;
        out.bottom = out.top + extent.cy;
        out.display = caption;
        return out;
    }
    out.top = (height - 2 * extent.cy) / 2;
    out.bottom = out.top + 2 * extent.cy;

    // Hard break: before the first character that no longer fits.
    std::u16string hard;
    bool broken = false;
    bool breakAtBlank = false;
    for (size_t i = 0; i < caption.size(); ++i) {
        hard += caption[i];
        if (broken) continue;
        bool last = i + 1 == caption.size();
        std::u16string probe = hard;
        if (!last) probe += caption[i + 1];
        if (Width(measurer, probe) <= avail) continue;
        if (!last && NeverStartsLine(caption[i + 1])) continue;
        hard += kLineFeed;
        broken = true;
        breakAtBlank = !last && caption[i + 1] == u' ';
    }

    std::u16string_view hardView(hard);
    size_t lf = hardView.find(kLineFeed);
    std::u16string_view line1 = lf == std::u16string_view::npos ? hardView : hardView.substr(0, lf);
    std::u16string_view line2 =
        lf == std::u16string_view::npos ? std::u16string_view() : hardView.substr(lf + 1);

    std::u16string display;
    if (breakAtBlank) {
        display = hard;
    } else if (keepBreak && Width(measurer, u"\n" + std::u16string(line2)) > avail) {
        display = hard; // stays broken where it was, its second line shortened below
    } else if (!keepBreak && Width(measurer, line2) > avail) {
        display = caption; // one line, shortened below
    } else {
        // Prefer a break before the last "(", "&" or blank of the first line, the rightmost one.
        int32_t p = LastOf(line1, u'(');
        int32_t amp = LastOf(line1, u'&');
        bool atAmp = false;
        if (amp > p) {
            p = amp;
            atAmp = true;
        }
        int32_t blank = LastOf(line1, u' ');
        if (blank > p) {
            p = blank;
            atAmp = false;
        }
        if (p < 0 || Width(measurer, caption.substr(static_cast<size_t>(p))) > avail) {
            display = hard;
        } else {
            display = caption.substr(0, static_cast<size_t>(p));
            display += kLineFeed;
            if (atAmp) display += u' ';
            display += caption.substr(static_cast<size_t>(p));
        }
    }
    out.display = FitSecondLine(display, avail, measurer, keepBreak);
    return out;
}
