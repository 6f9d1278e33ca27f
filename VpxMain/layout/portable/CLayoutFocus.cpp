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
        m_keyModes.SelectKeyMode(0);
        break;
    case AREA_GENERAL:
        m_keyModes.SelectKeyMode(m_owner.IsReducedMenu() ? 3 : m_keyModes.GetAreaKeyMode());
        break;
    case AREA_MESSAGE:
        // Under the message lock the locked key mode stays.
        if (!m_owner.MessageLock()) m_keyModes.SelectKeyMode(0);
        break;
    default:
        break;
    }
    m_messages.NotifyAlertDialog();
}

int CLayoutFocus::EnterArea(int area, int activate, int explicitRequest) {
    switch (area) {
    case AREA_MAIN_MENU:
        m_menus.ActivateMainMenu();
        break;
    case AREA_PULLDOWN:
        m_menus.ActivatePulldown(activate);
        break;
    case AREA_GENERAL:
        if (m_screen.IsIfPanelVisible()) {
            m_generalPlace.ActivateIfPanel();
            m_keyModes.SelectKeyMode(1);
        } else {
            if ((m_owner.StateFlags() & kStateInput) && BothLayoutFlags(m_owner.LayoutFlags()))
                AddEntryFlags(kEntryInputLayout);
            if (explicitRequest) AddEntryFlags(kEntryExplicit);
            m_generalPlace.EnterGeneralArea(m_entryWord);
        }
        break;
    case AREA_MESSAGE:
        m_messages.ActivateMessageArea();
        break;
    case AREA_SIMPLE_MENU:
        m_current = AREA_SIMPLE_MENU;
        m_menus.ActivateSimpleMenu();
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
        m_menus.DeactivateMainMenu();
        return 0;
    case AREA_NONE:
        return 0;
    case AREA_PULLDOWN:
        m_menus.DeactivatePulldown();
        m_menus.ClearPulldownAnswer();
        return 0;
    case AREA_GENERAL: {
        if (m_screen.IsIfPanelVisible()) {
            m_generalPlace.DeactivateIfPanel();
            return 0;
        }
        if (m_owner.MessageLock() || explicitRequest) AddEntryFlags(kEntryExplicit);
        int refused = m_generalPlace.LeaveGeneralArea(m_entryWord);
        m_entryWord = 0;
        return refused;
    }
    case AREA_MESSAGE:
        m_messages.DeactivateMessageArea();
        return 0;
    case AREA_SIMPLE_MENU:
        m_menus.CloseSimpleMenu();
        return 0;
    default:
        return -1;
    }
}

int CLayoutFocus::SetFocusArea(int area) {
    if (!m_owner.HasOwner()) return -1;
    if (area == AREA_NONE) area = AREA_GENERAL;
    uint32_t flags = m_owner.StateFlags();
    bool allowed = true;
    bool layoutCase = false;
    if (m_owner.MessageLock()) {
        allowed = false;
    } else if (flags != 0) {
        if (area == AREA_PULLDOWN && m_screen.IsIfPanelVisible()) m_generalPlace.CancelIfPanelValueInput();
        // An instruction request holds the general area: it may still take the focus.
        if (area == AREA_GENERAL && BothLayoutFlags(m_owner.LayoutFlags()))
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
    if (area == AREA_MAIN_MENU) return m_screen.IsMainMenuShown() ? AREA_MAIN_MENU : -1;
    if (m_screen.IsIfPanelVisible() || (m_screen.IsGeneralAreaVisible() && m_screen.HasLiveContentWindow()))
        return AREA_GENERAL;
    return -1;
}

void CLayoutFocus::ResolveFocusArea(int wanted) {
    if (m_owner.MessageLock()) wanted = AREA_MESSAGE;
    if (wanted == AREA_NONE) wanted = AREA_GENERAL;
    if (!IsScreenArea(wanted) || !m_areas.HasArea(wanted)) return;
    if (!m_areas.IsFocusable(wanted)) wanted = AREA_MAIN_MENU;

    int chosen = wanted;
    if (wanted == AREA_MAIN_MENU || wanted == AREA_GENERAL) {
        chosen = TryArea(wanted);
        if (chosen < 0) {
            int second = wanted == AREA_MAIN_MENU ? AREA_GENERAL : AREA_MAIN_MENU;
            if (second != AREA_GENERAL || m_areas.HasArea(AREA_GENERAL)) chosen = TryArea(second);
        }
        if (chosen < 0)
            chosen = m_pulldownSkip && m_screen.HasActiveMessages() ? AREA_MESSAGE : AREA_PULLDOWN;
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
    if (m_screen.IsIfPanelVisible()) EnterArea(m_current, 1, 0);
}

int CLayoutFocus::NextFocusableArea(int area) {
    bool skipPulldown = m_pulldownSkip != 0;
    int candidate = IsScreenArea(area) ? area : kLayoutAreaCount - 1;
    // Two rounds: the pull-down menu passed over once may still be the only area left.
    for (int step = 0; step < 2 * kLayoutAreaCount; ++step) {
        candidate = (candidate + 1) % kLayoutAreaCount;
        if (!m_areas.HasArea(candidate)) continue;
        if (candidate == AREA_SIMPLE_MENU || candidate == AREA_LAUNCHER_2) continue;
        if (candidate == AREA_MAIN_MENU && !m_screen.IsMainMenuShown()) continue;
        if (candidate == AREA_GENERAL) {
            bool takes = m_screen.HasIfPanel()
                             ? m_screen.IsIfPanelVisible() || m_screen.IsGeneralAreaVisible()
                             : m_screen.IsGeneralAreaVisible() && m_screen.HasLiveContentWindow();
            if (!takes) continue;
        }
        if (candidate == AREA_MESSAGE && !m_screen.HasActiveMessages()) continue;
        if (candidate == AREA_PULLDOWN && skipPulldown) {
            skipPulldown = false;
            continue;
        }
        if (m_areas.IsFocusable(candidate)) return candidate;
    }
    return area;
}

int CLayoutFocus::FocusNextArea() {
    if (m_current == AREA_NONE) return 0;
    if (!m_areas.HasArea(m_current) || LeaveArea(m_current, 0) != 0) return -1;
    AddEntryFlags(kEntryCycled);
    int next = NextFocusableArea(m_current);
    m_current = next;
    EnterArea(next, 1, 0);
    return 0;
}
