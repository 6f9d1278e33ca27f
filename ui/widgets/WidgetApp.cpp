#include "ui/widgets/WidgetApp.h"

#include "ui/base/IPendantApp.h"
#include "ui/widgets/portable/WidgetProfile.h"

int IsPendantKeyHeld(int code) {
    IPendantApp* app = PendantApp();
    return app ? app->IsKeyHeld(code) : 0;
}

void ExitForLostSurface() {
    if (!kWidgetProfile.exitOnLostSurface) return;
    if (IPendantApp* app = PendantApp()) app->ExitProgram();
}
