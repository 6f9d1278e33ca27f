/*
 * Carries out the ladder painter's drawing calls on a GDI device context, looking up each pen by
 * colour and width before creating one.
 */
#include "Rqd32/control/CLadderDcCanvas.h"

#include <vector>

namespace {

// Works because wchar_t is 16 bits wide on Windows. The view need not end in a null, so callers
// pass its length along.
const wchar_t* Wide(std::u16string_view text) { return reinterpret_cast<const wchar_t*>(text.data()); }

} // namespace

CLadderDcCanvas::~CLadderDcCanvas() {
    // The original pen goes back first, because a pen must not be deleted while it is selected.
    if (m_oldPen) m_dc.SelectObject(m_oldPen);
    for (auto& [key, pen] : m_pens) ::DeleteObject(pen);
}

void CLadderDcCanvas::SetPen(uint32_t colour, int width) {
    HPEN& pen = m_pens[{colour, width}];
    if (!pen) pen = ::CreatePen(PS_SOLID, width, colour);
    HGDIOBJ old = m_dc.SelectObject(pen);
    // Kept from the first call only; later calls get back one of the pens made here.
    if (!m_oldPen) m_oldPen = old;
}

void CLadderDcCanvas::Polyline(const LadderPoint* points, int count) {
    std::vector<POINT> p(static_cast<std::size_t>(count > 0 ? count : 0));
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = {points[i].x, points[i].y};
    m_dc.Polyline(p.data(), count);
}

void CLadderDcCanvas::PutText(int32_t x, int32_t y, std::u16string_view text) {
    ::TextOutW(m_dc, x, y, Wide(text), static_cast<int>(text.size()));
}

LadderTextSize CLadderDcCanvas::TextExtent(std::u16string_view text) {
    const CSize size = m_dc.GetTextExtent(Wide(text), static_cast<int>(text.size()));
    return {size.cx, size.cy};
}

LadderPoint CLadderDcCanvas::DeviceToLogical(LadderPoint p) {
    POINT pt = {p.x, p.y};
    ::DPtoLP(m_dc, &pt, 1);
    return {pt.x, pt.y};
}
