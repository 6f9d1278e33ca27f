// The zero-point tool's role of the hosted peer (copied as "Ortvane.exe").
#pragma once
#include <windows.h>

int RunOrtvaneRole(HINSTANCE instance, const wchar_t* commandLine);
