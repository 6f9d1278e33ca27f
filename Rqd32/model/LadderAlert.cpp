#include "Rqd32/model/LadderAlert.h"

#include "Rqd32/model/ILadderHost.h"
#include "Rqd32/model/LadderErrorText.h"

namespace {

// The module's alert: the host that runs it and whether it was ended from outside.
ILadderHost* g_openHost = nullptr;
bool g_closedFromOutside = false;

} // namespace

int ShowAlertMessage(ILadderHost* host, std::u16string_view text, int style) {
    if (!host || g_openHost) return kAlertButtonCancel;
    g_openHost = host;
    g_closedFromOutside = false;
    const int button = host->RunAlert(text, style);
    g_openHost = nullptr;
    if (!g_closedFromOutside) host->FocusControl();
    g_closedFromOutside = false;
    return button;
}

void CloseAlert() {
    if (!g_openHost) return;
    g_closedFromOutside = true;
    g_openHost->EndAlert(kAlertButtonCancel);
}

bool IsAlertOpen() { return g_openHost != nullptr; }
