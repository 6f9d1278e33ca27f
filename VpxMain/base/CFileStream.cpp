#include "VpxMain/base/CFileStream.h"

#include <cerrno>
#include <new>
#include <string>
#include <vector>

CFileStream::~CFileStream() { Close(); }

int CFileStream::Open(const wchar_t* path, const wchar_t* mode) {
    // A second open of the same file would fail on sharing, and the old stream would leak.
    if (m_stream) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    m_written = 0;
    if (!path || !mode) return 1;
    FILE* stream = nullptr;
    if (_wfopen_s(&stream, path, mode) != 0 || !stream) return 1;
    m_stream = stream;
    return 0;
}

void CFileStream::Close() {
    if (m_stream) {
        fclose(m_stream);
        m_stream = nullptr;
    }
    m_lines.RemoveAll();
    m_written = 0;
}

void CFileStream::WriteLine(const CString& text) {
    CString line(text);
    line += L"\n";
    m_lines.Add(line);
}

unsigned CFileStream::Flush() {
    if (!m_stream) return kNotOpen;
    for (int i = m_written; i < m_lines.GetSize(); ++i) {
        unsigned result = WriteString(m_lines.GetAt(i));
        if (result != kOk) {
            m_written = i;
            return result;
        }
    }
    m_lines.RemoveAll();
    m_written = 0;
    return kOk;
}

unsigned CFileStream::WriteString(const CString& text) {
    if (!m_stream) return kNotOpen;
    int length = text.GetLength();
    if (length == 0) return kOk;
    int bytes = ::WideCharToMultiByte(CP_ACP, 0, text.GetString(), length, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return kFailed;
    std::string out(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.GetString(), length, out.data(), bytes, nullptr, nullptr);
    ::SetLastError(0);
    errno = 0;
    if (fwrite(out.data(), 1, out.size(), m_stream) == out.size() && fflush(m_stream) == 0) return kOk;
    clearerr(m_stream);
    return ::GetLastError() == ERROR_DISK_FULL || errno == ENOSPC ? kDiskFull : kFailed;
}

unsigned CFileStream::ReadLine(wchar_t* buffer, int capacity) {
    if (!m_stream) return kNotOpen;
    if (!buffer || capacity < 1) return kFailed;
    // Characters, not bytes, count against the capacity: a two-byte character is read whole.
    std::string bytes;
    int chars = 0;
    bool any = false;
    while (chars < capacity - 1) {
        int c = fgetc(m_stream);
        if (c == EOF) break;
        any = true;
        if (c == '\n') break;
        bytes.push_back(static_cast<char>(c));
        if (::IsDBCSLeadByte(static_cast<BYTE>(c))) {
            int trail = fgetc(m_stream);
            if (trail != EOF) bytes.push_back(static_cast<char>(trail));
        }
        ++chars;
    }
    int n = bytes.empty() ? 0
                          : ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                  buffer, capacity - 1);
    buffer[n > 0 ? n : 0] = L'\0';
    if (any) return kOk;
    return feof(m_stream) ? kEndOfFile : kFailed;
}

unsigned CFileStream::ReadAll(CStringArray& lines) {
    if (!m_stream) return kNotOpen;
    std::vector<wchar_t> buffer;
    try {
        buffer.assign(1025, L'\0');
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    while (ReadLine(buffer.data(), 1024) == kOk) lines.Add(CString(buffer.data()));
    return kOk;
}

unsigned CFileStream::ReadBytes(std::string& out) {
    if (!m_stream) return kNotOpen;
    char chunk[4096];
    try {
        size_t n = 0;
        while ((n = fread(chunk, 1, sizeof chunk, m_stream)) > 0) out.append(chunk, n);
    } catch (const std::bad_alloc&) {
        return kNoMemory;
    }
    return ferror(m_stream) ? kFailed : kOk;
}

unsigned CFileStream::WriteBytes(std::string_view bytes) {
    if (!m_stream) return kNotOpen;
    ::SetLastError(0);
    errno = 0;
    if (fwrite(bytes.data(), 1, bytes.size(), m_stream) == bytes.size() && fflush(m_stream) == 0) return kOk;
    clearerr(m_stream);
    return ::GetLastError() == ERROR_DISK_FULL || errno == ENOSPC ? kDiskFull : kFailed;
}
