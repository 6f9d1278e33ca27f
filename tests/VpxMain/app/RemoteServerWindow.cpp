#include "tests/VpxMain/app/RemoteServerWindow.h"

#include "VpxMain/remote/CAppRemote.h"

CAppRemote* MakeRemoteServerWindow(CWnd* parent, LinkViews link) {
    auto* server = new CAppRemote(DefaultRemoteServerHost(parent->m_hWnd, link));
    if (server->CreateRemoteWindow(parent) == 0) return server;
    delete server;
    return nullptr;
}

HWND RemoteServerWindowOf(CAppRemote* server) { return server->m_hWnd; }
