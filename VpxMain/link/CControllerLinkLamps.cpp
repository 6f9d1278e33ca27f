// The controller link's lamps of the switch strip and the key sheet: the controller's lamp bits decoded
// into the steady lamp word (LINK_EVENT_LAMPS) and the display word in which blinking lamps toggle every
// second (LINK_EVENT_LAMP_BLINK).
#include "VpxMain/link/CControllerLink.h"

int CControllerLink::SetLampState(uint32_t mask, int state, uint32_t periodMs) {
    if (!m_keys.Initialised()) return 0;
    CLampState::Applied a = m_lamps.Apply(mask, state);
    CLinkUiWnd* window = m_lampWindow.load();
    if (window) {
        if (a.timer == CLampState::kTimerStart) window->StartBlinkTimer(mask, periodMs);
        if (a.timer == CLampState::kTimerKill) window->KillBlinkTimer(mask);
    }
    if (a.displayChanged) PostLinkEvent(LINK_EVENT_LAMP_BLINK, static_cast<intptr_t>(m_lamps.DisplayWord()));
    return a.result;
}

int CControllerLink::IsLampOn(int number) const {
    return (GetLampWord() >> (static_cast<unsigned>(number) % 32)) & 1 ? 1 : 0;
}

// Link thread 1: the changes wait in the link's queue, and the lamp window is told once.
void CControllerLink::DecodeLampBits(uint16_t on, uint16_t blink) {
    CLampState::Change changes[kLampInputs];
    bool steadyChanged = false;
    int count = m_lamps.Decode(on, blink, changes, &steadyChanged);
    bool tell = false;
    for (int i = 0; i < count; ++i) tell = m_lampChanges.Put(changes[i].mask, changes[i].state) || tell;
    if (tell) TellLampWindow();
    if (steadyChanged) PostLinkEvent(LINK_EVENT_LAMPS, 0);
}

// A telling that the window's queue refused is owed and posted again (COwedPosts), else the lamps would
// wait for the controller's next change; it stays in flight until the window takes the changes.
void CControllerLink::TellLampWindow() { HandToScreen({OwedPost::kLampWake, 0, 0, {}}); }

// The lamp window, told: the changes that wait, each applied once.
void CControllerLink::ApplyLampChanges() {
    CLampState::Change changes[kLampMaskBits];
    const int count = m_lampChanges.Take(changes);
    for (int i = 0; i < count; ++i) SetLampState(changes[i].mask, changes[i].state, kLampBlinkPeriodMs);
}
