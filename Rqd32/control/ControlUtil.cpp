#include "Rqd32/control/ControlUtil.h"

#include "classlib/LayoutScale.h"

#include <oleauto.h>

#include <cwchar>

VARIANT MakeLongArrayVariant(const int32_t* values, long count) {
    VARIANT v;
    ::VariantInit(&v);
    if (count < 0 || (count > 0 && !values)) return v;
    SAFEARRAY* array = ::SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(count));
    if (!array) return v;
    for (LONG i = 0; i < count; ++i) {
        LONG value = values[i];
        ::SafeArrayPutElement(array, &i, &value);
    }
    v.vt = VT_ARRAY | VT_I4;
    v.parray = array;
    return v;
}

CSize MeasureText(const wchar_t* text, CDC* dc) {
    SIZE size{0, 0};
    if (text && dc) ::GetTextExtentPoint32W(dc->m_hDC, text, static_cast<int>(wcslen(text)), &size);
    return CSize(size.cx, size.cy);
}

void CenterWindowOn(CWnd* window, CWnd* other) {
    if (!window || !other || !window->m_hWnd || !other->m_hWnd) return;
    RECT mine, theirs;
    window->GetWindowRect(&mine);
    other->GetWindowRect(&theirs);
    const int w = mine.right - mine.left, h = mine.bottom - mine.top;
    int x = (theirs.left + theirs.right) / 2 - w / 2;
    int y = (theirs.top + theirs.bottom) / 2 - h / 2;
    if (HWND parent = ::GetParent(window->m_hWnd); parent && (window->GetStyle() & WS_CHILD)) {
        POINT p{x, y};
        ::ScreenToClient(parent, &p);
        x = p.x;
        y = p.y;
    }
    window->SetWindowPos(static_cast<HWND>(nullptr), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HFONT CreateDialogFont(const wchar_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = -LayoutFontHeight(100); // 10 points, at the layout scale of the dialogs it labels
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, face ? face : L"", LF_FACESIZE - 1);
    return ::CreateFontIndirectW(&lf);
}
