// Collector of the rectangles a window must redraw. Every operation is virtual, so that a window can
// hand its own accumulator to code that only knows this interface.
#pragma once
#include <cstdint>

// A rectangle with the field layout of the system's RECT (four signed 32-bit values).
struct DirtyBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class IDirtyRect {
public:
    virtual void Clear() = 0;
    virtual void Optimize() = 0;
    virtual void AddRectStruct(const DirtyBox* rect) = 0;
    virtual void AddRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void AddRectSize(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual int32_t GetCount() = 0;
    virtual const DirtyBox* GetRects() = 0;
    virtual ~IDirtyRect() = default;
};
