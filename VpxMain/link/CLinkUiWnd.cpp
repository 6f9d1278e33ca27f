#include "VpxMain/link/CLinkUiWnd.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/portable/CLampState.h"

#include <algorithm>

namespace {
constexpr UINT kLampChangeMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"VpxLinkUiWindow";
} // namespace

bool CLinkUiWnd::Create(CControllerLink* link) {
    if (m_hWnd) return true;
    WNDCLASSEXW wc = {sizeof wc};
    wc.lpfnWndProc = &CLinkUiWnd::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc); // already registered after a restart of the link: fine
    m_link = link;
    m_hWnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (m_hWnd) SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    return m_hWnd != nullptr;
}

void CLinkUiWnd::Destroy() {
    if (m_hWnd) {
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hWnd); // its timers end with it
    }
    m_hWnd = nullptr;
    m_armed.clear();
}

bool CLinkUiWnd::PostLampWake() const { return m_hWnd && PostMessageW(m_hWnd, kLampChangeMessage, 0, 0); }

bool CLinkUiWnd::StartBlinkTimer(uint32_t mask, uint32_t periodMs) {
    if (!m_hWnd || !mask || !SetTimer(m_hWnd, mask, periodMs, nullptr)) return false;
    if (!Armed(mask)) m_armed.push_back(mask);
    return true;
}

void CLinkUiWnd::KillBlinkTimer(uint32_t mask) {
    if (!m_hWnd || !mask) return;
    KillTimer(m_hWnd, mask);
    m_armed.erase(std::remove(m_armed.begin(), m_armed.end(), UINT_PTR{mask}), m_armed.end());
}

bool CLinkUiWnd::Armed(UINT_PTR timer) const {
    return std::find(m_armed.begin(), m_armed.end(), timer) != m_armed.end();
}

LRESULT CALLBACK CLinkUiWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CLinkUiWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case kLampChangeMessage:
        // What changed is read from the link's queue, never from the message.
        if (self && self->m_link) self->m_link->ApplyLampChanges();
        return 0;
    case WM_TIMER:
        // Anyone can post a WM_TIMER: only a tick of a blink timer this window armed toggles its lamp.
        if (self && self->m_link && self->Armed(wParam))
            self->m_link->SetLampState(static_cast<uint32_t>(wParam), kLampTick, 0);
        return 0;
    case WM_CLOSE:
        return 0; // the link's stop destroys the window, nothing else
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
