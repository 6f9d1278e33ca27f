#include "VpxMain/layout/portable/KeyModeRules.h"

#include "VpxMain/layout/portable/LayoutTypes.h"

int ResolveKeyMode(int request, const KeyModeContext& c) {
    // An external program in front keeps the keys it was given.
    if ((c.stateFlags & kStateExternalApp) || request == kKeyModeKeep) return kKeyModeKeep;
    if (request == kKeyModePrevious) request = c.previous == -1 ? 0 : c.previous;
    if (request == 5) return 5;
    if (c.messageLock) return 7;
    if (c.stateFlags & kStateProtectKey) return 8;
    if (c.focusArea != AREA_GENERAL) return 0;
    if (c.tabOrMainMenuKeyHeld) return 1;
    int result = request;
    if (c.stateFlags & kStateInput)
        result = (c.stateFlags & kStateInputFocus) ? 6 : 2;
    else if (c.stateFlags & kStateKeypadShown)
        result = 2;
    else if (request == 2 || request == 6)
        result = c.areaKeyMode;
    if (BothLayoutFlags(c.layoutFlags)) result = 1;
    return result;
}
