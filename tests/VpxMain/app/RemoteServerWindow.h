// A remote-server hosting window without its program, for the main dialog's tests (in a file of its own:
// the hosting window's header and the layout window's message table cannot share a translation unit).
#pragma once
#include "VpxMain/link/LinkRoles.h"
#include "classlib/AfxWin.h"

class CAppRemote;
class CWnd;

// Created under the parent; nullptr when the window cannot be made.
CAppRemote* MakeRemoteServerWindow(CWnd* parent, LinkViews link);
HWND RemoteServerWindowOf(CAppRemote* server);
