// The layout window's remote-maintenance entries: start, settings and stop of the remote-operation server,
// with the login users written into the server's settings file before a start.
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/remote/CRemoteMainteDlg.h"
#include "VpxMain/remote/CRemoteMaintenanceDlg.h"
#include "VpxMain/remote/RemoteSettingsFile.h"
#include "VpxMain/res/RemoteServerResource.h"

namespace {

constexpr int kStartServer = 1010;
constexpr int kServerSettings = 1011;
constexpr int kStopServer = 1012;

} // namespace

int CLayoutMng::WriteLoginUsers(int enable) {
    if (!enable) return 0;
    RequestedRemoteUsers users;
    return WriteRemoteLoginUsers(users);
}

int CLayoutMng::EditServerAppSettings() {
    CRemoteMaintenanceDlg dialog;
    // Labels at least as high as a slot's text line, so that a large slot font is not cut.
    if (IGeneralAreaActiveSlot* slot = GeneralAreaSlot())
        dialog.SetMinLabelHeight(slot->GetActiveCellHeight());
    INT_PTR result = EditRemoteServerSettings(dialog, [&] { return RunModalDialog(dialog, true); });
    return static_cast<int>(result);
}

INT_PTR CLayoutMng::AskRemoteServer(int mode, int textId, int* startResult) {
    CRemoteMainteDlg dialog(this);
    dialog.SetOwner(m_owner ? m_owner->GetOwnerWindow() : nullptr);
    dialog.SetMode(mode);
    dialog.SetMessageId(textId);
    if (mode == 2 && m_remoteServer)
        dialog.SetOwnerMng([this] { return m_remoteServer->CreateRemoteServerWindow(); });
    INT_PTR result = RunModalDialog(dialog, true);
    if (startResult) *startResult = dialog.GetStartResult();
    return result;
}

void CLayoutMng::OnRemoteMaintenance(int subItem) {
    if (subItem == kStartServer && !GetRemoteFlag()) {
        if (WriteLoginUsers(1) != 0) {
            AskRemoteServer(3, IDS_REMOTE_INI_FAILED, nullptr);
        } else {
            int started = 0;
            AskRemoteServer(2, IDS_REMOTE_START, &started);
            if (started == -1) AskRemoteServer(3, IDS_REMOTE_START_FAILED, nullptr);
            // The users stay in the file only while a server runs.
            if (!GetRemoteFlag()) ClearRemoteLoginUsers();
        }
    } else if (subItem == kServerSettings) {
        EditServerAppSettings();
    } else if (subItem == kStopServer && GetRemoteFlag()) {
        if (AskRemoteServer(1, IDS_REMOTE_EXIT, nullptr) == IDOK && GetRemoteFlag() && m_remoteServer)
            m_remoteServer->DestroyRemoteServerWindow();
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
