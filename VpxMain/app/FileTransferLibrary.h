// Binding of the outside file-transfer library "XQBCom.dll" (FTP_Init, FTP_Deinit).
#pragma once

// Loads the library from the program folder and calls FTP_Init(1, address). 0 when FTP_Init accepted
// (or the library was loaded already), -1 when the library, the export or the start failed.
int LoadFileTransferLibrary(const char* address);
// Calls FTP_Deinit(0) when it exists and releases the library. Always 0.
int FreeFileTransferLibrary();
