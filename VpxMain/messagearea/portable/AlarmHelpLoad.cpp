/*
 * Loads the help of one alarm: the requested path is turned into a model file path, confined below
 * the data folder and read, with the English file as second choice, and the decoded text goes to
 * the parser. A program-wide 16-bit counter tells a load whether it is still wanted. The load
 * compares the counter with the generation in its parameters between its steps and ends with
 * kAlarmHelpSuperseded once they differ.
 */
#include "VpxMain/messagearea/portable/AlarmHelpLoad.h"

#include "VpxMain/base/portable/DataFilePath.h"

#include <atomic>

namespace {

std::atomic<uint16_t> g_generation{0};

constexpr size_t kPathCapacity = 256;

char16_t Upper(char16_t ch) { return ch >= u'a' && ch <= u'z' ? static_cast<char16_t>(ch - 32) : ch; }

// A name the system opens as a device wherever it stands in a path, with any extension: the console, the
// printer, the null device, the serial and parallel ports.
bool DeviceName(std::u16string_view c) {
    // The stem is the part before the first dot, in upper case and without trailing blanks, so
    // "nul .txt" is compared as "NUL".
    std::u16string stem;
    for (char16_t ch : c.substr(0, c.find(u'.'))) stem.push_back(Upper(ch));
    while (!stem.empty() && stem.back() == u' ') stem.pop_back();
    if (stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL" || stem == u"CONIN$" ||
        stem == u"CONOUT$")
        return true;
    // The ports' digits, the superscripts ¹ ² ³ among them.
    return stem.size() == 4 && (stem.starts_with(u"COM") || stem.starts_with(u"LPT")) &&
           ((stem[3] >= u'0' && stem[3] <= u'9') || stem[3] == 0xB9 || stem[3] == 0xB2 || stem[3] == 0xB3);
}

bool BadComponent(std::u16string_view c) {
    // c.back() needs a non-empty component; ConfineHelpPath skips empty ones before it asks.
    if (c.back() == u'.' || c.back() == u' ') return true;
    if (DeviceName(c)) return true;
    for (char16_t ch : c)
        if (ch < 0x20 || ch == u':' || ch == u'*' || ch == u'?' || ch == u'"' || ch == u'<' || ch == u'>' ||
            ch == u'|')
            return true;
    return false;
}

int ReadConfined(std::u16string_view root, const std::u16string& path, IAlarmHelpFiles& files,
                 std::string& bytes) {
    std::u16string full;
    // A path that leaves the data folder is treated as a missing file.
    if (!ConfineHelpPath(root, path, full)) return kAlarmHelpNoFile;
    return files.ReadHelpFile(full, bytes);
}

} // namespace

uint16_t CurrentLoadGeneration() { return g_generation.load(); }

// fetch_add gives the value before the step, hence the + 1; the cast wraps 0xFFFF to 0 just as the
// stored counter does.
uint16_t BumpLoadGeneration() { return static_cast<uint16_t>(g_generation.fetch_add(1) + 1); }

void ResetLoadGeneration() { g_generation.store(0); }

bool ConfineHelpPath(std::u16string_view root, std::u16string_view relative, std::u16string& out) {
    std::vector<std::u16string_view> parts;
    size_t i = 0;
    // The <= lets the last pass see an empty component at the end of the text; it is skipped like
    // the one before a leading "\". For example "\a\..\b" pushes a, pops it and leaves b.
    while (i <= relative.size()) {
        size_t end = relative.find_first_of(u"\\/", i);
        if (end == std::u16string_view::npos) end = relative.size();
        std::u16string_view c = relative.substr(i, end - i);
        i = end + 1;
        if (c.empty() || c == u".") continue;
        if (c == u"..") {
            // A ".." with nothing left to pop would climb above root, so the path is refused even
            // if later components would lead back.
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        if (BadComponent(c)) return false;
        parts.push_back(c);
    }
    if (parts.empty()) return false;
    // out is written only on success. No separator goes before the first part, so root must bring
    // its own.
    out.assign(root);
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out.push_back(u'\\');
        out.append(parts[k]);
    }
    return true;
}

std::u16string HelpDataRoot(std::u16string_view programFolder) {
    return std::u16string(programFolder) + u"DiskOnChip\\";
}

int LoadAlarmHelp(const AlarmLoadParams& p, std::u16string_view root, IAlarmHelpFiles& files,
                  std::vector<AlarmHelpPage>& pages) {
    pages.clear();
    auto current = [&p] { return CurrentLoadGeneration() == p.generation; };
    if (!current()) return kAlarmHelpSuperseded;
    std::u16string model;
    if (!MakeModelFilePath(p.path, model, kPathCapacity)) model = p.path;
    std::string bytes;
    int status = ReadConfined(root, model, files, bytes);
    // Asked before the status is looked at, so that an outdated load reports neither a failure nor
    // pages.
    if (!current()) return kAlarmHelpSuperseded;
    if (status != kAlarmHelpFound) {
        std::u16string english;
        // With no English path, or one equal to the model path, the first read's status stands;
        // otherwise the second read's status replaces it.
        if (!MakeEnglishFilePath(model, english, kPathCapacity) || english == model) return status;
        status = ReadConfined(root, english, files, bytes);
        if (status != kAlarmHelpFound) return status;
    }
    if (!current()) return kAlarmHelpSuperseded;
    std::u16string text = files.Decode(bytes);
    bytes.clear();
    return ParseAlarmHelp(text, p.number, p.value, p.type, current, pages);
}
