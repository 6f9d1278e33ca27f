// The launcher's application: runs alone and never beside the main program, asks for the safety
// agreement, then opens the frame on its start page.
#pragma once
#include "classlib/CWinApp.h"

// The launcher's single-instance lock. In the global namespace, as the main program's is: the launcher's
// fixed UDP ports allow one per machine, whichever user session starts it.
inline constexpr wchar_t kLauncherMutex[] = L"Global\\Mutex_Vpx";

class CVpxApp : public CWinApp {
public:
    CVpxApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Drive and folder of the program, with the trailing backslash.
    const CString& GetProgramFolder() const { return m_programFolder; }

private:
    // Brings the launcher that already runs to the front, visible and on the task bar again; false when
    // this session shows none (it runs in another user's session, or has not yet opened its frame).
    static bool ShowRunningLauncher();
    // A box with the text in the system's language (Japanese or English), as the agreement chooses it.
    static void TellOperator(unsigned english, unsigned japanese);

    HANDLE m_launcherMutex = nullptr;
    HANDLE m_mainMutex = nullptr;
    CString m_programFolder;
};
