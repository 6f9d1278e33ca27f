// Small helpers of the pendant's Windows tests: a scratch folder (made current while the test runs) and
// whole-file reads and writes.
#pragma once
#include "classlib/AfxWin.h"
#include "classlib/CString.h"

#include <shellapi.h>

#include <ostream>
#include <string>

class ScratchFolder {
public:
    ScratchFolder() {
        wchar_t base[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, base);
        wchar_t name[MAX_PATH] = {};
        GetTempFileNameW(base, L"vpx", 0, name);
        DeleteFileW(name);
        CreateDirectoryW(name, nullptr);
        m_path = name;
        GetCurrentDirectoryW(MAX_PATH, base);
        m_previous = base;
        SetCurrentDirectoryW(m_path.c_str());
    }
    ~ScratchFolder() {
        SetCurrentDirectoryW(m_previous.c_str());
        std::wstring from = m_path + L'\0';
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NO_UI;
        SHFileOperationW(&op);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending with a backslash.
    std::wstring Path() const { return m_path + L"\\"; }

private:
    std::wstring m_path;
    std::wstring m_previous;
};

inline void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE h =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD done = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(h);
}

inline std::string ReadBytes(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string bytes(GetFileSize(h, nullptr), '\0');
    DWORD done = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(h);
    bytes.resize(done);
    return bytes;
}

inline std::wstring Ansi(const std::string& bytes) {
    int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

// Readable CString values in test failures (UTF-8).
inline void PrintTo(const CString& text, std::ostream* os) { *os << '"' << text.ToCodePage(CP_UTF8) << '"'; }
