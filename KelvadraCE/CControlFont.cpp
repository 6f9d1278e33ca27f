#include "KelvadraCE/CControlFont.h"

#include "classlib/COleContainer.h"

namespace {
// The standard font interface's members.
constexpr DISPID kFontName = 0;
constexpr DISPID kFontSize = 2;
constexpr DISPID kFontBold = 3;
} // namespace

void CControlFont::SetName(const CString& name) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(name.GetString());
    InvokeHelper(m_font, kFontName, DISPATCH_PROPERTYPUT, nullptr, {v});
    ::SysFreeString(v.bstrVal);
}

void CControlFont::SetSize(int points) {
    VARIANT v;
    v.vt = VT_CY;
    v.cyVal.int64 = static_cast<LONGLONG>(points) * 10000;
    InvokeHelper(m_font, kFontSize, DISPATCH_PROPERTYPUT, nullptr, {v});
}

int CControlFont::GetSize() {
    VARIANT v;
    ::VariantInit(&v);
    if (FAILED(InvokeHelper(m_font, kFontSize, DISPATCH_PROPERTYGET, &v)) || v.vt != VT_CY) {
        ::VariantClear(&v);
        return 0;
    }
    return static_cast<int>(v.cyVal.int64 / 10000);
}

void CControlFont::SetBold(bool bold) {
    VARIANT v;
    v.vt = VT_BOOL;
    v.boolVal = bold ? VARIANT_TRUE : VARIANT_FALSE;
    InvokeHelper(m_font, kFontBold, DISPATCH_PROPERTYPUT, nullptr, {v});
}
