#include "VpxMain/widgets/WidgetApp.h"

#include "VpxMain/core/CVpxMainApp.h"

namespace {
CVpxMainApp* PendantApp() { return dynamic_cast<CVpxMainApp*>(AfxGetApp()); }
} // namespace

int IsPendantKeyHeld(int code) {
    CVpxMainApp* app = PendantApp();
    return app ? app->IsKeyHeld(code) : 0;
}

void ExitForLostSurface() {
    if (CVpxMainApp* app = PendantApp()) app->ExitProgram();
}
