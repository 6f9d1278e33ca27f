#include "VpxMain/layout/portable/CLayoutFocus.h"

namespace {
constexpr uint32_t kBusyInputFlags = kStateInput | kStateBlocked | kStateSpareInput | kStateKeyLock;

bool IsScreenArea(int area) { return area >= 0 && area < kLayoutAreaCount; }
} // namespace

void CLayoutFocus::Reset() {
    m_current = AREA_NONE;
    m_entryWord = 0;
    m_pulldownSkip = 1;
}

void CLayoutFocus::AfterEntry(int area) {
    switch (area) {
    case AREA_MAIN_MENU:
    case AREA_PULLDOWN:
    case AREA_LAUNCHER:
    case AREA_SIMPLE_MENU:
        m_host.SelectKeyMode(0);
        break;
    case AREA_GENERAL:
        m_host.SelectKeyMode(m_host.IsReducedMenu() ? 3 : m_host.GetAreaKeyMode());
        break;
    case AREA_MESSAGE:
        // Under the message lock the locked key mode stays.
        if (!m_host.MessageLock()) m_host.SelectKeyMode(0);
        break;
    default:
        break;
    }
    m_host.NotifyAlertDialog();
}

int CLayoutFocus::EnterArea(int area, int activate, int explicitRequest) {
    switch (area) {
    case AREA_MAIN_MENU:
        m_host.ActivateMainMenu();
        break;
    case AREA_PULLDOWN:
        m_host.ActivatePulldown(activate);
        break;
    case AREA_GENERAL:
        if (m_host.IsIfPanelVisible()) {
            m_host.ActivateIfPanel();
            m_host.SelectKeyMode(1);
        } else {
            if ((m_host.StateFlags() & kStateInput) && BothLayoutFlags(m_host.LayoutFlags()))
                AddEntryFlags(kEntryInputLayout);
            if (explicitRequest) AddEntryFlags(kEntryExplicit);
            m_host.EnterGeneralArea(m_entryWord);
        }
        break;
    case AREA_MESSAGE:
        m_host.ActivateMessageArea();
        break;
    case AREA_SIMPLE_MENU:
        m_current = AREA_SIMPLE_MENU;
        m_host.ActivateSimpleMenu();
        break;
    default:
        return -1;
    }
    if (activate) AfterEntry(area);
    m_entryWord = 0;
    return 0;
}

int CLayoutFocus::LeaveArea(int area, int explicitRequest) {
    switch (area) {
    case AREA_MAIN_MENU:
        m_host.DeactivateMainMenu();
        return 0;
    case AREA_NONE:
        return 0;
    case AREA_PULLDOWN:
        m_host.DeactivatePulldown();
        m_host.ClearPulldownAnswer();
        return 0;
    case AREA_GENERAL: {
        if (m_host.IsIfPanelVisible()) {
            m_host.DeactivateIfPanel();
            return 0;
        }
        if (m_host.MessageLock() || explicitRequest) AddEntryFlags(kEntryExplicit);
        int refused = m_host.LeaveGeneralArea(m_entryWord);
        m_entryWord = 0;
        return refused;
    }
    case AREA_MESSAGE:
        m_host.DeactivateMessageArea();
        return 0;
    case AREA_SIMPLE_MENU:
        m_host.CloseSimpleMenu();
        return 0;
    default:
        return -1;
    }
}

int CLayoutFocus::SetFocusArea(int area) {
    if (!m_host.HasOwner()) return -1;
    if (area == AREA_NONE) area = AREA_GENERAL;
    uint32_t flags = m_host.StateFlags();
    bool allowed = true;
    bool layoutCase = false;
    if (m_host.MessageLock()) {
        allowed = false;
    } else if (flags != 0) {
        if (area == AREA_PULLDOWN && m_host.IsIfPanelVisible()) m_host.CancelIfPanelValueInput();
        // An instruction request holds the general area: it may still take the focus.
        if (area == AREA_GENERAL && BothLayoutFlags(m_host.LayoutFlags()))
            layoutCase = true;
        else
            allowed = false;
    }
    if (area == AREA_PULLDOWN && m_pulldownSkip) allowed = false;
    if (area == AREA_STATUS) allowed = false;

    if (!allowed) {
        // The component is told, without taking the focus.
        EnterArea(area, 0, 0);
        if (flags & kBusyInputFlags) {
            AddEntryFlags(kEntryExplicit | kEntryRefusedBusy);
            ResolveFocusArea(AREA_GENERAL);
        }
        return -1;
    }

    AddEntryFlags(kEntryExplicit);
    int result = -1;
    if (area == m_current) {
        EnterArea(area, 1, 1);
    } else if (m_current == AREA_NONE) {
        m_current = area;
        EnterArea(area, 1, 1);
    } else {
        int old = m_current;
        m_current = area;
        result = LeaveArea(old, 1);
        if (result == 0) EnterArea(area, 1, 0);
    }
    return layoutCase ? 0 : result;
}

int CLayoutFocus::TryArea(int area) {
    if (area == AREA_MAIN_MENU) return m_host.IsMainMenuShown() ? AREA_MAIN_MENU : -1;
    if (m_host.IsIfPanelVisible() || (m_host.IsGeneralAreaVisible() && m_host.HasLiveContentWindow()))
        return AREA_GENERAL;
    return -1;
}

void CLayoutFocus::ResolveFocusArea(int wanted) {
    if (m_host.MessageLock()) wanted = AREA_MESSAGE;
    if (wanted == AREA_NONE) wanted = AREA_GENERAL;
    if (!IsScreenArea(wanted) || !m_host.HasArea(wanted)) return;
    if (!m_host.IsFocusable(wanted)) wanted = AREA_MAIN_MENU;

    int chosen = wanted;
    if (wanted == AREA_MAIN_MENU || wanted == AREA_GENERAL) {
        chosen = TryArea(wanted);
        if (chosen < 0) {
            int second = wanted == AREA_MAIN_MENU ? AREA_GENERAL : AREA_MAIN_MENU;
            if (second != AREA_GENERAL || m_host.HasArea(AREA_GENERAL)) chosen = TryArea(second);
        }
        if (chosen < 0) chosen = m_pulldownSkip && m_host.HasActiveMessages() ? AREA_MESSAGE : AREA_PULLDOWN;
    }

    if (chosen == m_current) {
        if (chosen == AREA_GENERAL) EnterArea(AREA_GENERAL, 1, 0);
    } else if (m_current == AREA_MAIN_MENU || m_current == AREA_PULLDOWN || m_current == AREA_GENERAL ||
               m_current == AREA_MESSAGE) {
        int old = m_current;
        m_current = chosen;
        if (LeaveArea(old, 0) == 0) EnterArea(chosen, 1, 0);
    } else {
        m_current = chosen;
        EnterArea(chosen, 1, 0);
    }
    if (m_host.IsIfPanelVisible()) EnterArea(m_current, 1, 0);
}

int CLayoutFocus::NextFocusableArea(int area) {
    bool skipPulldown = m_pulldownSkip != 0;
    int candidate = IsScreenArea(area) ? area : kLayoutAreaCount - 1;
    // Two rounds: the pull-down menu passed over once may still be the only area left.
    for (int step = 0; step < 2 * kLayoutAreaCount; ++step) {
        candidate = (candidate + 1) % kLayoutAreaCount;
        if (!m_host.HasArea(candidate)) continue;
        if (candidate == AREA_SIMPLE_MENU || candidate == AREA_LAUNCHER_2) continue;
        if (candidate == AREA_MAIN_MENU && !m_host.IsMainMenuShown()) continue;
        if (candidate == AREA_GENERAL) {
            bool takes = m_host.HasIfPanel() ? m_host.IsIfPanelVisible() || m_host.IsGeneralAreaVisible()
                                             : m_host.IsGeneralAreaVisible() && m_host.HasLiveContentWindow();
            if (!takes) continue;
        }
        if (candidate == AREA_MESSAGE && !m_host.HasActiveMessages()) continue;
        if (candidate == AREA_PULLDOWN && skipPulldown) {
            skipPulldown = false;
            continue;
        }
        if (m_host.IsFocusable(candidate)) return candidate;
    }
    return area;
}

int CLayoutFocus::FocusNextArea() {
    if (m_current == AREA_NONE) return 0;
    if (!m_host.HasArea(m_current) || LeaveArea(m_current, 0) != 0) return -1;
    AddEntryFlags(kEntryCycled);
    int next = NextFocusableArea(m_current);
    m_current = next;
    EnterArea(next, 1, 0);
    return 0;
}
