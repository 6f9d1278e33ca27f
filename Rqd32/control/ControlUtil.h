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

// Frees the heap record of type T that each entry of a list box (or combo box) carries and sets the entry's
// data to none; returns the entry count.
template <class T> int FreeListItemData(HWND list) {
    const int n = list ? static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) {
        const LRESULT data = ::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (data != LB_ERR && data != 0) delete reinterpret_cast<T*>(data);
        ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
    }
    return n < 0 ? 0 : n;
}
template <class T> int FreeComboItemData(HWND combo) {
    const int n = combo ? static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0)) : 0;
    for (int i = 0; i < n; ++i) {
        const LRESULT data = ::SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0);
        if (data != CB_ERR && data != 0) delete reinterpret_cast<T*>(data);
        ::SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), 0);
    }
    return n < 0 ? 0 : n;
}
