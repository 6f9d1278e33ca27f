// The file operations of the file-transfer commands over a folder of the fuzz target's own (below the
// system's temporary folder). Every path that reaches them must already be confined below the root: one
// that is not stops the run, as does a file or search the commands leave open.
#pragma once

// Empties the folder and lays out the files and folders a run starts from.
void ResetTransferFolder();
// Stops the run when a file or search is still open.
void RequireAllClosed();
// The language whose two-byte characters the paths may hold.
void SetTransferFolderLanguage(int language);
