// The 3D view server's role of the hosted peer (copied as "Dimview.exe").
#pragma once
#include <windows.h>

int RunDimviewRole(HINSTANCE instance, const wchar_t* commandLine);
