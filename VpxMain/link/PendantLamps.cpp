#include "VpxMain/link/PendantLamps.h"

#include "VpxMain/base/portable/LinkEvents.h"
#include "VpxMain/link/CLinkUiWnd.h"
#include "VpxMain/link/ControllerLink.h"
#include "VpxMain/link/PendantKeys.h"
#include "VpxMain/link/portable/CLampState.h"

#include <atomic>

namespace {
CLampState g_lamps;
std::atomic<CLinkUiWnd*> g_window{nullptr};
} // namespace

void AttachLampWindow(CLinkUiWnd* window) { g_window = window; }

void ResetLamps() { g_lamps.Reset(); }

uint32_t GetLampWord() { return g_lamps.SteadyWord(); }

int SetLampState(uint32_t mask, int state, uint32_t periodMs) {
    if (!PendantKeyState().Initialised()) return 0;
    CLampState::Applied a = g_lamps.Apply(mask, state);
    CLinkUiWnd* window = g_window.load();
    if (window) {
        if (a.timer == CLampState::kTimerStart) window->StartBlinkTimer(mask, periodMs);
        if (a.timer == CLampState::kTimerKill) window->KillBlinkTimer(mask);
    }
    if (a.displayChanged) PostLinkEvent(LINK_EVENT_LAMP_BLINK, static_cast<intptr_t>(g_lamps.DisplayWord()));
    return a.result;
}

int IsLampOn(int number) { return (GetLampWord() >> (static_cast<unsigned>(number) % 32)) & 1 ? 1 : 0; }

void DecodeLampBits(uint16_t on, uint16_t blink) {
    CLampState::Change changes[kLampInputs];
    bool steadyChanged = false;
    int count = g_lamps.Decode(on, blink, changes, &steadyChanged);
    if (CLinkUiWnd* window = g_window.load())
        for (int i = 0; i < count; ++i) window->PostLampChange(changes[i].mask, changes[i].state);
    if (steadyChanged) PostLinkEvent(LINK_EVENT_LAMPS, 0);
}
