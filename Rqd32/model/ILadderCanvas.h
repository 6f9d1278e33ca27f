// The surface the ladder painter draws on: a device context seen through the few operations the cells, the
// frame and the links need. The control implements it over its device context; tests record the calls or
// draw into a memory bitmap. Colours are 0x00BBGGRR values, coordinates logical units, y growing downwards.
#pragma once

#include <cstdint>
#include <string_view>

struct LadderPoint {
    int32_t x;
    int32_t y;
};

struct LadderRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct LadderTextSize {
    int32_t cx;
    int32_t cy;
};

class ILadderCanvas {
public:
    // Selects a solid pen of the colour and width for the lines that follow; the canvas owns it.
    virtual void SetPen(uint32_t colour, int width) = 0;
    virtual void MoveTo(int32_t x, int32_t y) = 0;
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void Polyline(const LadderPoint* points, int count) = 0;
    // An ellipse in the box, outlined with the pen and filled with the surface's current brush.
    virtual void Ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void FillRect(const LadderRect& r, uint32_t colour) = 0;
    virtual void SetTextColor(uint32_t colour) = 0;
    // Text with its top-left corner at the point, unclipped, in the surface's font.
    virtual void PutText(int32_t x, int32_t y, std::u16string_view text) = 0;
    virtual LadderTextSize TextExtent(std::u16string_view text) = 0;
    // Device coordinates of the window to logical coordinates of this surface.
    virtual LadderPoint DeviceToLogical(LadderPoint p) = 0;

protected:
    ~ILadderCanvas() = default;
};
