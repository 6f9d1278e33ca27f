// An INI-style settings file edited as a list of whole lines, so that comments, blank lines, the order of
// the lines and lines of any length survive a rewrite byte for byte. The file is 8-bit text: lines are
// kept as bytes, read without their line ends and written with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class IniLines {
public:
    // Replaces the read lines with the lines of a file's bytes; a CR before a line's LF is part of the
    // line end, and a last line without LF still counts.
    void ReadFile(std::string_view bytes);
    // The write buffer as file bytes, every line end written as CR LF.
    std::string WriteFile() const;

    const std::vector<std::string>& ReadLines() const { return m_read; }
    // Write-buffer lines carry their line end "\n".
    const std::vector<std::string>& WriteLines() const { return m_write; }

    void ClearReadLines() { m_read.clear(); }
    void ClearWriteLines() { m_write.clear(); }
    // Appends one line (without its line end) to the write buffer.
    void WriteLine(std::string_view text);
    // Empties the write buffer and copies every read line into it; the number of lines.
    size_t CopyReadToWrite();

    // The key's value in the section of the read lines, parsed; the default when empty or missing.
    int GetInt(std::string_view section, std::string_view key, int defaultValue) const;
    // Makes the section of the write buffer hold "key=value", appending the section when missing.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    // Inserts lines (each ending in "\n") right after the section's header, appending the section first
    // when missing.
    void InsertSectionLines(std::string_view section, const std::vector<std::string>& lines);
    // Removes every entry of the section; its header, comments and blank lines stay.
    void EmptySection(std::string_view section);

    // A decimal number (leading blanks and a sign allowed, 0 when nothing parses); "0x"/"0X" reads the
    // whole text in base 16. Saturates at the int range.
    static int ParseInt(std::string_view text);

private:
    enum class Lines { Read, Write };
    std::vector<std::string>& Of(Lines which) { return which == Lines::Read ? m_read : m_write; }
    const std::vector<std::string>& Of(Lines which) const { return which == Lines::Read ? m_read : m_write; }
    bool FindSection(Lines which, std::string_view name, size_t& header) const;
    size_t FindNextSection(Lines which, size_t from) const;
    size_t FindLastEntry(Lines which, size_t from, size_t end) const;
    bool GetValue(Lines which, std::string_view key, size_t from, std::string& value, size_t& index) const;

    std::vector<std::string> m_read;
    std::vector<std::string> m_write;
};
