// Test helpers for the pendant widgets: a memory canvas to read pixels back, a message pump, and
// windows that record the private messages their buttons post.
#pragma once
#include "classlib/Afx.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <gtest/gtest.h>

#include <vector>

// A 32-bit top-down DIB selected into a memory DC.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height, COLORREF fill = 0x123456) : m_width(width), m_height(height) {
        HDC screen = ::GetDC(nullptr);
        m_dc.CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        m_bitmap.CreateDIBSection(m_dc, width, height, 32, nullptr);
        m_old = m_dc.SelectObject(&m_bitmap);
        m_dc.FillSolidRect(CRect(0, 0, width, height), fill);
    }
    ~MemoryCanvas() { m_dc.SelectObject(m_old); }
    CDC* dc() { return &m_dc; }
    COLORREF At(int x, int y) const { return m_dc.GetPixel(x, y); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // All pixels of a rectangle.
    std::vector<COLORREF> Pixels(const CRect& r) const {
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(At(x, y));
        return out;
    }

private:
    int m_width, m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    HGDIOBJ m_old = nullptr;
};

struct PostedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const PostedMessage& a, const PostedMessage& b) {
        return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
    }
};

inline std::ostream& operator<<(std::ostream& os, const PostedMessage& m) {
    return os << "{0x" << std::hex << m.message << ", " << std::dec << m.wParam << ", " << m.lParam << "}";
}

// The buttons' private messages, with the key messages of both programs' profiles.
inline bool IsButtonMessage(UINT message) {
    for (const WidgetProfile* profile : {&kPendantWidgets, &kEditorWidgets})
        if (message == profile->buttonKeyMessage || message == profile->buttonKeyUpMessage) return true;
    return message == WM_PP_BUTTON_FOCUS || message == WM_PP_BUTTON_CLICK || message == WM_PP_BUTTON_HOVER;
}

// A window of type Base that records the buttons' private messages it receives.
template <class Base> class Recording : public Base {
public:
    std::vector<PostedMessage> seen;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (IsButtonMessage(message)) {
            seen.push_back({message, wParam, lParam});
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
};

// A top-level host for the panels under test.
class HostWindow : public CWnd {
public:
    HostWindow() {
        CreateEx(0, nullptr, L"WidgetTestHost", WS_POPUP | WS_VISIBLE, CRect(0, 0, 700, 500), nullptr, 0);
    }
    ~HostWindow() override { DestroyWindow(); }
};
