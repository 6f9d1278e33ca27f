// The module whose resources (string table, dialogs, pictures) the class library loads: the program
// itself, or the DLL that sets itself while it runs its own code.
#pragma once
#include "classlib/AfxWin.h"

HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE module);
HINSTANCE AfxGetInstanceHandle();

#include "classlib/CString.h"

// Folder of a module's file (the program when module is nullptr), ending with a backslash; empty when
// the system cannot tell.
CString AfxGetModuleFolder(HMODULE module = nullptr);
