// The programs' layout scale. Their windows are laid out in pixels as at 96 dots per inch (the pendant's
// screen is 640 x 480 pixels under a 56-pixel strip) and, being system DPI aware, are drawn by Windows as
// they are, at every display scaling: points, dialog units and the sizes of the parts we place ourselves
// convert at 96 per inch, so that text keeps fitting the pixel rectangles drawn for it. What the system
// draws itself (frames, title bars, the scroll bars and check boxes of its controls) follows the scaling.
#pragma once
#include "classlib/AfxWin.h"

inline constexpr int kLayoutDpi = 96;

// The screen's pixels per logical inch: the system DPI, fixed for the process's run.
int ScreenDpi();
// The height in pixels of a font of pointTenths tenths of a point at the layout scale.
int LayoutFontHeight(int pointTenths);
// A system metric (GetSystemMetrics index) brought back to the layout scale, for a part we size ourselves
// (the scroll bar the ladder control places beside its drawing).
int LayoutMetric(int index);
// Places a window with a frame at a size the layout gives with the frame it has at 96 DPI: the frame's
// growth at the display's scaling is added, so that the client area keeps its size. Without the system's
// per-DPI frame sizes (before Windows 10 1607) the frame is taken to grow with the DPI.
void MoveFramedWindow(HWND window, int x, int y, int width, int height, bool repaint);
// The window's top-left corner in its client area's coordinates, as its frame is at 96 DPI: for a layout
// that measures from the window's outer corner.
POINT LayoutFrameOrigin(HWND window);
