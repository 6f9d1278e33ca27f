// The screen as the remote client's input planner sees it: whether the pendant is in front, and whether
// the window under a point belongs to the pendant (the window there, followed to its root owner, so that
// another program's window lying over the pendant counts as that program's).
#pragma once
#include "VpxMain/remote/portable/RemoteInputPlanner.h"

#include <windows.h>

class PendantInputScreen : public remote::IRemoteInputScreen {
public:
    explicit PendantInputScreen(HWND pendant) : m_pendant(pendant) {}

    bool PendantInFront() const override;
    void ScreenSize(int32_t& width, int32_t& height) const override;
    bool PendantAt(int32_t x, int32_t y) const override;
    uint16_t ScanCode(uint16_t vk) const override;

private:
    bool IsPendants(HWND window) const;

    HWND m_pendant;
};
