// The application object: one static instance per program. The entry point (wWinMain) runs
// InitInstance, then the message pump when InitInstance returns true, then ExitInstance.
#pragma once
#include "classlib/CCommandLineInfo.h"
#include "classlib/CWnd.h"

#include <memory>
#include <vector>

class CSingleDocTemplate;

class CWinApp : public CObject {
public:
    explicit CWinApp(const wchar_t* appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return m_exitCode; }
    // The application's message pump; returns ExitInstance's result once WM_QUIT arrives.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Idle work of the message pump, asked with 0, 1, 2 ... while the queue is empty until it answers
    // FALSE. Count 0 frees the temporary wrappers (outermost loop between messages only).
    virtual BOOL OnIdle(LONG count);

    // Splits the command line (the process's own when none is given) and hands each argument after the
    // program name to info.
    void ParseCommandLine(CCommandLineInfo& info, const wchar_t* commandLine = nullptr);
    // The document templates; ProcessShellCommand opens a new document of the first for FileNew.
    void AddDocTemplate(std::unique_ptr<CSingleDocTemplate> docTemplate);
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // An icon of the resource module at the system's icon size (shared: never destroyed).
    HICON LoadIcon(UINT id) const;

    HINSTANCE m_hInstance = nullptr;
    const wchar_t* m_lpCmdLine = L""; // the text after the program name
    int m_nCmdShow = SW_SHOWNORMAL;
    const wchar_t* m_pszAppName = L"";
    CWnd* m_pMainWnd = nullptr;

protected:
    int m_exitCode = 0;
    std::vector<std::unique_ptr<CSingleDocTemplate>> m_templates;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// The class library's start-up, called by the entry point.
int AfxWinMain(HINSTANCE instance, const wchar_t* commandLine, int cmdShow);
