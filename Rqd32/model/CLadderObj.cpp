/*
 * Draws one cell of the ladder grid: an optional highlight, then the symbol, operands and names of
 * the part found there. Layout turns the rectangle into a few offsets that the drawing and hit
 * methods share, while the part itself is read from the core's grid at the object's column and
 * row. Init, which sets the core, and SetColRow therefore come before any call that reads the
 * cell. A part two rows high is drawn by two objects, each adding its half of the outline.
 */
#include "Rqd32/model/CLadderObj.h"

#include <cstdio>

#include "Rqd32/model/CLadderCore.h"
#include "Rqd32/model/CLadderObjDrawData.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/PartsTable.h"

namespace {

inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;

// The three layouts of a function box's text band.
enum BandLayout { kBandThree, kBandTwo, kBandPulse };

std::u16string Ascii(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

} // namespace

// The core is kept but not owned, and is set before Layout because the wire height depends on its
// display settings.
void CLadderObj::Init(const LadderRect& rect, int index, const CLadderCore* core) {
    m_core = core;
    m_index = index;
    Layout(rect);
}

void CLadderObj::Layout(const LadderRect& rect) {
    m_rect = rect;
    const int32_t w = rect.Width(), h = rect.Height();
    // Without a core, names count as shown. A 64 by 60 cell then gives m_u 4, m_yo 10, m_h 8, m_g
    // 6, m_b 24 and m_e 28; with names off the wire drops to mid-height, m_yo 30 and m_h 24. A
    // changed name setting takes effect here only at the next Layout.
    const bool names = m_core ? m_core->DisplayProps().dispRelayName : true;
    m_u = w / 16;
    m_xw = w / 2;
    m_yo = names ? h / 6 : h / 2;
    m_h = (m_yo * 4) / 5;
    m_g = (3 * m_u) / 2;
    m_b = 6 * m_u;
    m_e = 7 * m_u;
}

const LadderCell& CLadderObj::GetCellData() const { return m_core->Grid().Cell(m_column, m_row); }

uint16_t CLadderObj::GetCellRole() const {
    const LadderCell& c = GetCellData();
    return c.IsEmpty() ? kRoleSingle : GetPartCellRole(c.op);
}

LadderRect CLadderObj::GetPartRect() const {
    LadderRect r = m_rect;
    const LadderCell& c = GetCellData();
    if (c.IsEmpty()) return r;
    switch (OpCodeOf(c.op)) {
    case kOpTmr:
    case kOpCnt:
    case kOpGstr:
        // Upper halves grow down and the lower halves in the next group grow up, so either half of
        // a timer yields the same two-row rectangle when both rows are equally high.
        r.bottom += m_rect.Height();
        break;
    case kOpGout:
    case kCellCntReset:
    case kCellTmrLower:
        r.top -= m_rect.Height();
        break;
    default:
        break;
    }
    return r;
}

int CLadderObj::HitRightHalf(int32_t x, int32_t y) const {
    // An odd width gives its extra unit to the left half: width 65 makes m_xw 32 and the left half
    // 33 wide. A point outside the cell also returns 1.
    const bool left = x >= m_rect.left && x < m_rect.right - m_xw && y >= m_rect.top && y < m_rect.bottom;
    return left ? 0 : 1;
}

std::u16string CLadderObj::OperandText(int i) const {
    const LadderCell& c = GetCellData();
    // The longest text, W# and an eleven-character number, takes 14 characters with its
    // terminator.
    char buf[24];
    const int32_t v = c.value[i];
    switch (c.kind[i]) {
    case kKindRegister:
        std::snprintf(buf, sizeof buf, "M%03d", static_cast<int>(v));
        break;
    case kKindConstant:
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
        break;
    case kKindRelay:
    case 7:
        std::snprintf(buf, sizeof buf, "#%05d", static_cast<int>(v));
        break;
    case kKindWordRelay:
        std::snprintf(buf, sizeof buf, "W#%05d", static_cast<int>(v));
        break;
    default:
        return u"?????";
    }
    return Ascii(buf);
}

// Names are shown both by the core and by the control, and the operand is a number.
bool CLadderObj::ShowsName(int i) const {
    return m_core->Display().showNames && m_core->DisplayProps().dispRelayName && GetCellData().value[i] >= 0;
}

// Empty where no name is shown or the operand has none.
std::u16string CLadderObj::NameText(int i) const {
    if (!ShowsName(i)) return {};
    const LadderCell& c = GetCellData();
    std::u16string name;
    m_core->GetRelayShortNameFitted(c.value[i], name, c.kind[i]);
    return name;
}

void CLadderObj::DrawText(ILadderCanvas& dc, std::u16string_view text, int32_t y) const {
    if (text.empty()) return;
    dc.PutText(m_rect.left + m_xw - dc.TextExtent(text).cx / 2, y, text);
}

void CLadderObj::DrawOperandAndName(ILadderCanvas& dc, int i, int32_t yOperand, int32_t yName) const {
    DrawText(dc, OperandText(i), yOperand);
    DrawText(dc, NameText(i), yName);
}

void CLadderObj::DrawLabel(ILadderCanvas& dc, int textId) const {
    // Texts drawn through DrawText set no colour themselves, so black is put back after the label.
    dc.SetTextColor(m_core->DisplayProps().partsNameColor);
    DrawText(dc, m_core->ControlText(textId), m_rect.bottom - 2 * m_h);
    dc.SetTextColor(kBlack);
}

void CLadderObj::DrawBand(ILadderCanvas& dc, int layout) const {
    const uint32_t titleColour = m_core->DisplayProps().partsNameColor;
    const char16_t* label = GetPartLabel(GetPart());
    const std::u16string title = label ? label : u"";
    CLadderObjDrawData band;
    // Each layout below ends with an operand, so the band leaves the text colour black.
    auto operand = [&](int i) {
        band.AddText(OperandText(i), kBlack);
        // A name line is kept even when empty, so that a box's texts stand at the same heights whatever
        // is named.
        if (ShowsName(i)) band.AddText(NameText(i), kBlack);
    };
    const int32_t y = m_rect.top + m_yo;
    int32_t y0 = y;
    switch (layout) {
    case kBandThree:
        operand(0);
        operand(1);
        band.AddText(title, titleColour);
        operand(2);
        // Three operands with names and a title make seven lines, so this band starts half an
        // offset higher. For height 60 with names shown it runs from 5 to 130 below the cell top,
        // and the lines stand 125 / 7 = 17 apart.
        y0 = y - m_yo / 2;
        break;
    case kBandTwo:
        operand(0);
        band.AddText(title, titleColour);
        operand(1);
        break;
    default:
        band.AddText(title, titleColour);
        operand(0);
        break;
    }
    band.DrawLines(m_rect.left + m_xw, y0, m_rect.top + 13 * m_yo, dc);
}

void CLadderObj::Draw(ILadderCanvas& dc, int monitoring, bool m0, bool m2, bool m1) const {
    const LadderRect& r = m_rect;
    if (!m_core->Display().pictureDrawing && m_highlight) {
        dc.FillRect(r, m_highlightColor);
        dc.SetPen(kWhite, m_highlightPenWidth);
        // White top and left edges against black right and bottom ones make the cell look raised;
        // the -1 keeps the lines inside the rectangle, whose right and bottom edges are excluded.
        const LadderPoint light[] = {{r.right - 1, r.top}, {r.left, r.top}, {r.left, r.bottom - 1}};
        dc.Polyline(light, 3);
        dc.SetPen(kBlack, m_highlightPenWidth);
        const LadderPoint dark[] = {
            {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
        dc.Polyline(dark, 3);
    }
    const LadderCell& c = GetCellData();
    if (c.IsEmpty()) return;

    const int width = m_core->PenWidth();
    // m0 colours the input side, m2 the output side and m1 the body of a part; unless monitoring
    // is 1, all of them stay black.
    auto pen = [&](bool bit) { dc.SetPen(monitoring == 1 && bit ? kLadderPoweredPen : kBlack, width); };
    const int32_t x = r.left + m_xw, y = r.top + m_yo;
    auto line = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        dc.MoveTo(x0, y0);
        dc.LineTo(x1, y1);
    };
    auto leads = [&](int32_t rightEnd) {
        pen(m0);
        line(x - m_e, y, x - m_g, y);
        pen(m2);
        line(x + m_g, y, rightEnd, y);
    };
    // Left open at the bottom, so that it joins the lowerBox outline drawn by the cell below into
    // one box.
    auto upperBox = [&] {
        const LadderPoint p[] = {
            {x - m_b, r.bottom}, {x - m_b, y - m_h}, {x + m_b, y - m_h}, {x + m_b, r.bottom + 1}};
        dc.Polyline(p, 4);
    };
    auto lowerBox = [&] {
        const int32_t bottom = r.bottom - m_yo + m_h;
        const LadderPoint p[] = {
            {x - m_b, r.top}, {x - m_b, bottom}, {x + m_b, bottom}, {x + m_b, r.top - 1}};
        dc.Polyline(p, 4);
    };
    auto boxIn = [&] {
        pen(m0);
        line(x - m_e, y, x - m_b, y);
    };
    // With m_yo 10 the operand stands 20 and the name 40 below the cell top.
    auto contactTexts = [&] { DrawOperandAndName(dc, 0, y + m_yo, y + 3 * m_yo); };

    const uint8_t code = OpCodeOf(c.op);
    switch (code) {
    case kOpStr:
    case kOpAnd:
    case kOpOr:
        leads(x + m_e);
        pen(m1);
        line(x - m_g, y + m_h, x - m_g, y - m_h);
        line(x + m_g, y + m_h, x + m_g, y - m_h);
        contactTexts();
        break;
    case kOpStrNot:
    case kOpAndNot:
    case kOpOrNot: {
        leads(x + m_e);
        pen(m1);
        // A single stroke makes the left bar, the slash and the right bar.
        const LadderPoint p[] = {
            {x - m_g, y - m_h}, {x - m_g, y + m_h}, {x + m_g, y - m_h}, {x + m_g, y + m_h}};
        dc.Polyline(p, 4);
        contactTexts();
        break;
    }
    case kOpOut:
        leads(x + m_e - m_u);
        pen(m1);
        dc.Ellipse(x - m_g, y + m_h, x + m_g, y - m_h);
        contactTexts();
        break;
    case kOpTmr:
    case kOpCnt:
        pen(m1);
        upperBox();
        boxIn();
        pen(m2);
        line(x + m_e, y, x + m_b, y);
        // The upper half prints operand 1; the lower row prints operand 0 of its own cell.
        DrawOperandAndName(dc, 1, y, y + 2 * m_yo);
        DrawLabel(dc, code == kOpTmr ? kTextLabelTmr : kTextLabelCnt);
        break;
    case kOpGstr:
        boxIn();
        pen(m1);
        upperBox();
        DrawOperandAndName(dc, 0, y, y + 2 * m_yo);
        DrawLabel(dc, kTextLabelGrp);
        break;
    case kOpGout:
    case kCellTmrLower:
        pen(m1);
        lowerBox();
        DrawOperandAndName(dc, 0, y, y + 2 * m_yo);
        break;
    case kCellCntReset:
        boxIn();
        pen(m1);
        lowerBox();
        DrawOperandAndName(dc, 0, y, y + 2 * m_yo);
        break;
    case kCellBoxLower:
        pen(m1);
        // No text is drawn here, because the band of the upper cell spans both rows.
        lowerBox();
        break;
    case kCellHline:
    case kCellHlineDrawn:
        pen(m1);
        line(x - m_e, y, x + m_e, y);
        break;
    case kOpAdd:
    case kOpSub:
    case kOpMul:
    case kOpDiv:
    case kOpMod:
    case kOpWand:
    case kOpWor:
    case kOpWxor:
    case kOpShl:
    case kOpShr:
    case kOpRol:
    case kOpRor:
    case kOpBmov:
    case kOpBin:
    case kOpBcd:
    case kOpMov:
    case kOpWnot:
    case kOpCmp:
    case kOpPls:
    case kOpPlf: {
        boxIn();
        pen(m1);
        upperBox();
        const bool two =
            code == kOpBin || code == kOpBcd || code == kOpMov || code == kOpWnot || code == kOpCmp;
        DrawBand(dc, code == kOpPls || code == kOpPlf ? kBandPulse : two ? kBandTwo : kBandThree);
        break;
    }
    default:
        break;
    }
    dc.SetPen(kBlack, width);
}
