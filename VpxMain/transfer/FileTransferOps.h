// The file-system operations of the file-transfer server, on paths below its root folder. Paths come as
// 8-bit text in the system's ANSI code page, relative to the root; results are 0 or a failure key of the
// error table (a Windows error's low 8 bits, or 2 not found, 3 path not usable, 4 too many open files,
// 18 no more files, 31 any other failure).
#pragma once
#include <windows.h>
// winbase.h still defines the 16-bit GetFreeSpace as a macro.
#undef GetFreeSpace

#include <cstdint>
#include <string>

// Attribute masks of the searches.
inline constexpr uint32_t kFileMask = 0xA3;   // read-only, hidden, archive, normal
inline constexpr uint32_t kFolderMask = 0x10; // directory

// The full path of `relative` below `root`. Every path the controller names goes through here: it is
// made absolute the way the system reads it, and must then lie inside the root (the root itself only
// when `allowRoot`), so that neither a parent reference, nor a device name, nor a drive or network form
// reaches anything else. 31 when it does not fit in 80 characters, 3 when it lies outside.
int ResolveTransferPath(const std::string& root, const std::string& relative, bool allowRoot,
                        std::wstring& full);

int MakeFolder(const std::string& root, const std::string& relative);
int RemoveFolder(const std::string& root, const std::string& relative);
int DeleteFileAt(const std::string& root, const std::string& relative);
int RenameFile(const std::string& root, const std::string& from, const std::string& to);
// True when the relative path names an existing folder (the root counts).
bool FolderExists(const std::string& root, const std::string& relative);

struct TransferEntry {
    std::string name; // ANSI
    uint32_t attributes = 0;
    uint64_t size = 0;
};
struct TransferSearch {
    HANDLE handle = INVALID_HANDLE_VALUE;
    uint32_t mask = 0;
};
// Searches `pattern` and skips entries whose attributes meet none of `mask` (entries without
// attributes pass).
int FindFirstEntry(const std::string& root, const std::string& pattern, uint32_t mask, TransferSearch& search,
                   TransferEntry& entry);
int FindNextEntry(TransferSearch& search, TransferEntry& entry);
int CloseSearch(TransferSearch& search);

int OpenForRead(const std::string& root, const std::string& relative, HANDLE& file);
// A new file only; an existing one is never opened for writing.
int CreateForWrite(const std::string& root, const std::string& relative, HANDLE& file);
int CloseFile(HANDLE& file);
int ReadFileAt(HANDLE file, uint8_t* buffer, size_t capacity, size_t& got);
int WriteFileAt(HANDLE file, const uint8_t* data, size_t size);
// The size of the first match of the path, all 64 bits of it.
int GetFileSizeAt(const std::string& root, const std::string& relative, uint64_t& size);
// The volume's total free bytes at the folder; -1 when the system cannot say.
int GetFreeSpace(const std::string& root, const std::string& relative, uint64_t& bytes);
