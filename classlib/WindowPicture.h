// A window's picture drawn by the window itself, for where the screen cannot be read back: the window and
// each visible window below it paint their client areas (WM_ERASEBKGND, then WM_PRINTCLIENT) into a
// scratch picture of their own, which is copied to its place, clipped by the windows above it in the tree,
// children over their parents. Frames and borders are not drawn.
#pragma once
#include <windows.h>

// Draws the root's client area at (0, 0) of target, a DC with a bitmap of at least that size. False when
// the root is not a visible window, no scratch picture could be made, or giveUp, asked before each
// window, answered true (the picture is then unfinished).
bool DrawWindowTree(HWND root, HDC target, bool (*giveUp)() = nullptr);
