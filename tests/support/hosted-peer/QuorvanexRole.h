// The remote-operation server's role of the hosted peer (copied as "Quorvanex.exe").
#pragma once
#include <windows.h>

int RunQuorvanexRole(HINSTANCE instance, const wchar_t* commandLine);
