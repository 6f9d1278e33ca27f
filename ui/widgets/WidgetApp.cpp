/*
 * Forwards each request to the registered application object, looked up on every call.
 */
#include "ui/widgets/WidgetApp.h"

#include "ui/base/IPendantApp.h"

int IsPendantKeyHeld(int code) {
    IPendantApp* app = PendantApp();
    return app ? app->IsKeyHeld(code) : 0;
}

void ExitForLostSurface() {
    if (IPendantApp* app = PendantApp()) app->ExitProgram();
}
