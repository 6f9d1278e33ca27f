// The commands of the file-transfer server, one handler each. The connection calls a handler with the
// request in ReceivedFrame(); the handler answers it, serves the repetitions and new requests of the same
// command, and returns when the connection's next step is due.
#pragma once

void HandleRename();
void HandleDelete();
void HandleDiskSize();
void HandleFileSize();
void HandleFileRead();
void HandleFileWrite();
void HandleList();
void HandleFolderList();
void HandleMakeFolder();
void HandleChangeFolder();
void HandleRemoveFolder();
void HandleKindList();
