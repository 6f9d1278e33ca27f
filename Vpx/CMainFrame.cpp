#include "Vpx/CMainFrame.h"

#include "Vpx/CMessageDlg.h"
#include "Vpx/CViewAddrMain.h"
#include "Vpx/CViewStartMain.h"
#include "Vpx/CVpxDoc.h"
#include "Vpx/LauncherDrawing.h"
#include "shared/LauncherMessages.h"
#include "Vpx/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/CWaitCursor.h"

#include <winsock2.h>

namespace {

// Until the discovery is built in, no controller ever answers.
class NoDiscovery : public IControllerDiscovery {
public:
    LauncherError Discover(CVpxDoc&) override { return ERR_NO_CONTROLLER; }
};

class NoConnection : public IControllerConnection {
public:
    void Connect(CVpxDoc&, WPARAM) override {}
};

template <class View> CView* NewView() { return new View; }

} // namespace

CMainFrame::CMainFrame()
    : m_ownDiscovery(std::make_unique<NoDiscovery>()), m_ownConnection(std::make_unique<NoConnection>()),
      m_discovery(m_ownDiscovery.get()), m_connection(m_ownConnection.get()) {
    WSADATA data;
    m_socketsStarted = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

CMainFrame::~CMainFrame() {
    if (m_socketsStarted) ::WSACleanup();
}

void CMainFrame::SetSteps(IControllerDiscovery* discovery, IControllerConnection* connection) {
    m_discovery = discovery ? discovery : m_ownDiscovery.get();
    m_connection = connection ? connection : m_ownConnection.get();
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTW& cs) {
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kLauncherFrameClass;
        registered = ::RegisterClassW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }
    cs.lpszClass = kLauncherFrameClass;
    cs.style = kStyle;
    cs.lpszName = kLauncherTitle;
    RECT outer{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&outer, cs.style, FALSE, cs.dwExStyle);
    cs.cx = outer.right - outer.left;
    cs.cy = outer.bottom - outer.top;
    return TRUE;
}

BOOL CMainFrame::OnCreateClient(CREATESTRUCTW* cs, CCreateContext* context) {
    if (context) m_doc = dynamic_cast<CVpxDoc*>(context->m_pCurrentDoc);
    return CFrameWnd::OnCreateClient(cs, context);
}

CViewMain* CMainFrame::GetActivePage() const { return dynamic_cast<CViewMain*>(GetActiveView()); }

void CMainFrame::ShowPage(int page) {
    CView* (*make)() = nullptr;
    switch (page) {
    case PAGE_START:
    case PAGE_SPECIAL:
        make = &NewView<CViewStartMain>;
        break;
    case PAGE_NETWORK:
    case PAGE_CONTROLLER:
        make = &NewView<CViewAddrMain>;
        break;
    default:
        return;
    }
    CCreateContext context;
    context.m_pCurrentDoc = m_doc;
    CView* view = make();
    if (!view->Create(this, AFX_IDW_PANE_FIRST + 1, &context)) {
        if (!view->m_hWnd) delete view;
        return;
    }
    m_doc->m_page = page;
    view->OnInitialUpdate();
    CView* old = GetActiveView();
    SetActiveView(view);
    ::SetWindowLongPtrW(view->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST);
    if (old) ::SetWindowLongPtrW(old->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST + 1);
    RecalcLayout();
    view->ShowWindow(SW_SHOW);
    if (old) old->ShowWindow(SW_HIDE);
    view->UpdateWindow();
    if (old) old->DestroyWindow();
}

void CMainFrame::ReportError(LauncherError code) {
    if (code == 0) return;
    m_doc->m_statusMessage = STATUS_NONE;
    ErrorReport report = ReportOf(code);
    if (report.action == ErrorReport::Reconnect) {
        m_doc->m_statusMessage = STATUS_DISCONNECTED;
        m_doc->m_firstView = 0;
        PostMessage(WM_LAUNCHER_PAGE, PAGE_START, kPageThenConnect);
        return;
    }
    if (report.action == ErrorReport::Message) {
        CMessageDlg message(this, m_doc);
        message.SetType(report.messageType);
        message.SetCode(code);
        message.DoModal();
    }
    m_doc->m_firstView = 0;
    PostMessage(WM_LAUNCHER_PAGE, PAGE_START);
    if (CViewMain* page = GetActivePage()) page->EnableButtons(true);
    if (m_doc->m_startMode == START_MAINTENANCE) m_doc->m_startMode = START_NORMAL;
}

LauncherError CMainFrame::OnDiscover(WPARAM quiet) {
    LauncherError code;
    {
        CWaitCursor wait;
        code = m_discovery->Discover(*m_doc);
    }
    if (!quiet && GetErrorClass(code) != 0) ReportError(code);
    return code;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LAUNCHER_PAGE:
        ShowPage(static_cast<int>(wParam));
        if (lParam == kPageThenConnect) PostMessage(WM_LAUNCHER_CONNECT, 0, 0);
        return 0;
    case WM_LAUNCHER_DISCOVER:
        return OnDiscover(wParam);
    case WM_LAUNCHER_CONNECT:
        m_connection->Connect(*m_doc, wParam);
        return 0;
    case WM_LAUNCHER_COPYDATA:
    case WM_LAUNCHER_IGNORED_3:
    case WM_LAUNCHER_AUTO_UPGRADE:
    case WM_LAUNCHER_IGNORED_7:
    case WM_LAUNCHER_3DMODEL_UPGRADE:
    case WM_LAUNCHER_BITMAP_UPGRADE:
        return 0;
    default:
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
}
