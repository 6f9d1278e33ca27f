// Hooks of the request channel and the file-transfer server: nothing yet.
#include "VpxMain/core/LinkHooks.h"

void LinkStartRequestChannel(HWND, int, const char[16], const char[16]) {}
void LinkStopRequestChannel() {}
void LinkSetRequestLinkDown(int) {}

DWORD WINAPI LinkFileTransferThread(void*) { return 0; }
void LinkStopFileTransferThread() {}
