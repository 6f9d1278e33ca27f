#include "Rqd32/model/RelayNameFile.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderErrorText.h"

namespace {

// A read takes at most this many bytes, up to and including the line end; a longer line goes on in the next
// read.
constexpr std::size_t kReadChunk = 249;

enum class Part { None, Relays, Registers };

// The next read of the file: up to kReadChunk bytes, ending after a line feed. False at the end.
bool ReadChunk(std::istream& in, std::string& chunk) {
    chunk.clear();
    char c;
    while (chunk.size() < kReadChunk && in.get(c)) {
        chunk += c;
        if (c == '\n') break;
    }
    return !chunk.empty();
}

// The line as text: up to its first zero byte, without its line end, each byte one character.
std::u16string LineText(const std::string& chunk) {
    std::size_t n = chunk.find('\0');
    if (n == std::string::npos) n = chunk.size();
    while (n > 0 && (chunk[n - 1] == '\n' || chunk[n - 1] == '\r')) --n;
    std::u16string text;
    text.reserve(n);
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char16_t>(static_cast<unsigned char>(chunk[i]));
    return text;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The decimal number at the start of a text as the C library reads it (blanks, a sign, digits), held within
// the 32-bit range.
int64_t DecimalValue(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - u'0'), std::numeric_limits<int32_t>::max());
    return negative ? -value : value;
}

// "short,long": the part after the first "," at most 60 characters; the short name is cut to 8. A text that
// breaks the rule leaves the record as it was.
void StoreNames(RelayNameRecord* record, std::u16string_view names) {
    const std::size_t comma = names.find(u',');
    if (!record || comma == std::u16string_view::npos) return;
    const std::u16string_view longName = names.substr(comma + 1);
    if (longName.size() > kLongNameChars) return;
    record->shortName = std::u16string(names.substr(0, std::min(comma, kShortNameChars)));
    record->longName = std::u16string(longName);
}

RelayNameRecord* RecordOf(CRelayNameTable& table, int64_t number, int kind) {
    if (number < 0 || number > std::numeric_limits<int32_t>::max() ||
        !IsValidNameNumber(static_cast<int32_t>(number), kind))
        return nullptr;
    return &table.FindOrAdd(static_cast<int32_t>(number));
}

// Appends a text whose characters the format holds; false for any other character.
bool AppendBytes(std::string& out, std::u16string_view text) {
    for (char16_t c : text) {
        if (c > 0xFF) return false;
        out += static_cast<char>(static_cast<unsigned char>(c));
    }
    return true;
}

bool WriteLine(std::ostream& out, const std::string& line) {
    out << line << "\r\n";
    return static_cast<bool>(out);
}

bool NameLine(std::string& line, const RelayNameRecord& r) {
    if (!AppendBytes(line, r.shortName)) return false;
    line += ',';
    return AppendBytes(line, r.longName);
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char16_t c) {
            return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
        };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

} // namespace

int16_t ReadRelayNameText(std::istream& in, CRelayNameTable& relays, CRelayNameTable& registers) {
    relays.Clear();
    registers.Clear();
    Part part = Part::None;
    int64_t current = -1;
    int counter = 0;
    std::string chunk;
    while (ReadChunk(in, chunk)) {
        std::u16string line = LineText(chunk);
        const std::size_t start = line.find_first_not_of(u' ');
        if (start == std::u16string::npos || line[start] == u';') continue;
        const std::u16string_view text = std::u16string_view(line).substr(start);
        if (StartsWith(text, u"//TYPE:")) {
            part = Part::Relays;
            continue;
        }
        if (StartsWith(text, u"//REGISTER:")) {
            part = Part::Registers;
            continue;
        }
        if (part == Part::Relays) {
            if (StartsWith(text, u"///")) {
                current = DecimalValue(text.substr(3));
                counter = 0;
            } else if (current >= 0) {
                if (counter > 7) return kErrFileFormat;
                StoreNames(RecordOf(relays, current + counter, kKindRelay), text);
                ++counter;
            }
        } else if (part == Part::Registers) {
            std::u16string_view names = text;
            if (text[0] == u'M') {
                const std::size_t equals = text.find(u'=');
                if (equals == std::u16string_view::npos) return kErrFileFormat;
                current = DecimalValue(text.substr(1, equals - 1));
                names = text.substr(equals + 1);
            }
            if (current >= 0) StoreNames(RecordOf(registers, current, kKindRegister), names);
        }
    }
    return 0;
}

int16_t WriteRelayNameText(std::ostream& out, std::u16string_view typeText, const CRelayNameTable& relays,
                           const CRelayNameTable& registers) {
    std::string line = "//TYPE:";
    for (char16_t c : typeText.substr(0, 32))
        line += c >= 0x20 && c <= 0xFF && c != 0x7F ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    if (!WriteLine(out, line)) return -1;

    const auto& records = relays.Records();
    for (auto it = records.begin(); it != records.end();) {
        const int32_t block = it->first / 10 * 10;
        char head[32];
        std::snprintf(head, sizeof head, "///%05u", static_cast<unsigned>(block));
        if (!WriteLine(out, head)) return -1;
        for (int32_t i = 0; i < 8; ++i) {
            line.clear();
            const RelayNameRecord* r = relays.Find(block + i);
            if (!r)
                line = ",";
            else if (!NameLine(line, *r))
                return -1;
            if (!WriteLine(out, line)) return -1;
        }
        it = records.upper_bound(block + 7);
    }

    if (!registers.Empty()) {
        if (!WriteLine(out, "//REGISTER:")) return -1;
        for (const auto& [number, r] : registers.Records()) {
            char head[32];
            std::snprintf(head, sizeof head, "M%03d=", static_cast<int>(number));
            line = head;
            if (!NameLine(line, r) || !WriteLine(out, line)) return -1;
        }
    }
    out.flush();
    return out ? 0 : -1;
}

std::u16string FitShortName(std::u16string_view name) {
    name = name.substr(0, kShortNameChars);
    int columns = 0;
    std::size_t n = 0;
    for (; n < name.size(); ++n) {
        const char16_t c = name[n];
        const int width = (c <= 126 || c == 165 || c == 8254 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
        if (columns + width > 8) break;
        columns += width;
    }
    return std::u16string(name.substr(0, n));
}

bool IsStorableName(std::u16string_view name, bool shortName) {
    // A short name opens its line: a leading blank would be dropped, and ";" or "//" would make the line a
    // comment or a keyword, so that the names after it went to the wrong relays.
    if (shortName && !name.empty() && (name[0] == u' ' || name[0] == u';' || StartsWith(name, u"//")))
        return false;
    for (char16_t c : name) {
        if (c == 0 || c > 0xFF || c == u'\r' || c == u'\n') return false;
        if (shortName && c == u',') return false;
    }
    return true;
}

bool IsValidNameNumber(int32_t number, int kind) {
    if (kind == kKindRegister) return number >= 0 && number <= 999;
    if (kind == kKindRelay || kind == kKindWordRelay) return CheckRelayNumber(number);
    return false;
}

int32_t RelayAreaBytes(int area) {
    static constexpr int32_t kAreaBytes[10] = {512, 512, 956, 956, 160, 512, 64, 999, 220, 256};
    return area >= 0 && area <= 9 ? kAreaBytes[area] : -1;
}

std::u16string RelayNameTempPath(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t nameStart = slash == std::u16string_view::npos ? 0 : slash + 1;
    const std::size_t dot = path.find(u'.', nameStart);
    std::u16string temp =
        std::u16string(path.substr(0, dot == std::u16string_view::npos ? path.size() : dot)) + u".$$Rqd$$";
    // A target that is itself named so would be emptied by the copy onto itself and then deleted.
    if (SameIgnoringCase(temp, path)) temp += u".$$Rqd$$";
    return temp;
}
