// The ladder painter's drawing surface over a device context of the class library. Pens are made once per
// colour and width and kept for the surface's life, so that a repaint of 80 cells creates a handful of pens;
// the device context gets its own pen back when the surface ends.
#pragma once

#include <map>
#include <utility>

#include "Rqd32/model/ILadderCanvas.h"
#include "classlib/CDC.h"

class CLadderDcCanvas : public ILadderCanvas {
public:
    explicit CLadderDcCanvas(CDC& dc) : m_dc(dc) {}
    ~CLadderDcCanvas();
    CLadderDcCanvas(const CLadderDcCanvas&) = delete;
    CLadderDcCanvas& operator=(const CLadderDcCanvas&) = delete;

    void SetPen(uint32_t colour, int width) override;
    void MoveTo(int32_t x, int32_t y) override { m_dc.MoveTo(x, y); }
    void LineTo(int32_t x, int32_t y) override { m_dc.LineTo(x, y); }
    void Polyline(const LadderPoint* points, int count) override;
    void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        m_dc.Ellipse(left, top, right, bottom);
    }
    void FillRect(const LadderRect& r, uint32_t colour) override {
        m_dc.FillSolidRect(CRect(r.left, r.top, r.right, r.bottom), colour);
    }
    void SetTextColor(uint32_t colour) override { m_dc.SetTextColor(colour); }
    void PutText(int32_t x, int32_t y, std::u16string_view text) override;
    LadderTextSize TextExtent(std::u16string_view text) override;
    LadderPoint DeviceToLogical(LadderPoint p) override;

private:
    CDC& m_dc;
    std::map<std::pair<uint32_t, int>, HPEN> m_pens;
    HGDIOBJ m_oldPen = nullptr;
};
