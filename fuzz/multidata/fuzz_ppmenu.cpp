// The program menu file: any text gives a bounded program table with terminated fields and paths that
// stay below the program folder.
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"

#include <cstdlib>
#include <cstring>

namespace {

class MenuServices final : public IMultiCoreServices {
public:
    std::string menu;
    // Each byte becomes one character of one cell. Where char is signed, byte 0xE9 widens to
    // 0xFFE9, and WideToSystemText cuts it back to 0xE9, so a round trip keeps the bytes.
    bool ControllerTextToWide(std::string_view text, std::size_t, int, bool, std::u16string& wide,
                              std::vector<int8_t>& cells) override {
        wide.assign(text.begin(), text.end());
        cells.assign(wide.size(), 1);
        return true;
    }
    int GetLanguageId() override { return 1; }
    int GetCharBytes() override { return 1; }
    // The path check in the fuzz entry spells out this folder, so the two must change together.
    std::u16string GetProgramFolder() override { return u"C:\\P\\"; }
    int GetControllerType() override { return 1; }
    std::u16string SystemTextToWide(std::string_view text) override { return {text.begin(), text.end()}; }
    std::string WideToSystemText(std::u16string_view text) override {
        std::string out;
        for (char16_t c : text) out += static_cast<char>(c);
        return out;
    }
    // The path is ignored: whichever file the store asks for, it reads the fuzz input, and the
    // read never fails.
    bool ReadWholeFile(std::u16string_view, std::string& bytes) override {
        bytes = menu;
        return true;
    }
};

// The search stops at the field's size, so a field without a terminator is reported rather than
// read past its end.
bool Terminated(const char* field, std::size_t size) { return std::memchr(field, 0, size) != nullptr; }

// True when a part between separators is "..", "..." and so on.
bool HasDotsPart(std::string_view path) {
    std::size_t start = 0;
    // The test is <= so that an empty last part is still visited; start then becomes size + 1 and
    // the loop ends. For "a\..\b" the parts are "a", ".." and "b", and the second returns true. A
    // single "." passes.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        if (part.size() >= 2 && part.find_first_not_of('.') == std::string_view::npos) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static MenuServices services;
    SetMultiCoreServices(&services);
    // Set before the store exists, so that it can't load the text of the previous run from the
    // static services.
    services.menu.assign(reinterpret_cast<const char*>(data), size);
    CMultiDataMng store;
    store.InitAreaDataStore();
    const int count = store.GetProgramCount();
    if (count > 256) std::abort();
    for (int i = 0; i < count; ++i) {
        CPpAppInfo* p = store.GetProgram(i);
        if (!Terminated(p->m_path, sizeof p->m_path) || !Terminated(p->m_name, sizeof p->m_name) ||
            !Terminated(p->m_iconPath, sizeof p->m_iconPath))
            std::abort();
        for (const auto& title : p->m_titles)
            if (!Terminated(title, sizeof title)) std::abort();
        // A stored path is a debug name or lies below the program folder's DiskOnChip without "..".
        std::string_view path = p->m_path;
        // The prefix is 16 characters long, and the colon search starts at index 2 to step over
        // the drive's own colon at index 1.
        if (!path.empty() && path != "DEBUG" && path != "PP_APP\\_DEBUG\\_DEBUG.exe" &&
            (path.substr(0, 16) != "C:\\P\\DiskOnChip\\" || HasDotsPart(path) ||
             path.find(':', 2) != std::string_view::npos))
            std::abort();
        p->UpdateWideTexts(i % 23);
    }
    store.BuiltInProgramInfo(65);
    // The number is the input size modulo 256, so 300 bytes ask for program 44, whether or not the
    // table has it.
    store.SelectProgramByNumber(static_cast<uint8_t>(size));
    store.ReleaseDataStore();
    return 0;
}
