// An INI-style settings file edited as whole lines (IniLines) over the text file stream: the file is read
// and written in binary, so that every line the edit does not touch comes back byte for byte, however long.
// The stream's text routines would break a stored file on rewrite: ReadAll splits a line of more than 1023
// characters in two and gives a line of exactly 1023 a blank line after it, text mode ends the read at a
// Ctrl+Z byte (the rest of the file was lost) and a NUL byte cut its line.
#pragma once
#include "VpxMain/base/CFileStream.h"
#include "VpxMain/remote/portable/IniLines.h"

#include <string_view>

class CIniFileStream : public CFileStream {
public:
    static constexpr int kLoaded = 0;
    static constexpr int kCannotOpen = 1;

    // 0, 1 when the file cannot be opened, 2 out of memory; a failed load keeps the read lines.
    int Load(const wchar_t* path);
    // Writes the write buffer over the file and empties it: 0, 1 cannot open, 3 disk full, 0xFFFF other.
    int Save(const wchar_t* path);

    void ClearReadLines() { m_lines.ClearReadLines(); }
    int CopyReadToWrite() { return static_cast<int>(m_lines.CopyReadToWrite()); }
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const {
        return m_lines.GetInt(section, key, defaultValue);
    }
    void SetString(std::string_view section, std::string_view key, std::string_view value) {
        m_lines.SetString(section, key, value);
    }
    void EmptySection(std::string_view section) { m_lines.EmptySection(section); }

    IniLines& Lines() { return m_lines; }

private:
    IniLines m_lines;
};
