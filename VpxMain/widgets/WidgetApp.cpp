/*
 * Passes widget requests on to the pendant application; without one, keys count as not held and
 * nothing exits.
 */
#include "VpxMain/widgets/WidgetApp.h"

#include "VpxMain/core/base/IPendantApp.h"
#include "VpxMain/widgets/WidgetProfile.h"

int IsPendantKeyHeld(int code) {
    IPendantApp* app = PendantApp();
    return app ? app->IsKeyHeld(code) : 0;
}

void ExitForLostSurface() {
    if (!kWidgetProfile.exitOnLostSurface) return;
    if (IPendantApp* app = PendantApp()) app->ExitProgram();
}
