#include "classlib/CFile.h"

int CFileException::OsErrorToCause(DWORD osError) {
    switch (osError) {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return invalidFile;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_CANNOT_MAKE:
        return directoryFull;
    case ERROR_SEEK:
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_NOT_READY:
        return hardIO;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    default:
        return genericException;
    }
}

bool CFile::Open(const wchar_t* path, unsigned flags, CFileException* error) {
    Close();
    DWORD access = (flags & modeReadWrite) ? GENERIC_READ | GENERIC_WRITE
                   : (flags & modeWrite)   ? GENERIC_WRITE
                                           : GENERIC_READ;
    DWORD share = (flags & shareExclusive)   ? 0
                  : (flags & shareDenyWrite) ? FILE_SHARE_READ
                                             : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    DWORD disposition =
        (flags & modeCreate) ? ((flags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;
    m_handle = CreateFileW(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE) {
        if (error) {
            error->m_lOsError = GetLastError();
            error->m_cause = CFileException::OsErrorToCause(error->m_lOsError);
        }
        return false;
    }
    m_path = path;
    return true;
}

void CFile::Close() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    m_handle = INVALID_HANDLE_VALUE;
}

unsigned CFile::Read(void* buffer, unsigned count) {
    DWORD done = 0;
    if (!IsOpen() || !ReadFile(m_handle, buffer, count, &done, nullptr)) return 0;
    return done;
}

bool CFile::Write(const void* buffer, unsigned count) {
    DWORD done = 0;
    return IsOpen() && WriteFile(m_handle, buffer, count, &done, nullptr) && done == count;
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from) {
    LARGE_INTEGER distance, result{};
    distance.QuadPart = offset;
    if (!IsOpen() || !SetFilePointerEx(m_handle, distance, &result, static_cast<DWORD>(from))) return 0;
    return static_cast<uint64_t>(result.QuadPart);
}

uint64_t CFile::GetLength() const {
    LARGE_INTEGER size{};
    if (!IsOpen() || !GetFileSizeEx(m_handle, &size)) return 0;
    return static_cast<uint64_t>(size.QuadPart);
}

uint64_t CFile::GetPosition() const {
    LARGE_INTEGER zero{}, result{};
    if (!IsOpen() || !SetFilePointerEx(m_handle, zero, &result, FILE_CURRENT)) return 0;
    return static_cast<uint64_t>(result.QuadPart);
}

bool CFile::SetLength(uint64_t length) {
    uint64_t keep = GetPosition();
    Seek(static_cast<int64_t>(length), begin);
    bool ok = SetEndOfFile(m_handle) != 0;
    Seek(static_cast<int64_t>(keep < length ? keep : length), begin);
    return ok;
}

bool CFile::Flush() { return IsOpen() && FlushFileBuffers(m_handle) != 0; }
