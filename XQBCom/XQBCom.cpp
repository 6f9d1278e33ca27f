// Stand-in of the outside file-transfer library that the main program binds at start: it accepts the
// pendant's address and does nothing else.
#include <windows.h>

extern "C" {

__declspec(dllexport) int __cdecl FTP_Init(int, const char*) { return 1; }

__declspec(dllexport) int __cdecl FTP_Deinit(int) { return 1; }

} // extern "C"
