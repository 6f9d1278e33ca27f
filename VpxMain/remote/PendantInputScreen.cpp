#include "VpxMain/remote/PendantInputScreen.h"

bool PendantInputScreen::IsPendants(HWND window) const {
    if (!window || !m_pendant) return false;
    return ::GetAncestor(window, GA_ROOTOWNER) == ::GetAncestor(m_pendant, GA_ROOTOWNER);
}

bool PendantInputScreen::PendantInFront() const { return IsPendants(::GetForegroundWindow()); }

void PendantInputScreen::ScreenSize(int32_t& width, int32_t& height) const {
    width = ::GetSystemMetrics(SM_CXSCREEN);
    height = ::GetSystemMetrics(SM_CYSCREEN);
}

bool PendantInputScreen::PendantAt(int32_t x, int32_t y) const {
    return IsPendants(::WindowFromPoint(POINT{x, y}));
}

uint16_t PendantInputScreen::ScanCode(uint16_t vk) const {
    return static_cast<uint16_t>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
}
