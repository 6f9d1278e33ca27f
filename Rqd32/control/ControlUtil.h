// Small helpers of the control's window side.
#pragma once
#include "classlib/CDC.h"
#include "classlib/CWnd.h"

#include <oaidl.h>

#include <cstdint>

// A VARIANT holding a one-dimensional VT_I4 array (lower bound 0) of the values; VT_EMPTY when it cannot be
// made. The caller clears it.
VARIANT MakeLongArrayVariant(const int32_t* values, long count);
// Width and height of a text in the context's font.
CSize MeasureText(const wchar_t* text, CDC* dc);
// Moves the window, keeping its size, so that its centre lies on the centre of the other.
void CenterWindowOn(CWnd* window, CWnd* other);
// A 10-point font of a face at the screen's resolution; the caller deletes it.
HFONT CreateDialogFont(const wchar_t* face);
