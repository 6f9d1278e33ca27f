#include "VpxMain/link/CLinkUiWnd.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/portable/CLampState.h"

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
    m_hWnd = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (m_hWnd) SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(link));
    return m_hWnd != nullptr;
}

void CLinkUiWnd::Destroy() {
    if (m_hWnd) DestroyWindow(m_hWnd); // its timers end with it
    m_hWnd = nullptr;
}

bool CLinkUiWnd::PostLampChange(uint32_t mask, int state) const {
    return m_hWnd && PostMessageW(m_hWnd, kLampChangeMessage, mask, state);
}

bool CLinkUiWnd::StartBlinkTimer(uint32_t mask, uint32_t periodMs) {
    return m_hWnd && mask && SetTimer(m_hWnd, mask, periodMs, nullptr);
}

void CLinkUiWnd::KillBlinkTimer(uint32_t mask) {
    if (m_hWnd && mask) KillTimer(m_hWnd, mask);
}

LRESULT CALLBACK CLinkUiWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* link = reinterpret_cast<CControllerLink*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case kLampChangeMessage:
        if (link)
            link->SetLampState(static_cast<uint32_t>(wParam), static_cast<int>(lParam), kLampBlinkPeriodMs);
        return 0;
    case WM_TIMER:
        if (link) link->SetLampState(static_cast<uint32_t>(wParam), kLampTick, 0);
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
