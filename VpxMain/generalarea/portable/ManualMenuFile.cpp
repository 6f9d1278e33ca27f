#include "VpxMain/generalarea/portable/ManualMenuFile.h"

#include "ui/base/portable/LanguageText.h"

#include <algorithm>

namespace manual {

namespace {

// Splits the text into lines as a line-buffered read does: at each line feed, and a longer line in pieces.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool Next(std::string& line) {
        if (pos_ >= text_.size()) return false;
        std::size_t end = pos_;
        while (end < text_.size() && end - pos_ < kLineChars && text_[end] != '\n') ++end;
        if (end < text_.size() && text_[end] == '\n' && end - pos_ < kLineChars) ++end;
        line.assign(text_.substr(pos_, end - pos_));
        pos_ = end;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsBlank(char c) { return c == ' '; }

// Tabs and line ends removed everywhere, then leading blanks.
std::string Clean(std::string line) {
    std::erase_if(line, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    return line.substr(first);
}

bool Skipped(const std::string& line) { return line.empty() || line[0] == ';'; }

std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string Ascii(std::u16string_view name) {
    std::string text;
    for (char16_t c : name)
        if (c != 0) text.push_back(static_cast<char>(c));
    return text;
}

// The value after "=": blanks removed when the line holds no double quote; otherwise the text after the
// first quote less its closing quotes. Trailing blanks removed in both cases.
std::string ValueOf(const std::string& line) {
    std::string value;
    std::size_t quote = line.find('"');
    if (quote == std::string::npos) {
        value = line.substr(line.find('=') + 1);
        std::erase_if(value, IsBlank);
    } else {
        value = line.substr(quote + 1);
        while (!value.empty() && (value.back() == '"' || IsBlank(value.back()))) value.pop_back();
    }
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    return value;
}

std::string KeyOf(const std::string& line) {
    std::string key = line.substr(0, line.find('='));
    std::erase_if(key, IsBlank);
    return key;
}

// Walks the pairs of one section; shared by the check and the reader so that both take the same lines.
class PairWalker {
public:
    // false when the line breaks the order, the limits or the file-name rule.
    bool Take(const std::string& key, const std::string& value) {
        const std::string n = std::to_string(pair_);
        if (!pending_ && key == "FILE" + n && pair_ <= kMaxPairs && IsManualFileName(value)) {
            pending_ = true;
            file_ = value;
            return true;
        }
        if (pending_ && key == "MENU" + n && value.size() <= kMaxMenuTextBytes) {
            pending_ = false;
            taken_ = {file_, value};
            ++pair_;
            return true;
        }
        return false;
    }
    bool Pending() const { return pending_; }
    void Restart() {
        pair_ = 1;
        pending_ = false;
    }
    const MenuEntry& Taken() const { return taken_; }

private:
    int pair_ = 1;
    bool pending_ = false;
    std::string file_;
    MenuEntry taken_;
};

} // namespace

bool IsManualFileName(std::string_view name) {
    if (name.size() < 5) return false;
    if (Upper(std::string(name.substr(name.size() - 4))) != ".PDF") return false;
    if (std::any_of(name.begin(), name.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\' || c == '/' || c == ':' ||
                   c == '"';
        }))
        return false;
    return true;
}

int CheckManualMenu(std::string_view text, int& lines) {
    lines = 0;
    LineReader reader(text);
    PairWalker walker;
    bool inSection = false;
    std::string raw;
    while (reader.Next(raw)) {
        ++lines;
        std::string line = Clean(raw);
        if (Skipped(line)) continue;
        if (line[0] == '[') {
            if (walker.Pending()) return -1;
            std::string header = Upper(line);
            bool named = false;
            for (int id = 0; const LanguageRow* row = FindLanguageRow(id); ++id)
                named = named || header.find(Ascii(row->name)) != std::string::npos;
            if (!named || header.find(']') == std::string::npos) return -1;
            inSection = true;
            walker.Restart();
            continue;
        }
        if (!inSection || line.find('=') == std::string::npos) return -1;
        // Keys are checked in capitals; the file name keeps its case for the rule, which ignores case.
        if (!walker.Take(Upper(KeyOf(line)), ValueOf(line))) return -1;
    }
    return walker.Pending() ? -1 : 0;
}

int ReadManualMenuSection(std::string_view text, std::u16string_view languageName,
                          std::vector<MenuEntry>& entries) {
    const std::string name = Ascii(languageName);
    if (name.empty()) return -1;
    LineReader reader(text);
    std::string raw;
    bool found = false;
    while (!found && reader.Next(raw)) {
        std::string line = Clean(raw);
        found = !line.empty() && line[0] == '[' && line.find(name) != std::string::npos;
    }
    if (!found) return -1;
    PairWalker walker;
    while (reader.Next(raw)) {
        std::string line = Clean(raw);
        while (!line.empty() && IsBlank(line.back())) line.pop_back();
        if (Skipped(line)) continue;
        if (line.find('=') == std::string::npos) return -1;
        if (!walker.Take(KeyOf(line), ValueOf(line))) return -1;
        if (!walker.Pending()) entries.push_back(walker.Taken());
    }
    return walker.Pending() ? -1 : 0;
}

} // namespace manual
