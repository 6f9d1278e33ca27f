// A worker thread object: created running or suspended, its body is Run, and by default it deletes
// itself when Run returns (the owner then never touches it again).
#pragma once
#include "classlib/AfxWin.h"

class CWinThread {
public:
    CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    virtual ~CWinThread();

    // flags: 0 or CREATE_SUSPENDED.
    BOOL CreateThread(DWORD flags = 0, UINT stackSize = 0);
    // The suspend count before the call; (DWORD)-1 when it failed.
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);

    virtual BOOL InitInstance() { return TRUE; }
    // The thread's body; the default pumps the thread's messages until WM_QUIT.
    virtual int Run();
    virtual int ExitInstance() { return 0; }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

private:
    static unsigned __stdcall Start(void* self);
};
