#include "VpxMain/remote/CIniFileStream.h"

#include <string>

int CIniFileStream::Load(const wchar_t* path) {
    if (Open(path, L"rb") != 0) return kCannotOpen;
    std::string bytes;
    unsigned result = ReadBytes(bytes);
    Close();
    if (result == kNoMemory) return static_cast<int>(kNoMemory);
    if (result != kOk) return kCannotOpen;
    m_lines.ReadFile(bytes);
    return kLoaded;
}

int CIniFileStream::Save(const wchar_t* path) {
    if (Open(path, L"wb") != 0) return kCannotOpen;
    unsigned result = WriteBytes(m_lines.WriteFile());
    Close();
    if (result != kOk) return static_cast<int>(result);
    m_lines.ClearWriteLines();
    return kLoaded;
}
