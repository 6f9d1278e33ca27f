#include "classlib/CFrameWnd.h"

#include "classlib/AfxResource.h"
#include "classlib/CWinApp.h"
#include "classlib/MessagePump.h"

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    CString title;
    title.LoadString(resourceId);
    if (int end = title.Find(L'\n'); end >= 0) title = title.Left(end);
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId));

    CREATESTRUCTW cs{};
    cs.style = style;
    cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
    cs.hwndParent = parent ? parent->m_hWnd : nullptr;
    cs.lpszName = title;
    cs.lpszClass = nullptr;
    if (!PreCreateWindow(cs)) return false;
    const wchar_t* className = cs.lpszClass;
    if (!className)
        className = RegisterClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW),
                                  reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), icon);
    if (m_hWnd) return false;
    HWND created;
    {
        AfxCreationHook hook(this);
        created = ::CreateWindowExW(cs.dwExStyle, className, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                    cs.hwndParent, nullptr, AfxGetInstanceHandle(), context);
    }
    if (!created) return false;
    if (HMENU menu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(resourceId)))
        ::SetMenu(m_hWnd, menu);
    return true;
}

int CFrameWnd::OnCreate(CREATESTRUCTW* cs) {
    if (Default() == -1) return -1;
    return OnCreateClient(cs, static_cast<CCreateContext*>(cs->lpCreateParams)) ? 0 : -1;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTW*, CCreateContext* context) {
    if (context && context->m_pNewView) return CreateView(context) != nullptr;
    return TRUE;
}

CView* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    CView* view = context->m_pNewView();
    if (!view) return nullptr;
    if (!view->Create(this, id, context)) {
        if (!view->m_hWnd) delete view; // a view that never had a window cannot delete itself
        return nullptr;
    }
    view->ShowWindow(SW_SHOW);
    return view;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible) {
    CView* view = dynamic_cast<CView*>(FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)));
    if (view) {
        SetActiveView(view);
        RecalcLayout();
        view->OnInitialUpdate();
    }
    if (makeVisible) ShowWindow(SW_SHOW);
}

void CFrameWnd::SetActiveView(CView* view) { m_pActiveView = view; }

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout() {
    HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (!pane) return;
    RECT client{};
    GetClientRect(&client);
    ::MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    Default();
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* old) {
    if (m_pActiveView && m_pActiveView->m_hWnd)
        m_pActiveView->SetFocus();
    else
        Default();
}

void CFrameWnd::OnDestroy() {
    m_pActiveView = nullptr;
    Default();
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        AfxPostQuitMessage(0);
    }
}
