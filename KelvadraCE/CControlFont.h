// Drives the control's font object through the standard font dispatch interface; releases it when done.
#pragma once
#include "classlib/CString.h"

#include <oaidl.h>

class CControlFont {
public:
    explicit CControlFont(IDispatch* font = nullptr) : m_font(font) {}
    ~CControlFont() {
        if (m_font) m_font->Release();
    }
    CControlFont(const CControlFont&) = delete;
    CControlFont& operator=(const CControlFont&) = delete;

    IDispatch* Dispatch() const { return m_font; }
    void SetName(const CString& name);
    // Points; the font object keeps them as currency (points x 10000).
    void SetSize(int points);
    int GetSize();
    void SetBold(bool bold);

private:
    IDispatch* m_font;
};
