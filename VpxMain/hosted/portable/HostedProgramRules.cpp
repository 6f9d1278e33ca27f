#include "VpxMain/hosted/portable/HostedProgramRules.h"

#include <algorithm>
#include <cstdint>

namespace hosted {

namespace {

struct KnownProgram {
    std::u16string_view name;
    std::u16string_view folder; // below the program folder
    bool reusable;
};

constexpr std::u16string_view kEditorName = u"KelvadraCE.exe";

constexpr KnownProgram kKnown[] = {
    {kEditorName, u"", false},
    {u"Ortvane.exe", u"DiskOnChip\\Ortvane\\", false},
    {u"Pelmoth.exe", u"DiskOnChip\\ArcApplication\\", true},
    {u"Brisolt.exe", u"DiskOnChip\\ArcApplication\\", true},
    {u"Gantrel.exe", u"DiskOnChip\\ArcApplication\\", true},
    {u"Hovenack.exe", u"DiskOnChip\\Hovenack\\", true},
    {u"Dimview.exe", u"DiskOnChip\\3DGraphic\\", false},
    {u"Quillomb.exe", u"DiskOnChip\\Quillomb\\", true},
    {u"Tismerow.exe", u"DiskOnChip\\Tismerow\\", true},
};

const KnownProgram* FindKnown(std::u16string_view name) {
    for (const KnownProgram& p : kKnown)
        if (p.name == name) return &p;
    return nullptr;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

} // namespace

std::u16string KnownProgramFile(std::u16string_view name, int controllerType) {
    const KnownProgram* p = FindKnown(name);
    if (!p) return {};
    std::u16string file(p->name == kEditorName
                            ? (controllerType == 1 ? u"DiskOnChip\\KelvadraCE\\KTR5000\\"
                                                   : u"DiskOnChip\\KelvadraCE\\KTR5000micro\\")
                            : p->folder);
    return file.append(name);
}

std::u16string KnownProgramTitle(std::u16string_view name) {
    if (!FindKnown(name)) return {};
    std::u16string title;
    for (char16_t c : name) title.push_back(Upper(c));
    for (std::size_t at; (at = title.find(u".EXE")) != std::u16string::npos;) title.erase(at, 4);
    return title;
}

std::u16string ProgramDisplayName(std::u16string_view file) {
    const std::size_t slash = file.find_last_of(u"\\/");
    std::u16string name(slash == std::u16string_view::npos ? file : file.substr(slash + 1));
    const std::size_t dot = name.size() > 4 ? name.size() - 4 : 0;
    if (dot > 0 && name[dot] == u'.' && Upper(name[dot + 1]) == u'E' && Upper(name[dot + 2]) == u'X' &&
        Upper(name[dot + 3]) == u'E')
        name.erase(dot);
    return name;
}

bool IsReusableTool(std::u16string_view name) {
    const KnownProgram* p = FindKnown(name);
    return p && p->reusable;
}

bool IsDebugName(std::u16string_view name) {
    return name == u"DEBUG" || name == u"PP_APP\\_DEBUG\\_DEBUG.exe";
}

bool IsStartablePath(std::u16string_view path, std::u16string_view programFolder) {
    if (programFolder.empty() || path.size() > 259) return false;
    std::u16string base(programFolder);
    if (!IsSeparator(base.back())) base.push_back(u'\\');
    base += u"DiskOnChip\\";
    // The program folder is an absolute path; comparing without case as the file system does.
    if (path.size() <= base.size()) return false;
    for (std::size_t i = 0; i < base.size(); ++i) {
        char16_t a = Upper(path[i]), b = Upper(base[i]);
        if (a != b && !(IsSeparator(a) && IsSeparator(b))) return false;
    }
    std::u16string_view rest = path.substr(base.size());
    if (std::any_of(rest.begin(), rest.end(), [](char16_t c) { return c < 0x20 || c == u':'; })) return false;
    for (std::size_t start = 0; start <= rest.size();) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        std::u16string_view part = rest.substr(start, end - start);
        if (part.empty() || part.find_first_not_of(u'.') == std::u16string_view::npos) return false;
        start = end + 1;
    }
    return true;
}

std::u16string ProgramFolderFile(std::u16string_view programFolder, std::u16string_view file) {
    if (programFolder.empty()) return {};
    std::u16string path(programFolder);
    if (!IsSeparator(path.back())) path.push_back(u'\\');
    path.append(file);
    return IsStartablePath(path, programFolder) ? path : std::u16string();
}

std::u16string HostCommandLine(int language, uint64_t hostWindow) {
    const auto number = [](auto n) {
        std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    return u"/L" + number(language) + u" /H" + number(hostWindow);
}

std::u16string UserProgramCommandLine(int language, uint64_t hostWindow,
                                      std::u16string_view controllerAddress,
                                      std::u16string_view pendantAddress, std::u16string_view arguments) {
    std::u16string line = HostCommandLine(language, hostWindow) + u" /CIP" +
                          std::u16string(controllerAddress) + u" /PIP" + std::u16string(pendantAddress);
    if (!arguments.empty()) line.append(u" ").append(arguments);
    return line;
}

HostedKeyAction FilterHostedKey(KeyTransition transition, uint32_t key, bool repeat) {
    HostedKeyAction action;
    const bool down = transition == KeyTransition::Down;
    if (key == kKeyPassThrough) {
        if (!down || !repeat) action.passThrough = down ? 1 : 0;
        action.consumed = true;
    } else if (key == kKeyTabGuard) {
        // Only the repeat stops here: the press and the release also go on to the pane's own filter.
        if (down && repeat)
            action.consumed = true;
        else
            action.tabGuard = down ? 1 : 0;
    }
    return action;
}

} // namespace hosted
