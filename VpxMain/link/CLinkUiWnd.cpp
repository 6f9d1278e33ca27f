#include "VpxMain/link/CLinkUiWnd.h"

#include "VpxMain/link/CControllerLink.h"
#include "VpxMain/link/portable/CLampState.h"

#include <chrono>

namespace {
constexpr UINT kLampChangeMessage = WM_APP + 1;
constexpr wchar_t kClassName[] = L"VpxLinkUiWindow";

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}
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
    m_blinks.DisarmAll();
}

bool CLinkUiWnd::PostLampWake() const { return m_hWnd && PostMessageW(m_hWnd, kLampChangeMessage, 0, 0); }

bool CLinkUiWnd::StartBlinkTimer(uint32_t mask, uint32_t periodMs) {
    if (!m_hWnd || !mask) return false;
    // The clock is read before the timer is set, so that its first tick is never judged early.
    const uint64_t now = NowMs();
    if (!SetTimer(m_hWnd, mask, periodMs, nullptr)) return false;
    m_blinks.Arm(mask, periodMs, now);
    return true;
}

void CLinkUiWnd::KillBlinkTimer(uint32_t mask) {
    if (!m_hWnd || !mask) return;
    KillTimer(m_hWnd, mask);
    m_blinks.Disarm(mask);
}

// Anyone can post a WM_TIMER: only a tick of a blink this window armed, once the lamp's period has passed
// since its last change, toggles the lamp.
void CLinkUiWnd::OnBlinkTick(WPARAM timer) {
    if (!m_link || timer > UINT32_MAX) return;
    const auto mask = static_cast<uint32_t>(timer);
    if (m_blinks.Tick(mask, NowMs())) m_link->SetLampState(mask, kLampTick, 0);
}

LRESULT CALLBACK CLinkUiWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CLinkUiWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case kLampChangeMessage:
        // What changed is read from the link's queue, never from the message.
        if (self && self->m_link) self->m_link->ApplyLampChanges();
        return 0;
    case WM_TIMER:
        if (self) self->OnBlinkTick(wParam);
        return 0;
    case WM_CLOSE:
        return 0; // the link's stop destroys the window, nothing else
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
