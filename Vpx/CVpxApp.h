// The launcher's application: runs alone and never beside the main program, asks for the safety
// agreement, then opens the frame on its start page.
#pragma once
#include "classlib/CWinApp.h"

class CVpxApp : public CWinApp {
public:
    CVpxApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Drive and folder of the program, with the trailing backslash.
    const CString& GetProgramFolder() const { return m_programFolder; }

private:
    // Brings the launcher that already runs to the front, visible and on the task bar again.
    static void ShowRunningLauncher();

    HANDLE m_launcherMutex = nullptr;
    HANDLE m_mainMutex = nullptr;
    CString m_programFolder;
};
