// A file by its handle. Open returns false on failure (GetLastError tells why); Read and Write return
// what they moved.
#pragma once
#include "classlib/CString.h"

// Why an Open failed: the class library's cause code and the system's error code.
class CFileException {
public:
    enum Cause : int {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    // The cause of a system error code; genericException for one without its own cause.
    static int OsErrorToCause(DWORD osError);

    int m_cause = none;
    DWORD m_lOsError = 0;
};

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareDenyNone = 0x0040,
        shareDenyWrite = 0x0020,
        shareExclusive = 0x0010,
        modeNoTruncate = 0x1000,
        modeCreate = 0x2000,
    };
    enum SeekPosition { begin = FILE_BEGIN, current = FILE_CURRENT, end = FILE_END };

    CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile() { Close(); }

    virtual bool Open(const wchar_t* path, unsigned flags, CFileException* error = nullptr);
    virtual void Close();
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return m_handle; }
    const CString& GetFilePath() const { return m_path; }

    unsigned Read(void* buffer, unsigned count);
    bool Write(const void* buffer, unsigned count);
    uint64_t Seek(int64_t offset, SeekPosition from);
    uint64_t SeekToBegin() { return Seek(0, begin); }
    uint64_t SeekToEnd() { return Seek(0, end); }
    uint64_t GetLength() const;
    uint64_t GetPosition() const;
    bool SetLength(uint64_t length);
    bool Flush();

    static bool Remove(const wchar_t* path) { return DeleteFileW(path) != 0; }
    static bool Rename(const wchar_t* from, const wchar_t* to) { return MoveFileW(from, to) != 0; }

protected:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
    CString m_path;
};
