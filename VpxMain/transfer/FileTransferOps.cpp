#include "VpxMain/transfer/FileTransferOps.h"

#include "VpxMain/transfer/portable/TransferPath.h"

namespace {
constexpr int kKeyNotFound = 2;
constexpr int kKeyTooMany = 4;
constexpr int kKeyOther = 31;

std::wstring Widen(const std::string& text) {
    if (text.empty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string narrow(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), n, nullptr, nullptr);
    return narrow;
}

std::wstring FullPath(const std::wstring& path) {
    DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::wstring full(n, L'\0');
    n = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
    full.resize(n);
    while (full.size() > 3 && full.back() == L'\\') full.pop_back();
    return full;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

bool IsInside(const std::wstring& full, const std::wstring& root, bool allowRoot) {
    if (root.empty() || full.empty()) return false;
    if (full.size() == root.size()) return allowRoot && SameText(full, root);
    return full.size() > root.size() && full[root.size()] == L'\\' &&
           SameText(full.substr(0, root.size()), root);
}

int NotFoundOr(DWORD error, int notFound, int other) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? notFound : other;
}

void Fill(const WIN32_FIND_DATAW& data, TransferEntry& entry) {
    entry.name = Narrow(data.cFileName);
    entry.attributes = data.dwFileAttributes;
    entry.size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Passes(const WIN32_FIND_DATAW& data, uint32_t mask) {
    return data.dwFileAttributes == 0 || (data.dwFileAttributes & mask) != 0;
}
} // namespace

int ResolveTransferPath(const std::string& root, const std::string& relative, bool allowRoot,
                        std::wstring& full) {
    if (relative.size() >= kMaxPathChars) return kKeyOther;
    std::string joined = root;
    if (!relative.empty() && relative.front() != '\\') joined += '\\';
    joined += relative;
    full = FullPath(Widen(joined));
    std::wstring rootFull = FullPath(Widen(root));
    // A trailing backslash is part of what the caller asked for (a folder to search in).
    if (!relative.empty() && relative.back() == '\\' && !full.empty() && full.back() != L'\\') full += L'\\';
    std::wstring check = full;
    while (check.size() > 3 && check.back() == L'\\') check.pop_back();
    return IsInside(check, rootFull, allowRoot) ? 0 : kKeyBadPath;
}

std::string AbsoluteFolder(const std::string& folder) {
    const std::wstring full = FullPath(Widen(folder));
    const std::string narrow = full.empty() ? std::string() : Narrow(full.c_str());
    return !narrow.empty() && Widen(narrow) == full ? narrow : folder;
}

int MakeFolder(const std::string& root, const std::string& relative) {
    std::wstring path;
    if (int key = ResolveTransferPath(root, relative, false, path)) return key;
    return CreateDirectoryW(path.c_str(), nullptr) ? 0 : kKeyOther;
}

int RemoveFolder(const std::string& root, const std::string& relative) {
    std::wstring path;
    if (int key = ResolveTransferPath(root, relative, false, path)) return key;
    return RemoveDirectoryW(path.c_str()) ? 0 : kKeyOther;
}

int DeleteFileAt(const std::string& root, const std::string& relative) {
    std::wstring path;
    if (int key = ResolveTransferPath(root, relative, false, path)) return key;
    return DeleteFileW(path.c_str()) ? 0 : NotFoundOr(GetLastError(), kKeyNotFound, kKeyOther);
}

int RenameFile(const std::string& root, const std::string& from, const std::string& to) {
    std::wstring a, b;
    if (int key = ResolveTransferPath(root, from, false, a)) return key;
    if (int key = ResolveTransferPath(root, to, false, b)) return key;
    return MoveFileW(a.c_str(), b.c_str()) ? 0 : NotFoundOr(GetLastError(), kKeyNotFound, kKeyOther);
}

bool FolderExists(const std::string& root, const std::string& relative) {
    std::wstring path;
    if (ResolveTransferPath(root, relative, true, path)) return false;
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

int FindFirstEntry(const std::string& root, const std::string& pattern, uint32_t mask, TransferSearch& search,
                   TransferEntry& entry) {
    search = TransferSearch{};
    std::wstring path;
    if (int key = ResolveTransferPath(root, pattern, true, path)) return key;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError() & 0xFF);
    while (!Passes(data, mask)) {
        if (!FindNextFileW(h, &data)) {
            DWORD error = GetLastError();
            FindClose(h);
            return static_cast<int>(error & 0xFF);
        }
    }
    search.handle = h;
    search.mask = mask;
    Fill(data, entry);
    return 0;
}

int FindNextEntry(TransferSearch& search, TransferEntry& entry) {
    WIN32_FIND_DATAW data;
    do {
        if (!FindNextFileW(search.handle, &data)) return static_cast<int>(GetLastError() & 0xFF);
    } while (!Passes(data, search.mask));
    Fill(data, entry);
    return 0;
}

int CloseSearch(TransferSearch& search) {
    if (search.handle == INVALID_HANDLE_VALUE) return 0;
    BOOL ok = FindClose(search.handle);
    search.handle = INVALID_HANDLE_VALUE;
    return ok ? 0 : kKeyOther;
}

int OpenForRead(const std::string& root, const std::string& relative, HANDLE& file) {
    file = INVALID_HANDLE_VALUE;
    std::wstring path;
    if (int key = ResolveTransferPath(root, relative, false, path)) return key;
    file =
        CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_ARCHIVE, nullptr);
    if (file != INVALID_HANDLE_VALUE) return 0;
    DWORD error = GetLastError();
    return error == ERROR_TOO_MANY_OPEN_FILES ? kKeyTooMany : NotFoundOr(error, kKeyNotFound, kKeyOther);
}

int CreateForWrite(const std::string& root, const std::string& relative, HANDLE& file) {
    file = INVALID_HANDLE_VALUE;
    std::wstring path;
    if (int key = ResolveTransferPath(root, relative, false, path)) return key;
    file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return 0;
    DWORD error = GetLastError();
    return error == ERROR_TOO_MANY_OPEN_FILES ? kKeyTooMany : NotFoundOr(error, kKeyBadPath, kKeyOther);
}

int CloseFile(HANDLE& file) {
    if (file == INVALID_HANDLE_VALUE) return 0;
    BOOL ok = CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    return ok ? 0 : kKeyOther;
}

int ReadFileAt(HANDLE file, uint8_t* buffer, size_t capacity, size_t& got) {
    DWORD n = 0;
    got = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(capacity), &n, nullptr)) return kKeyOther;
    got = n;
    return 0;
}

int WriteFileAt(HANDLE file, const uint8_t* data, size_t size) {
    DWORD n = 0;
    if (!WriteFile(file, data, static_cast<DWORD>(size), &n, nullptr) || n != size) return kKeyOther;
    return 0;
}

int GetFileSizeAt(const std::string& root, const std::string& relative, uint64_t& size) {
    size = 0;
    std::wstring path;
    if (int key = ResolveTransferPath(root, relative, false, path)) return key;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(path.c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_NO_MORE_FILES) return 18;
        return NotFoundOr(error, kKeyNotFound, kKeyOther);
    }
    FindClose(h);
    size = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return 0;
}

int GetFreeSpace(const std::string& root, const std::string& relative, uint64_t& bytes) {
    bytes = 0;
    std::wstring path;
    if (ResolveTransferPath(root, relative, true, path)) return -1;
    ULARGE_INTEGER total = {}, free = {};
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW(path.c_str(), &available, &total, &free)) return -1;
    bytes = free.QuadPart;
    return 0;
}
