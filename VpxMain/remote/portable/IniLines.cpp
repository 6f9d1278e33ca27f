/*
 * Looks up and edits a settings file through two separate lists of whole lines. ReadFile fills the
 * read list with lines stripped of their ends, while lines in the write list carry a "\n" that
 * WriteFile turns into CR LF. GetInt looks only at the read list, and the editing methods change
 * only the write list. Changing an existing file therefore takes ReadFile, CopyReadToWrite, the
 * edits and then WriteFile, in that order. Section names match without regard to ASCII case, key
 * names exactly.
 */
#include "VpxMain/remote/portable/IniLines.h"

#include <climits>
#include <cstdint>

namespace {

bool IsComment(const std::string& line) { return !line.empty() && line[0] == ';'; }
// A blank line is "" in the read list and "\n" in the write list, so both forms are tested. A line
// of spaces is not blank here.
bool IsBlank(const std::string& line) { return line.empty() || line[0] == '\n' || line[0] == '\r'; }
bool IsHeader(const std::string& line) { return !line.empty() && line[0] == '['; }

// Folds ASCII letters only and ignores the locale, so bytes of 0x80 and above must match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// 99 lies above both bases in use, so the test "Digit < base" also stops at characters that are no
// digit at all.
int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// Reads digits of the base at `i`; the value saturates at the int range.
int ReadNumber(std::string_view text, size_t i, int base, bool negative, size_t& end) {
    int64_t value = 0;
    // The negative side reaches one further, 2147483648 against 2147483647, so INT_MIN itself can
    // be read. Clamping after each digit keeps the next multiplication far inside 64 bits, however
    // long the number is.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    for (; i < text.size() && Digit(text[i]) < base; ++i) {
        value = value * base + Digit(text[i]);
        if (value > limit) value = limit;
    }
    end = i;
    return static_cast<int>(negative ? -value : value);
}

} // namespace

void IniLines::ReadFile(std::string_view bytes) {
    m_read.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t lf = bytes.find('\n', start);
        size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        // The test "end > start" keeps an empty line from looking at the byte before it.
        // "a\r\n\r\nb" gives "a", "" and "b".
        size_t cut = end > start && bytes[end - 1] == '\r' ? end - 1 : end;
        m_read.emplace_back(bytes.substr(start, cut - start));
        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }
}

std::string IniLines::WriteFile() const {
    std::string out;
    for (const std::string& line : m_write) {
        // Only the final "\n" is converted; a line stored without one is written as it is and runs
        // into the next line.
        if (!line.empty() && line.back() == '\n') {
            out.append(line, 0, line.size() - 1);
            out += "\r\n";
        } else {
            out += line;
        }
    }
    return out;
}

void IniLines::WriteLine(std::string_view text) {
    std::string line(text);
    line += '\n';
    m_write.push_back(std::move(line));
}

size_t IniLines::CopyReadToWrite() {
    m_write.clear();
    for (const std::string& line : m_read) WriteLine(line);
    return m_write.size();
}

bool IniLines::FindSection(Lines which, std::string_view name, size_t& header) const {
    std::string wanted = "[" + std::string(name) + "]";
    // The whole line is compared, so the wanted text needs the line end that write-buffer lines
    // carry: "[log]" for a read line, "[log]\n" for a written one. The first matching header wins.
    if (which == Lines::Write) wanted += '\n';
    const auto& lines = Of(which);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsComment(lines[i])) continue;
        if (SameText(lines[i], wanted)) {
            header = i;
            return true;
        }
    }
    return false;
}

// Returns the line count when no header follows, so the result can serve as the section's
// exclusive end.
size_t IniLines::FindNextSection(Lines which, size_t from) const {
    const auto& lines = Of(which);
    for (size_t i = from; i < lines.size(); ++i)
        if (IsHeader(lines[i])) return i;
    return lines.size();
}

size_t IniLines::FindLastEntry(Lines which, size_t from, size_t end) const {
    const auto& lines = Of(which);
    for (size_t i = end; i-- > from + 1;)
        if (i < lines.size() && !IsComment(lines[i]) && !IsBlank(lines[i])) return i;
    return from;
}

bool IniLines::GetValue(Lines which, std::string_view key, size_t from, std::string& value,
                        size_t& index) const {
    const auto& lines = Of(which);
    for (size_t i = from; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsComment(line)) continue;
        // The caller starts after the section's own header, so a header met here belongs to the
        // next section.
        if (IsHeader(line)) return false;
        size_t equals = line.find('=');
        // A line without "=" (a blank line too) ends the section's entries.
        if (equals == std::string::npos) return false;
        if (std::string_view(line).substr(0, equals) == key) {
            // A value from the write list still ends in "\n". Blanks around "=" are kept, and a
            // blank before it makes the key differ.
            value = line.substr(equals + 1);
            index = i;
            return true;
        }
    }
    return false;
}

int IniLines::GetInt(std::string_view section, std::string_view key, int defaultValue) const {
    size_t header = 0;
    if (!FindSection(Lines::Read, section, header)) return defaultValue;
    std::string value;
    size_t index = 0;
    // The default covers a missing or empty value only; a text such as "abc" parses to 0.
    if (!GetValue(Lines::Read, key, header + 1, value, index) || value.empty()) return defaultValue;
    return ParseInt(value);
}

void IniLines::SetString(std::string_view section, std::string_view key, std::string_view value) {
    std::string line = std::string(key) + "=" + std::string(value) + "\n";
    size_t header = 0;
    if (!FindSection(Lines::Write, section, header)) {
        m_write.push_back("[" + std::string(section) + "]\n");
        m_write.push_back(std::move(line));
        return;
    }
    std::string old;
    size_t index = 0;
    if (GetValue(Lines::Write, key, header + 1, old, index)) {
        m_write[index] = std::move(line);
        return;
    }
    size_t next = FindNextSection(Lines::Write, header + 1);
    size_t at = FindLastEntry(Lines::Write, header + 1, next);
    m_write.insert(m_write.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniLines::InsertSectionLines(std::string_view section, const std::vector<std::string>& lines) {
    size_t header = 0;
    if (!FindSection(Lines::Write, section, header)) {
        m_write.push_back("[" + std::string(section) + "]\n");
        m_write.insert(m_write.end(), lines.begin(), lines.end());
        return;
    }
    // The lines keep their order and land ahead of the entries already there. They must not come
    // from the write buffer itself, since the insertion moves its elements.
    m_write.insert(m_write.begin() + static_cast<std::ptrdiff_t>(header + 1), lines.begin(), lines.end());
}

void IniLines::EmptySection(std::string_view section) {
    size_t header = 0;
    if (!FindSection(Lines::Write, section, header)) return;
    size_t next = FindNextSection(Lines::Write, header + 1);
    // Erasing from the end backwards leaves the indexes still to be visited unchanged, and the
    // loop stops before the header.
    for (size_t i = next; i-- > header + 1;)
        if (!IsComment(m_write[i]) && !IsBlank(m_write[i]))
            m_write.erase(m_write.begin() + static_cast<std::ptrdiff_t>(i));
}

int IniLines::ParseInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t end = i;
    int value = ReadNumber(text, i, 10, negative, end);
    // A single "0" followed by x restarts the reading after the x with the sign kept: "-0x10"
    // gives -16. "00x10" has two digits before the x and stays 0.
    if (end == i + 1 && text[i] == '0' && end < text.size() && (text[end] == 'x' || text[end] == 'X'))
        value = ReadNumber(text, end + 1, 16, negative, end);
    return value;
}
