#include "classlib/CWinApp.h"

#include "classlib/AfxResource.h"
#include "classlib/CSingleDocTemplate.h"
#include "classlib/MessagePump.h"

#include <shellapi.h>

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(const wchar_t* appName) {
    g_app = this;
    if (appName) m_pszAppName = appName;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate) {
    m_templates.push_back(std::move(docTemplate));
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
    if (info.m_nShellCommand == CCommandLineInfo::FileNothing) return TRUE;
    if (info.m_nShellCommand != CCommandLineInfo::FileNew || m_templates.empty()) return FALSE;
    return m_templates.front()->OpenDocumentFile(nullptr) != nullptr;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

BOOL CWinApp::PreTranslateMessage(MSG* msg) { return AfxPreTranslateMessage(msg); }

BOOL CWinApp::OnIdle(LONG count) {
    if (count == 0) AfxIdleCleanUp();
    return FALSE;
}

int CWinApp::Run() {
    AfxMessageLoopScope loop;
    MSG msg;
    for (;;) {
        for (LONG count = 0; !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(count); ++count) {
        }
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) break;
        if (!PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    m_exitCode = static_cast<int>(msg.wParam);
    return ExitInstance();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info, const wchar_t* commandLine) {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(commandLine ? commandLine : ::GetCommandLineW(), &argc);
    if (!argv) return;
    for (int i = 1; i < argc; ++i) {
        const wchar_t* param = argv[i];
        BOOL flag = param[0] == L'/' || param[0] == L'-';
        if (flag) ++param;
        info.ParseParam(param, flag, i == argc - 1);
    }
    ::LocalFree(argv);
}

// At the resource's own size, as the widgets draw it: LoadIcon's is the system's icon size, which grows with
// the display's scaling.
HICON CWinApp::LoadIcon(UINT id) const {
    return static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, 0, 0, LR_SHARED));
}

int AfxWinMain(HINSTANCE instance, const wchar_t* commandLine, int cmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    app->m_hInstance = instance;
    app->m_lpCmdLine = commandLine ? commandLine : L"";
    app->m_nCmdShow = cmdShow;
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
