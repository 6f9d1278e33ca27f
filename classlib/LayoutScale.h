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
// How much a part the system draws itself grows at the display's scaling over its size at 96 DPI (a
// combo box's arrow: SM_CXVSCROLL), for a control laid out at 96 that must still hold it whole.
int SystemPartGrowth(int index);
// The side of the square a check box's or radio button's mark needs at a DPI (the screen's or the
// layout's): the menu check mark's metric (SM_CYMENUCHECK), or the classic 13-pixel mark of 96 DPI grown
// with the DPI and a pixel to spare, whichever is larger (Wine 8 draws the mark 12 * dpi / 96 + 1 pixels
// high, larger than its SM_CYMENUCHECK of 11 at 96 and 17 at 144).
int CheckMarkSize(int dpi);
// Places a window with a frame at a size the layout gives with the frame it has at 96 DPI: the frame's
// growth at the display's scaling is added, so that the client area keeps its size. Without the system's
// per-DPI frame sizes (before Windows 10 1607) the frame is taken to grow with the DPI.
void MoveFramedWindow(HWND window, int x, int y, int width, int height, bool repaint);
// The window's top-left corner in its client area's coordinates, as its frame is at 96 DPI: for a layout
// that measures from the window's outer corner.
POINT LayoutFrameOrigin(HWND window);
