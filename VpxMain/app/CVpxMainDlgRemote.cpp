// The main dialog's side of the remote-operation server: it owns the hosting window, starts the server
// through it and ends the server before the window goes.
#include "VpxMain/app/CVpxMainDlg.h"
#include "VpxMain/layout/CLayoutMng.h"
#include "VpxMain/remote/CAppRemote.h"

int CVpxMainDlg::CreateRemoteServerWindow() {
    if (m_remoteServer) return 0;
    RemoteServerHost host = DefaultRemoteServerHost(m_hWnd, m_link);
    host.reselectKeyMode = [this] { SelectKeyMode(GetKeyMode()); };
    host.mainMenuFocused = [this] { return m_layout && m_layout->m_hWnd && m_layout->GetCurrentArea() == 0; };
    std::unique_ptr<CAppRemote, RemoteServerDeleter> server(new CAppRemote(std::move(host)));
    if (server->CreateRemoteWindow(this) != 0 || server->StartApp() != 0) {
        // A failed start still ends what may have begun, and takes the users out of the settings file.
        server->EndServer();
        return -1;
    }
    m_remoteServer = std::move(server);
    return 0;
}

void CVpxMainDlg::RemoteServerDeleter::operator()(CAppRemote* server) const { delete server; }

void CVpxMainDlg::AdoptRemoteServer(CAppRemote* server) {
    DestroyRemoteServerWindow();
    m_remoteServer.reset(server);
}

void CVpxMainDlg::DestroyRemoteServerWindow() {
    if (!m_remoteServer) return;
    m_remoteServer->EndServer();
    if (m_remoteServer->m_hWnd) m_remoteServer->DestroyWindow();
    m_remoteServer.reset();
}

int CVpxMainDlg::IsRemoteConnected() const {
    return m_remoteServer ? m_remoteServer->IsRemoteConnected() : 0;
}

void CVpxMainDlg::NotifyRemoteServer(int kind) {
    if (m_remoteServer) m_remoteServer->NotifySettingChanged(kind);
}
