#include "VpxMain/pane/portable/PpMenuFile.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/pane/portable/CPpAppInfo.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr const char* kLanguageNames[PP_APP_LANGUAGES] = {
    "JAPANESE",   "ENGLISH",    "GERMAN",    "SWEDISH",   "FRENCH",   "FINNISH", "ITALIAN", "SPANISH",
    "HANGUL",     "CHINESE",    "TAIWANESE", "CZECH",     "POLISH",   "RUSSIAN", "THAI",    "DUTCH",
    "INDONESIAN", "PORTUGUESE", "TURKISH",   "SLOVENIAN", "ROMANIAN", "SLOVAK"};

// Names that never start a process: they stand for the debug dialog and are compared as they stand.
constexpr std::string_view kDebugNames[] = {"DEBUG", "PP_APP\\_DEBUG\\_DEBUG.exe"};

bool Carries(const std::string& line, std::string_view key) { return line.find(key) != std::string::npos; }

// The value of a key line: the line less the key and one character (the "="), or, when the line holds a
// double quote, the text after the first one with the closing quotes removed (so blanks survive).
std::string KeyValue(const std::string& line, std::string_view key) {
    std::size_t quote = line.find('"');
    if (quote != std::string::npos) {
        std::string value = line.substr(quote + 1);
        while (!value.empty() && value.back() == '"') value.pop_back();
        return value;
    }
    if (line.size() < key.size() + 1) return {};
    return line.substr(key.size() + 1);
}

// Copies a value into a byte field, cut to the field's size with room for the terminator.
void StoreField(char* field, std::size_t size, std::string_view value) {
    std::size_t n = std::min(value.size(), size - 1);
    std::memset(field, 0, size);
    std::memcpy(field, value.data(), n);
}

// The generic profile reading of the pendant: the value of `key` in the lines from the first one that
// holds `section` up to the next header line.
std::string ReadProfileValue(PpMenuStream& file, std::string_view section, std::string_view key) {
    std::string line;
    bool inSection = false;
    while (ReadMenuLine(file, line)) {
        CleanMenuLine(line);
        if (!inSection) {
            inSection = Carries(line, section);
            continue;
        }
        if (!line.empty() && line[0] == '[') break;
        std::size_t at = line.find(key);
        if (at == std::string::npos) continue;
        std::size_t quote = line.find('"');
        if (quote != std::string::npos) {
            std::string value = line.substr(quote + 1);
            while (!value.empty() && value.back() == '"') value.pop_back();
            return value;
        }
        at += key.size();
        if (at < line.size() && line[at] == '=') ++at;
        return line.substr(at);
    }
    return {};
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

} // namespace

bool ReadMenuLine(PpMenuStream& file, std::string& line) {
    line.clear();
    if (file.pos >= file.text.size()) return false;
    // Whole lines: a long value must never be cut into a shorter one that names another program.
    std::size_t end = file.text.find('\n', file.pos);
    if (end == std::string::npos) end = file.text.size();
    line.assign(file.text, file.pos, end - file.pos);
    file.pos = end < file.text.size() ? end + 1 : end;
    return true;
}

void CleanMenuLine(std::string& line) {
    bool quoted = line.find('"') != std::string::npos;
    std::erase_if(line,
                  [quoted](char c) { return c == '\t' || c == '\n' || c == '\r' || (!quoted && c == ' '); });
}

int ParseMenuNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const long long cap = static_cast<long long>(INT_MAX);
    long long value = 0;
    std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        value = std::min(value * 10 + (text[i++] - '0'), cap);
    if (i - digits == 1 && text[digits] == '0' && i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
        value = 0;
        for (++i; i < text.size(); ++i) {
            char c = text[i];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) break;
            value = std::min(value * 16 + d, cap);
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int ReadAppNum(PpMenuStream& file) {
    return ParseMenuNumber(ReadProfileValue(file, "APPLICATION_INFO", "APP_NUM"));
}

void FindIniSection(PpMenuStream& file, std::string_view name, std::vector<std::string>& lines) {
    lines.clear();
    std::string header = "[";
    header.append(name);
    header.push_back(']');
    std::string line;
    bool inSection = false;
    while (ReadMenuLine(file, line)) {
        CleanMenuLine(line);
        if (line.empty()) continue;
        if (!inSection) {
            inSection = Carries(line, header);
            continue;
        }
        if (line[0] == '[') break;
        lines.push_back(line);
    }
}

int ResolveMenuProgramPath(std::string_view value, std::string& out) {
    for (std::string_view name : kDebugNames) {
        if (value == name) {
            out.assign(value);
            return 0;
        }
    }
    // A menu path names a program below the program folder. Taken as it stands, a relative name would
    // resolve against the user folder (which the controller fills through file transfer), and "..",
    // drive, rooted or UNC paths would leave the program folder. A control byte has no place in a path, and
    // a zero byte would end the stored path early, after the check ("a\..\0b").
    if (value.empty() || IsSeparator(value[0]) || value.find(':') != std::string_view::npos) return -1;
    if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        return -1;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t end = start;
        while (end < value.size() && !IsSeparator(value[end])) ++end;
        std::string_view part = value.substr(start, end - start);
        if (part.size() >= 2 && part.find_first_not_of('.') == std::string_view::npos) return -1;
        start = end + 1;
    }
    IMultiCoreServices& core = MultiCoreServices();
    std::string path = core.WideToSystemText(core.GetProgramFolder());
    if (path.empty()) return -1;
    if (!IsSeparator(path.back())) path.push_back('\\');
    path += "DiskOnChip\\";
    path.append(value);
    if (path.size() > 259) // a cut path would name another program
        return -1;
    out = std::move(path);
    return 0;
}

int ReadAppInfo(PpMenuStream& file, int n, CPpAppInfo* record) {
    if (!record) return -1;
    record->Reset();
    record->m_topMenuId = -1;
    record->m_type = -1;

    std::vector<std::string> lines;
    FindIniSection(file, "APPLICATION_INFO" + std::to_string(n), lines);

    IMultiCoreServices& core = MultiCoreServices();
    bool pathSeen = false;
    for (std::string line : lines) {
        CleanMenuLine(line);
        if (record->m_topMenuId == -1 && Carries(line, "TOPMENU_ID")) {
            record->m_topMenuId = ParseMenuNumber(KeyValue(line, "TOPMENU_ID"));
        } else if (record->m_type == -1 && Carries(line, "APP_TYPE")) {
            record->m_type = KeyValue(line, "APP_TYPE") == "APP_TYPE_OVERLAPPED_EXE" ? 1 : 2;
        } else if (!pathSeen && record->m_path[0] == 0 && Carries(line, "APP_PATH")) {
            std::string value = KeyValue(line, "APP_PATH");
            std::string resolved;
            if (!value.empty()) {
                // The first APP_PATH decides, also when it is refused.
                pathSeen = true;
                if (ResolveMenuProgramPath(value, resolved) == 0)
                    StoreField(record->m_path, sizeof record->m_path, resolved);
            }
        } else if (record->m_iconPath[0] == 0 && Carries(line, "SUBMENU_ICONPATH")) {
            std::string icon = core.WideToSystemText(core.GetProgramFolder());
            icon += "DiskOnChip\\";
            icon += KeyValue(line, "SUBMENU_ICONPATH");
            StoreField(record->m_iconPath, sizeof record->m_iconPath, icon);
        } else if (Carries(line, "SUBMENU_NAME_")) {
            for (int lang = 0; lang < PP_APP_LANGUAGES; ++lang) {
                char* title = record->m_titles[lang];
                std::string key = std::string("SUBMENU_NAME_") + kLanguageNames[lang];
                if (title[0] != 0 || !Carries(line, key)) continue;
                StoreField(title, sizeof record->m_titles[lang], KeyValue(line, key));
                if (record->m_wideTitle.empty()) record->m_wideTitle = core.SystemTextToWide(title);
            }
        } else if (record->m_name[0] == 0 && Carries(line, "APP_NAME")) {
            StoreField(record->m_name, sizeof record->m_name, KeyValue(line, "APP_NAME"));
        } else if (record->m_autoRun == 0 && Carries(line, "AUTO_RUN")) {
            record->m_autoRun = KeyValue(line, "AUTO_RUN") == "TRUE" ? 1 : 0;
        } else if (record->m_oneTouch == 0 && Carries(line, "ONE-TOUCH_RUN")) {
            record->m_oneTouch = KeyValue(line, "ONE-TOUCH_RUN") == "TRUE" ? 1 : 0;
        }
    }
    return 0;
}
