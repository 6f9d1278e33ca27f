// The launcher's frame window: "Vpx", a 640 x 480 client area without menu or sizing border, one page
// at a time (a new view on every switch), and the one place where errors reach the operator.
#pragma once
#include "Vpx/ILauncherSteps.h"
#include "Vpx/LauncherError.h"
#include "classlib/CFrameWnd.h"

#include <memory>

class CVpxDoc;
class CViewMain;

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;

    CVpxDoc* GetLauncherDoc() const { return m_doc; }
    CViewMain* GetActivePage() const;
    // Builds the page anew as the active view; other numbers do nothing.
    void ShowPage(int page);
    // Tells the operator what the code means (message window by its class), then the start page.
    void ReportError(LauncherError code);
    // The steps behind WM_LAUNCHER_DISCOVER and WM_LAUNCHER_CONNECT (nullptr: the frame's own).
    void SetSteps(IControllerDiscovery* discovery, IControllerConnection* connection);

    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    BOOL OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LauncherError OnDiscover(WPARAM quiet);

    CVpxDoc* m_doc = nullptr;
    std::unique_ptr<IControllerDiscovery> m_ownDiscovery;
    std::unique_ptr<IControllerConnection> m_ownConnection;
    IControllerDiscovery* m_discovery;
    IControllerConnection* m_connection;
    bool m_socketsStarted = false;
};
