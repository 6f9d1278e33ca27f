/*
 * Turns the names, folders and sizes of file-transfer requests into checked path text and answer
 * text, without touching the disk. BuildTransferPath, ChangeFolderText and KindListBase put any
 * text that is to be joined to a folder through IsConfinedName first. Splitting and separator
 * searches walk from the front of the text, because a backslash byte can be the second half of a
 * two-byte character. No state is kept between calls, so the current folder is passed in each time
 * and an empty one is read as the root.
 */
#include "VpxMain/transfer/portable/TransferPath.h"

#include <cstdio>
#include <vector>

namespace {
// Splits at backslashes that are not the second byte of a two-byte character.
std::vector<std::string_view> SplitParts(std::string_view path, int language) {
    std::vector<std::string_view> parts;
    // Each separator closes a part and the tail after the last one is added at the end, so "\JOB"
    // gives an empty part and "JOB", and an empty path gives one empty part.
    size_t begin = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(path[i]);
        if (IsPathLeadByte(c, language) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (c == '\\') {
            parts.push_back(path.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    parts.push_back(path.substr(begin));
    return parts;
}

bool OnlyDotsAndBlanks(std::string_view part) {
    // The flag tells dot names from empty or blank parts: ". ." gives true, while the empty part
    // in front of a leading backslash gives false and stays allowed.
    bool dot = false;
    for (char c : part) {
        if (c == '.')
            dot = true;
        else if (c != ' ')
            return false;
    }
    return dot;
}

// Joins a folder below the root and a name with one backslash between them.
std::string Join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    bool folderEnds = !path.empty() && path.back() == '\\';
    bool nameBegins = !name.empty() && name.front() == '\\';
    if (folderEnds && nameBegins)
        name.remove_prefix(1);
    else if (!folderEnds && !nameBegins)
        path += '\\';
    path += name;
    return path;
}
} // namespace

std::string ReadNameField(const uint8_t* data, size_t size) {
    size_t n = 0;
    while (n < size && n < kNameReadChars && data[n]) ++n;
    // Blanks are removed before the cut, so a 40-character name whose 36th character is a blank
    // keeps that blank.
    std::string name(reinterpret_cast<const char*>(data), n);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > kNameFieldSize) name.resize(kNameFieldSize);
    return name;
}

bool IsPathLeadByte(uint8_t b, int language) {
    switch (language) {
    case 0:
    case 1:
        return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEF);
    case 9:
        return b >= 0xA1 && b <= 0xFE;
    case 10:
        return (b >= 0xA1 && b <= 0xC6) || (b >= 0xC9 && b <= 0xF9);
    default:
        return false;
    }
}

size_t LastSeparator(std::string_view path, int language) {
    // Zero also means a separator at the very front; for a folder, which begins with a backslash,
    // both read as the root.
    size_t last = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(path[i]);
        if (IsPathLeadByte(c, language) && i + 1 < path.size())
            ++i;
        else if (c == '\\')
            last = i;
    }
    return last;
}

bool IsConfinedName(std::string_view name, int language) {
    if (name.find('/') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[0] == '\\' && name[1] == '\\') return false;
    for (std::string_view part : SplitParts(name, language))
        if (OnlyDotsAndBlanks(part)) return false;
    return true;
}

int BuildTransferPath(std::string_view current, std::string_view name, bool strict, int language,
                      std::string& path) {
    std::string_view folder = current.empty() ? std::string_view("\\") : current;
    bool rooted = !name.empty() && name.front() == '\\';
    // The folder is screened as well as the name. `path` is untouched when either fails, but a
    // length failure below comes after it was written.
    if (!IsConfinedName(name, language) || !IsConfinedName(folder, language)) return kKeyBadPath;
    path = Join(folder, name);
    if (strict) {
        if (!rooted && path.size() > kMaxFolderChars) return kKeyBadPath;
        if (rooted && folder.size() > kMaxFolderChars) return kKeyBadPath;
    }
    return 0;
}

ChangeFolderResult ChangeFolderText(std::string_view current, std::string_view text, int language,
                                    std::string& next) {
    std::string_view folder = current.empty() ? std::string_view("\\") : current;
    bool drive = text.size() >= 2 && text[1] == ':';
    // A drive form may hold two characters more: up to 44 are accepted with "C:" and up to 42
    // without, which leaves 42 for the path either way.
    if (text.empty() || text.size() >= (drive ? 45u : 43u)) return ChangeFolderResult::FixedError;

    if (drive) {
        std::string_view rest = text.substr(2);
        if (rest.size() > kMaxFolderChars) return ChangeFolderResult::FixedError;
        if (!IsConfinedName(rest, language)) return ChangeFolderResult::Refused;
        next = Join("\\", rest);
        // "C:JOB" gets its leading backslash here, which must still fit.
        if (next.size() > kMaxFolderChars) return ChangeFolderResult::FixedError;
    } else if (text.front() == '[') {
        // From "\JOB\SUB" the cut is 4 and leaves "\JOB"; from "\JOB" it is 0, which gives the
        // root, and the root stays its own parent.
        size_t cut = LastSeparator(folder, language);
        next = cut == 0 ? std::string("\\") : std::string(folder.substr(0, cut));
        return ChangeFolderResult::Changed;
    } else {
        if (!IsConfinedName(text, language)) return ChangeFolderResult::Refused;
        next = Join(folder, text);
        if (next.size() > kMaxFolderChars) return ChangeFolderResult::FixedError;
    }
    // A trailing backslash would make every later path hold two in a row.
    while (next.size() > 1 && next.back() == '\\' && LastSeparator(next, language) == next.size() - 1)
        next.pop_back();
    return ChangeFolderResult::Changed;
}

bool KindListBase(std::string_view current, std::string_view text, int language, std::string& base) {
    if (text.empty()) {
        std::string_view folder = current.empty() ? std::string_view("\\") : current;
        base = Join(folder, "");
        return true;
    }
    if (!IsConfinedName(text, language)) return false;
    base = text.front() == '\\' ? std::string(text) : "\\" + std::string(text);
    if (base.back() != '\\') base += '\\';
    // `base` is already written when the length fails, so callers must go by the result.
    return base.size() <= 79;
}

std::string FormatFreeSpace(uint64_t v) {
    char text[32];
    // Each limit keeps the number within its digits, and the division drops the remainder:
    // 100,000,000 gives "0100000K" and 9,999,999,999 gives "0009999M".
    if (v <= 99999999ull)
        std::snprintf(text, sizeof text, "%08llu", static_cast<unsigned long long>(v));
    else if (v <= 9999999000ull)
        std::snprintf(text, sizeof text, "%07lluK", static_cast<unsigned long long>(v / 1000));
    else if (v <= 9999999000000ull)
        std::snprintf(text, sizeof text, "%07lluM", static_cast<unsigned long long>(v / 1000000));
    else {
        // Beyond 9,999,999 G the seven digits cannot say more; real volumes never get there.
        uint64_t g = v / 1000000000ull;
        std::snprintf(text, sizeof text, "%07lluG",
                      static_cast<unsigned long long>(g > 9999999 ? 9999999 : g));
    }
    return text;
}

bool FormatFileSize(uint64_t size, std::string& text) {
    // A larger size would widen the fixed eight digits; `text` stays unchanged then.
    if (size > 99999999ull) return false;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08llu", static_cast<unsigned long long>(size));
    text = digits;
    return true;
}
