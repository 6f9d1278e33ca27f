/*
 * Wraps Windows device contexts and adds drawing helpers. FromHandle hands out temporary wrappers
 * kept per thread, while the paint, client and window classes get a DC in their constructor and
 * give it back in their destructor. CPrintClientScope makes CPaintDC draw into a supplied DC for
 * one window on the current thread.
 */
#include "classlib/CDC.h"

#include "classlib/CWnd.h"
#include "classlib/ThreadOwned.h"

#include <memory>
#include <unordered_map>

namespace {
// Temporary wrappers of device contexts, per thread, freed with the window wrappers or when the thread
// ends. Detached first: the caller owns the DC.
struct TemporaryDcs {
    std::unordered_map<HDC, std::unique_ptr<CDC>> wrappers;
    void Clear() {
        for (auto& [dc, wrapper] : wrappers) wrapper->Detach();
        wrappers.clear();
    }
    ~TemporaryDcs() { Clear(); }
};
ThreadOwned<TemporaryDcs>& Temporary() {
    static ThreadOwned<TemporaryDcs> temporary;
    return temporary;
}
} // namespace

// The same handle gives the same wrapper until DeleteTempMap runs on this thread or the thread
// ends, so callers must not keep the pointer longer.
CDC* CDC::FromHandle(HDC dc) {
    auto& w = Temporary().Get().wrappers[dc];
    if (!w) {
        w = std::make_unique<CDC>();
        w->Attach(dc);
    }
    return w.get();
}

void CDC::DeleteTempMap() {
    // Find may return null, when there is nothing to clear.
    if (TemporaryDcs* temporary = Temporary().Find()) temporary->Clear();
}

bool CDC::TransparentBlt(int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, UINT key) {
    return ::TransparentBlt(m_hDC, x, y, w, h, src, sx, sy, sw, sh, key) != 0;
}

void CDC::FillSolidRect(const RECT& r, COLORREF c) {
    // An opaque text call with no text fills the rectangle in the background colour, so no brush
    // is needed.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

// For a 10 by 5 rectangle at 0,0 the top line covers x 0 to 8 and the left line y 0 to 3. The
// top-right and bottom-left corners therefore take the bottomRight colour.
void CDC::Draw3dRect(const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    int w = r.right - r.left, h = r.bottom - r.top;
    FillSolidRect(r.left, r.top, w - 1, 1, topLeft);
    FillSolidRect(r.left, r.top, 1, h - 1, topLeft);
    FillSolidRect(r.right - 1, r.top, 1, h, bottomRight);
    FillSolidRect(r.left, r.bottom - 1, w, 1, bottomRight);
}

namespace {
thread_local HWND t_printWindow = nullptr;
thread_local HDC t_printDc = nullptr;
} // namespace

// The previous pair is saved and restored on destruction, so scopes can nest but must end in
// reverse order.
CPrintClientScope::CPrintClientScope(HWND window, HDC dc)
    : m_savedWindow(t_printWindow), m_savedDc(t_printDc) {
    t_printWindow = window;
    t_printDc = dc;
}

CPrintClientScope::~CPrintClientScope() {
    t_printWindow = m_savedWindow;
    t_printDc = m_savedDc;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
    // The supplied DC replaces BeginPaint, and the whole client area counts as needing paint. The
    // destructor must then skip EndPaint, which has no BeginPaint to match.
    if (m_hWnd && m_hWnd == t_printWindow) {
        m_printing = true;
        m_ps.hdc = t_printDc;
        ::GetClientRect(m_hWnd, &m_ps.rcPaint);
        Attach(t_printDc);
        return;
    }
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    if (!m_printing) ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

// A null wnd gives a DC for the whole screen. Detach returns the handle for ReleaseDC and leaves
// the base class without it.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }
CClientDC::~CClientDC() { ::ReleaseDC(m_hWnd, Detach()); }

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { Attach(::GetWindowDC(m_hWnd)); }
CWindowDC::~CWindowDC() { ::ReleaseDC(m_hWnd, Detach()); }
