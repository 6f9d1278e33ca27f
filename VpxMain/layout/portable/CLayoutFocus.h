// The focus rules of the layout window: which screen area holds the keyboard focus, how a request for
// an area is granted or refused, where the focus goes when an area cannot keep it, and the cycle of the
// pendant's area key. The current area, the entry word and the pull-down skip flag live here; all else
// is asked of the roles the layout window plays for it (LayoutFocusRoles.h).
#pragma once
#include "VpxMain/layout/portable/LayoutFocusRoles.h"
#include "VpxMain/layout/portable/LayoutTypes.h"

class CLayoutFocus {
public:
    explicit CLayoutFocus(const LayoutFocusRoles& roles)
        : m_areas(roles.areas), m_screen(roles.screen), m_owner(roles.owner), m_keyModes(roles.keyModes),
          m_menus(roles.menus), m_generalPlace(roles.generalPlace), m_messages(roles.messages) {}

    // Initialisation: no area, an empty entry word, the pull-down skipped.
    void Reset();

    int GetCurrentArea() const { return m_current; }
    void SetCurrentArea(int area) { m_current = area; }
    uint16_t GetEntryWord() const { return m_entryWord; }
    void AddEntryFlags(uint16_t flags) { m_entryWord = static_cast<uint16_t>(m_entryWord | flags); }
    int GetPulldownSkip() const { return m_pulldownSkip; }
    void SetPulldownSkip(int skip) { m_pulldownSkip = skip; }

    // 0 when the focus moved (or, while an instruction request holds the general area, was granted to
    // it); otherwise the error of leaving the old area, or -1.
    int SetFocusArea(int area);
    // Puts the focus on the nearest area that can take it.
    void ResolveFocusArea(int wanted);
    // 0, or -1 when the current area cannot be left.
    int FocusNextArea();
    // The area after the given one in the cycle that may take the focus.
    int NextFocusableArea(int area);
    // 0, or -1 for an area that cannot take the focus.
    int EnterArea(int area, int activate, int explicitRequest);
    // 0, the general area's refusal, or -1 for an area that never holds the focus.
    int LeaveArea(int area, int explicitRequest);
    // The key mode by area after an entry, and the alert dialog's focus.
    void AfterEntry(int area);

private:
    // One try of the resolution: the area when it can take the focus, else -1.
    int TryArea(int area);

    IFocusAreaTable& m_areas;
    IFocusScreenState& m_screen;
    IFocusOwnerState& m_owner;
    IFocusKeyModes& m_keyModes;
    IFocusMenus& m_menus;
    IFocusGeneralPlace& m_generalPlace;
    IFocusMessages& m_messages;
    int m_current = AREA_NONE;
    uint16_t m_entryWord = 0;
    int m_pulldownSkip = 1;
};
