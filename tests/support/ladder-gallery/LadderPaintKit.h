// Painting a ladder core into a 32-bit memory bitmap under Wine, with a scripted screen: the fixture ladder
// of the gallery (every part kind, branches, boxes, names), shared by the pixel tests, the gallery program
// and the paint benchmark.
#pragma once

#include <memory>

#include "Rqd32/control/CLadderDcCanvas.h"
#include "Rqd32/model/CLadderControlBase.h"
#include "Rqd32/model/PartsTable.h"
#include "classlib/CGdiObject.h"
#include "tests/Rqd32/model/ScriptedLadderHost.h"

namespace ladder_kit {

inline constexpr COLORREF kBackground = 0xFFFFFF;

// A memory device context with a 32-bit section bitmap, filled with the background.
class MemoryBitmap {
public:
    MemoryBitmap(int width, int height) : m_width(width), m_height(height) {
        HDC screen = ::GetDC(nullptr);
        m_dc.CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        m_bitmap.CreateDIBSection(m_dc, width, height, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        // The control draws in a 10-point face of the language; the painter measures whatever it gets.
        m_font = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Gothic");
        m_oldFont = ::SelectObject(m_dc, m_font);
        ::SetBkMode(m_dc, TRANSPARENT);
        Clear();
    }
    ~MemoryBitmap() {
        ::SelectObject(m_dc, m_oldFont);
        ::DeleteObject(m_font);
        m_dc.SelectObject(m_old);
    }
    void Clear() { m_dc.FillSolidRect(CRect(0, 0, m_width, m_height), kBackground); }
    CDC& dc() { return m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    HBITMAP Bitmap() const { return static_cast<HBITMAP>(m_bitmap.m_hObject); }

private:
    int m_width, m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
    HFONT m_font = nullptr;
    HGDIOBJ m_oldFont = nullptr;
};

// A core on a scripted screen whose client area is the bitmap's size.
struct PaintedLadder {
    explicit PaintedLadder(int width = 428, int height = 300) {
        host.client = {0, 0, width, height};
        core->SetHost(&host);
        core->InitView();
        core->ResetUndo();
    }
    void Paint(MemoryBitmap& bitmap, int32_t yOffset = 0) {
        CLadderDcCanvas canvas(bitmap.dc());
        core->Draw(canvas, yOffset);
    }
    LadderGrid& Grid() { return core->Grid(); }
    void Place(int col, int row, uint8_t op, int32_t operand = -1, uint8_t kind = kKindRelay) {
        Grid().PlacePart(col, row, OpWordOf(op));
        if (operand >= 0) Grid().SetOperand(col, row, 0, kind, operand);
    }
    // Press on one cell's centre, drag, release on a point of another (device units).
    void Drag(LadderPoint from, LadderPoint to) {
        core->OnLButtonDown(0, from);
        core->OnMouseMove(1, {from.x + 30, from.y});
        core->OnMouseMove(1, to);
        core->OnLButtonUp(0, to);
    }
    LadderPoint Centre(int col, int row) const {
        const LadderRect& r = core->CellObj(col, row).Rect();
        return {r.left + r.Width() / 2, r.top + r.Height() / 2};
    }
    LadderPoint LeftHalf(int col, int row) const {
        const LadderRect& r = core->CellObj(col, row).Rect();
        return {r.left + 3, r.top + r.Height() / 2};
    }

    ScriptedLadderHost host;
    std::unique_ptr<CLadderControlBase> core = std::make_unique<CLadderControlBase>();
};

// Every part kind, a row of connections, a branch, the boxes with their operands, relay names.
inline void BuildFixtureLadder(PaintedLadder& l) {
    l.Place(0, 0, kOpAnd, 10);
    l.Place(1, 0, kOpAndNot, 11);
    l.Place(3, 0, kOpTmr);
    l.Grid().SetOperand(3, 0, 0, kKindRegister, 100);
    l.Grid().SetOperand(3, 0, 1, kKindConstant, 50);
    l.Grid().SetOperand(3, 1, 0, kKindRegister, 100);
    l.Place(9, 0, kOpOut, 70010);
    l.Place(0, 2, kOpAnd, 12);
    l.Place(5, 0, kCellHline);
    l.Place(2, 2, kOpCnt);
    l.Grid().SetOperand(2, 2, 0, kKindRegister, 200);
    l.Grid().SetOperand(2, 2, 1, kKindConstant, 9);
    l.Grid().SetOperand(2, 3, 0, kKindRelay, 13);
    l.Place(4, 2, kOpAdd);
    for (int i = 0; i < 3; ++i) l.Grid().SetOperand(4, 2, i, kKindRegister, 300 + i);
    l.Place(6, 2, kOpMov);
    l.Grid().SetOperand(6, 2, 0, kKindWordRelay, 20000);
    l.Grid().SetOperand(6, 2, 1, kKindRegister, 310);
    l.Place(8, 2, kOpPls, 14);
    l.Place(0, 4, kOpGstr, 15);
    l.Grid().SetOperand(0, 5, 0, kKindRelay, 16);
    l.Place(2, 4, kOpCmp);
    l.Place(4, 4, kOpAndNot, 17);
    l.Place(5, 4, kOpOut, 70020);
    l.Place(0, 6, kOpAnd);
    l.Drag(l.Centre(1, 0), l.Centre(3, 0));
    l.Drag(l.Centre(0, 2), l.LeftHalf(0, 0));
    l.Drag(l.Centre(3, 0), l.Centre(9, 0));
    l.core->SetRelayShortName(10, u"START", kKindRelay);
    l.core->SetRelayShortName(11, u"STOP", kKindRelay);
    l.core->SetRelayShortName(70010, u"LAMP", kKindRelay);
    l.core->SetRelayShortName(100, u"T-DELAY", kKindRegister);
    l.core->Display().showNames = true;
}

} // namespace ladder_kit
