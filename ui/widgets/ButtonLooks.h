// Drawing shared by the pendant's panels and buttons: the three-line rounded bevel, one button look
// (fill, bevel, inset outline), icons from the resources or from a file, and text measuring for the
// caption layout.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CString.h"
#include "classlib/CWnd.h"
#include "ui/widgets/portable/BevelColours.h"
#include "ui/widgets/portable/CaptionLayout.h"

// The three-line rounded bevel on base colour, filled with it. Raised (sunken 0) is light at the top
// left and dark at the bottom right, sunken the reverse. The inner lines end innerInset pixels before
// the right and bottom edges (3 for panels, 4 for buttons).
void DrawRoundBevel(CDC* dc, int left, int top, int right, int bottom, COLORREF base,
                    const ShadingFactors& factors, bool sunken, int innerInset);

// One look of a button: the rectangle filled and outlined in fill, the bevel in look, and the face
// inside the bevel (inset by 3) in look.
void DrawButtonLook(CDC* dc, const CRect& rect, COLORREF look, COLORREF fill, const ShadingFactors& factors,
                    bool sunken);

// One image of a pendant button, windowed or windowless: lit or sunken take the face colour, else the
// frame colour; the rectangle is filled with the face colour when the body is the face colour, else with
// the look. Returns the look colour (the button's current back colour).
COLORREF DrawButtonImage(CDC* dc, const CRect& rect, COLORREF face, COLORREF frame, COLORREF body,
                         const ShadingFactors& factors, bool lit, bool sunken);

// The groove between two paging buttons: a bar above and a bar below a central cut, lit at the top and
// shaded at the bottom (bevel colours of the pendant grey), filled in face (lit) or frame colour.
void DrawGroove(CDC* dc, const CRect& groove, COLORREF frame, COLORREF face, const ShadingFactors& factors,
                bool lit);

// The gap between two windows of a panel, in the panel's client coordinates: from the right edge of
// the left one to the left edge of the right one, as high as the left one.
CRect GapBetween(const CWnd& panel, const CWnd& left, const CWnd& right);

// A shared icon of the resources at its own size; nullptr for ids of 0 or less.
HICON LoadSharedIcon(int id);
// The first large icon of a file (the caller destroys it), or nullptr.
HICON LoadFileIcon(const CString& path);
// Width and height of an icon's picture, from its colour bitmap (or half its mask); (0, 0) without one.
CSize IconSize(HICON icon);

// ITextMeasurer over a device context with its font selected.
class CDCTextMeasurer : public ITextMeasurer {
public:
    explicit CDCTextMeasurer(CDC* dc) : m_dc(dc) {}
    TextExtent Measure(std::u16string_view text) override;

private:
    CDC* m_dc;
};

// UTF-16 conversions between the class library's text and the portable layout.
std::u16string ToU16(const CString& text);
CString FromU16(const std::u16string& text);
