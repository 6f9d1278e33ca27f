// The file-system operations of the file-transfer server on the disk (declared in
// portable/TransferFileOps.h), and the resolution of every path they take against the root folder.
#pragma once
#include <windows.h>

#include "VpxMain/transfer/portable/TransferFileOps.h"

#include <cstdint>
#include <string>

// The full path of `relative` below `root`. Every path the controller names goes through here: it is
// made absolute the way the system reads it, and must then lie inside the root (the root itself only
// when `allowRoot`), so that neither a parent reference, nor a device name, nor a drive or network form
// reaches anything else. 31 when it does not fit in 80 characters, 3 when it lies outside.
int ResolveTransferPath(const std::string& root, const std::string& relative, bool allowRoot,
                        std::wstring& full);

// `folder` made absolute against the current directory, in the ANSI code page; `folder` as it stands
// when that fails or the absolute path has characters the code page cannot carry.
std::string AbsoluteFolder(const std::string& folder);
