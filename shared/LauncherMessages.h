// The launcher frame's own window messages (other programs post some of them) and how another launcher
// or program finds the frame.
#pragma once
#include "classlib/AfxWin.h"

enum : UINT {
    WM_LAUNCHER_COPYDATA = WM_APP + 1,        // a received WM_COPYDATA, queued
    WM_LAUNCHER_PAGE = WM_APP + 2,            // wParam: page to show; lParam kPageThenConnect
    WM_LAUNCHER_IGNORED_3 = WM_APP + 3,       // accepted and ignored
    WM_LAUNCHER_AUTO_UPGRADE = WM_APP + 4,    // start the automatic upgrade program
    WM_LAUNCHER_DISCOVER = WM_APP + 5,        // wParam non-zero: report no error; result LauncherError
    WM_LAUNCHER_CONNECT = WM_APP + 6,         // connection check and start of the main program
    WM_LAUNCHER_IGNORED_7 = WM_APP + 7,       // accepted and ignored
    WM_LAUNCHER_3DMODEL_UPGRADE = WM_APP + 9, // start the 3D-model upgrade program
    WM_LAUNCHER_BITMAP_UPGRADE = WM_APP + 10, // start the bitmap upgrade program
};

// lParam of WM_LAUNCHER_PAGE: post WM_LAUNCHER_CONNECT once the page is shown.
inline constexpr LPARAM kPageThenConnect = 2;

// The frame's window class and title: a second launcher looks for both, so that no other program's
// window called "Vpx" is ever touched.
inline constexpr wchar_t kLauncherFrameClass[] = L"XqbVpxLauncherFrame";
inline constexpr wchar_t kLauncherTitle[] = L"Vpx";

// The main program's single-instance lock, which the launcher also asks to learn whether one runs. In the
// global namespace: the main program's fixed UDP ports allow one per machine, whichever user session starts
// it. Another user's lock refuses us access (ERROR_ACCESS_DENIED), which also means one runs.
inline constexpr wchar_t kMainProgramMutex[] = L"Global\\Mutex_VpxMain";
