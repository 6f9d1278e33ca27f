#include "Vpx/portable/VersionFile.h"

#include "Vpx/portable/TextLines.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kLauncherName = "./XQB/Vpx.exe";
constexpr std::string_view kMainName = "./XQB/VpxMain.exe";
constexpr std::string_view kBlanks = " \t\r\n";
constexpr size_t kLineBuffer = 255; // lines of at most 254 characters

// The second word of the line from the name on, cut to the field.
VersionField WordAfter(const std::string& line, size_t namePos) {
    std::string_view rest(line);
    rest.remove_prefix(namePos);
    VersionField field{};
    for (int word = 0; word < 2; ++word) {
        size_t start = rest.find_first_not_of(kBlanks);
        if (start == std::string_view::npos) return field;
        rest.remove_prefix(start);
        size_t end = std::min(rest.find_first_of(kBlanks), rest.size());
        if (word == 1) std::copy_n(rest.begin(), std::min(end, field.size()), field.begin());
        rest.remove_prefix(end);
    }
    return field;
}

} // namespace

Versions ReadVersions(std::string_view content) {
    Versions found;
    bool launcher = false, main = false, other = false;
    for (const std::string& line : TextModeLines(content, kLineBuffer)) {
        if (size_t at = line.find(kLauncherName); at != std::string::npos) {
            found.launcher = WordAfter(line, at);
            launcher = true;
        } else if (size_t at2 = line.find(kMainName); at2 != std::string::npos) {
            found.main = WordAfter(line, at2);
            main = true;
        } else {
            other = true;
        }
        if (launcher && main && other) return found;
    }
    return {};
}
