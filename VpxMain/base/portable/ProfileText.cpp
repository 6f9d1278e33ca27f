#include "VpxMain/base/portable/ProfileText.h"

namespace {

// The line without its line end (LF, or CR LF).
std::string_view Body(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

} // namespace

std::vector<std::string> SplitProfileParts(std::string_view bytes, size_t maxPart) {
    std::vector<std::string> parts;
    if (maxPart == 0) return parts;
    size_t at = 0;
    while (at < bytes.size()) {
        size_t lf = bytes.find('\n', at);
        size_t end = lf == std::string_view::npos ? bytes.size() : lf + 1;
        if (end - at > maxPart) end = at + maxPart;
        parts.emplace_back(bytes.substr(at, end - at));
        at = end;
    }
    return parts;
}

int ParseProfileLine(std::u16string_view line, std::u16string_view key, std::u16string& value) {
    if (line.find(key) == std::u16string_view::npos) return -1;
    size_t quote = line.find(u'"');
    if (quote == std::u16string_view::npos) {
        size_t take = line.size() >= key.size() + 1 ? line.size() - key.size() - 1 : 0;
        value = std::u16string(line.substr(line.size() - take));
    } else {
        std::u16string_view rest = line.substr(quote + 1);
        while (!rest.empty() && rest.back() == u'"') rest.remove_suffix(1);
        value = std::u16string(rest);
    }
    return 0;
}

std::u16string FindProfileValue(const std::vector<std::u16string>& lines, std::u16string_view section,
                                std::u16string_view key) {
    bool inSection = false;
    for (const std::u16string& raw : lines) {
        bool quoted = raw.find(u'"') != std::u16string::npos;
        std::u16string line;
        line.reserve(raw.size());
        for (char16_t c : raw) {
            if (c == u'\t' || c == u'\n' || c == u'\r') continue;
            if (c == u' ' && !quoted) continue;
            line += c;
        }
        if (line.empty()) continue;
        if (!inSection) {
            if (line.find(section) != std::u16string::npos) inSection = true;
            continue;
        }
        if (line.front() == u'[') break;
        std::u16string value;
        if (ParseProfileLine(line, key, value) == 0) return value;
    }
    return {};
}

std::string RewriteProfile(std::string_view content, std::string_view section, std::string_view key,
                           std::string_view value, ProfileSectionMatch match) {
    size_t firstLf = content.find('\n');
    const char* eol =
        (firstLf == std::string_view::npos || (firstLf > 0 && content[firstLf - 1] == '\r')) ? "\r\n" : "\n";
    std::string entry;
    entry.append(key).append("=").append(value).append(eol);

    enum { Seeking, InSection, Written } state = Seeking;
    std::string out;
    out.reserve(content.size() + entry.size() + section.size() + 4);
    size_t at = 0;
    while (at < content.size()) {
        size_t lf = content.find('\n', at);
        size_t end = lf == std::string_view::npos ? content.size() : lf + 1;
        std::string_view line = content.substr(at, end - at);
        at = end;
        std::string_view body = Body(line);
        switch (state) {
        case Seeking:
            if (match == ProfileSectionMatch::Equals ? body == section
                                                     : body.find(section) != std::string_view::npos)
                state = InSection;
            out.append(line);
            break;
        case InSection:
            if (!body.empty() && body.front() == '[') {
                out.append(entry).append(line);
                state = Written;
            } else if (!key.empty() && body.find(key) != std::string_view::npos) {
                // The old entry is dropped; a last line without line end keeps none.
                out.append(entry);
                state = Written;
            } else {
                out.append(line);
            }
            break;
        case Written:
            out.append(line);
            break;
        }
    }
    if (state != Written) {
        if (!out.empty() && out.back() != '\n') out.append(eol);
        if (state == Seeking) out.append(section).append(eol);
        out.append(entry);
    }
    return out;
}
