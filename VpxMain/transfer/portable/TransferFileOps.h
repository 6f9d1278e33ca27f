// The file-system operations the file-transfer commands use, on paths below the transfer root. Paths
// come as 8-bit text in the system's ANSI code page, relative to the root; results are 0 or a failure key
// of the error table (a Windows error's low 8 bits, or 2 not found, 3 path not usable, 4 too many open
// files, 18 no more files, 31 any other failure). The program implements them on the disk
// (FileTransferOps.cpp), where each path is resolved and checked against the root once more.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// winbase.h still defines the 16-bit GetFreeSpace as a macro.
#ifdef GetFreeSpace
#undef GetFreeSpace
#endif

// Attribute masks of the searches.
inline constexpr uint32_t kFileMask = 0xA3;   // read-only, hidden, archive, normal
inline constexpr uint32_t kFolderMask = 0x10; // directory
// The attributes of a plain folder.
inline constexpr uint32_t kFolderAttributes = 0x10;

// An open file or search as the implementation keeps it: the system's handle in the program.
using TransferHandle = void*;
// The value of no open file or search (the system's invalid handle).
inline TransferHandle NoTransferHandle() {
    return reinterpret_cast<TransferHandle>(static_cast<intptr_t>(-1));
}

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
    TransferHandle handle = NoTransferHandle();
    uint32_t mask = 0;
};
// Searches `pattern` and skips entries whose attributes meet none of `mask` (entries without
// attributes pass).
int FindFirstEntry(const std::string& root, const std::string& pattern, uint32_t mask, TransferSearch& search,
                   TransferEntry& entry);
int FindNextEntry(TransferSearch& search, TransferEntry& entry);
int CloseSearch(TransferSearch& search);

int OpenForRead(const std::string& root, const std::string& relative, TransferHandle& file);
// A new file only; an existing one is never opened for writing.
int CreateForWrite(const std::string& root, const std::string& relative, TransferHandle& file);
int CloseFile(TransferHandle& file);
int ReadFileAt(TransferHandle file, uint8_t* buffer, size_t capacity, size_t& got);
int WriteFileAt(TransferHandle file, const uint8_t* data, size_t size);
// The size of the first match of the path, all 64 bits of it.
int GetFileSizeAt(const std::string& root, const std::string& relative, uint64_t& size);
// The volume's total free bytes at the folder; -1 when the system cannot say.
int GetFreeSpace(const std::string& root, const std::string& relative, uint64_t& bytes);
