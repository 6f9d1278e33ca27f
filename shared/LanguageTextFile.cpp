/*
 * Turns the bytes of a language's text file into numbered texts. ParseFile has SplitLines cut the
 * bytes into lines, passes each through the caller's converter and keeps what ParseLine accepts; a
 * refused line is skipped without an error. Lines are split before conversion, so the length limit
 * counts bytes, not characters.
 */
#include "shared/LanguageTextFile.h"

namespace language_text {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

} // namespace

std::optional<Entry> ParseLine(std::u16string_view line) {
    if (line.empty() || line[0] < u'0' || line[0] > u'9') return std::nullopt;
    std::size_t i = 0;
    uint32_t id = 0;
    while (i < line.size() && line[i] >= u'0' && line[i] <= u'9') {
        // The limit is tested after each digit, so id is at most 65535 before the next
        // multiplication and cannot wrap: "65536" fails at its fifth digit.
        id = id * 10 + static_cast<uint32_t>(line[i] - u'0');
        if (id > 0xFFFF) return std::nullopt;
        ++i;
    }
    if (i >= line.size() || !IsBlank(line[i])) return std::nullopt;
    // The label: its two quotes are required, its text is ignored.
    const std::size_t labelOpen = line.find(u'"', i);
    if (labelOpen == std::u16string_view::npos) return std::nullopt;
    const std::size_t labelClose = line.find(u'"', labelOpen + 1);
    if (labelClose == std::u16string_view::npos) return std::nullopt;
    // Searched from behind the label's closing quote, so that a comma inside the label does not
    // count.
    const std::size_t comma = line.find(u',', labelClose + 1);
    if (comma == std::u16string_view::npos) return std::nullopt;
    std::u16string_view rest = Trim(line.substr(comma + 1));
    if (rest.empty() || rest[0] != u'"') return std::nullopt;
    // The text runs to the next quote (or to the end of a line that was cut).
    rest.remove_prefix(1);
    const std::size_t close = rest.find(u'"');
    if (close != std::u16string_view::npos) rest = rest.substr(0, close);

    Entry entry;
    entry.id = static_cast<uint16_t>(id);
    entry.text.reserve(rest.size());
    for (std::size_t k = 0; k < rest.size(); ++k) {
        // Only a backslash followed by n is replaced; before another character, or at the end of
        // the text, it stays as it is.
        if (rest[k] == u'\\' && k + 1 < rest.size() && rest[k + 1] == u'n') {
            entry.text += u'\n';
            ++k;
        } else {
            entry.text += rest[k];
        }
    }
    return entry;
}

uint32_t FileCodePage(int32_t language) {
    // By language number, 0 Japanese to 21 Slovak.
    static constexpr uint32_t kCodePages[] = {
        932,  // 0 Japanese
        1252, // 1 English
        1252, // 2 German
        1252, // 3 Swedish
        1252, // 4 French
        1252, // 5 Finnish
        1252, // 6 Italian
        1252, // 7 Spanish
        949,  // 8 Korean
        936,  // 9 Simplified Chinese
        950,  // 10 Traditional Chinese
        1250, // 11 Czech
        1250, // 12 Polish
        1251, // 13 Russian
        874,  // 14 Thai
        1252, // 15 Dutch
        1252, // 16 Indonesian
        1252, // 17 Portuguese
        1254, // 18 Turkish
        1250, // 19 Slovenian
        1250, // 20 Romanian
        1250, // 21 Slovak
    };
    constexpr auto kCount = static_cast<int32_t>(sizeof kCodePages / sizeof kCodePages[0]);
    return language >= 0 && language < kCount ? kCodePages[language] : 0;
}

// The views point into `bytes`, which must outlive them. Empty lines are kept, but a final line
// feed adds none: "a\n" gives one line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        // The carriage return goes before the cut, so it does not count towards kLineBytes.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > kLineBytes) line = line.substr(0, kLineBytes);
        lines.push_back(line);
    }
    return lines;
}

std::vector<Entry> ParseFile(std::string_view bytes,
                             const std::function<std::u16string(std::string_view)>& toUtf16) {
    // Entries with the same id are all kept; choosing between them is left to the caller.
    std::vector<Entry> entries;
    for (std::string_view line : SplitLines(bytes))
        if (auto entry = ParseLine(toUtf16(line))) entries.push_back(std::move(*entry));
    return entries;
}

} // namespace language_text
