// Prints the general-area data store after a script of window commands, and the program table of a
// program menu file.
//
//   multidata-print [--menu PP_MENU.ini] COMMANDS
//
// COMMANDS holds one window command a line: the hexadecimal command code, ":", then the bytes from byte 8
// of the message as hexadecimal pairs or "quoted text"; "#" starts a comment. Controller text is shown as
// Latin-1 (the pendant converts it with the language's code page).
#include "tests/support/multidata-print/MultiDataDump.h"

#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Latin-1 text, a fixed program folder, and the menu file given on the command line.
class ToolServices final : public IMultiCoreServices {
public:
    std::string menuFile;

    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int, bool, std::u16string& wide,
                              std::vector<int8_t>& cells) override {
        if (text.size() > maxChars) return false;
        wide = SystemTextToWide(text);
        cells.assign(wide.size(), 1);
        return true;
    }
    int GetLanguageId() override { return 1; }
    int GetCharBytes() override { return 1; }
    std::u16string GetProgramFolder() override { return u"C:\\Pendant\\"; }
    int GetControllerType() override { return 1; }
    std::u16string SystemTextToWide(std::string_view text) override {
        return std::u16string(text.begin(), text.end());
    }
    std::string WideToSystemText(std::u16string_view text) override {
        std::string out;
        for (char16_t c : text) out += c < 0x100 ? static_cast<char>(c) : '?';
        return out;
    }
    bool ReadWholeFile(std::u16string_view path, std::string& bytes) override {
        if (menuFile.empty() || path != u"C:\\Pendant\\DiskOnChip\\PP_APP\\PP_MENU.ini") return false;
        std::ifstream in(menuFile, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        return true;
    }
};

void PrintPrograms() {
    CMultiDataMng data;
    int count = data.GetProgramCount();
    std::printf("programs %d\n", count);
    for (int i = 0; i < count; ++i) {
        CPpAppInfo* p = data.GetProgram(i);
        p->UpdateWideTexts(PP_APP_LANGUAGE_ENGLISH);
        std::string title(p->m_wideTitle.begin(), p->m_wideTitle.end());
        std::printf(
            "program %d type %d topmenu %d autorun %d onetouch %d path \"%s\" name \"%s\" title \"%s\"\n",
            p->m_menuItemId, p->m_type, p->m_topMenuId, p->m_autoRun, p->m_oneTouch, p->m_path, p->m_name,
            title.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    ToolServices services;
    const char* script = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--menu") == 0 && i + 1 < argc)
            services.menuFile = argv[++i];
        else if (!script && argv[i][0] != '-')
            script = argv[i];
        else {
            std::fprintf(stderr, "usage: multidata-print [--menu PP_MENU.ini] COMMANDS\n");
            return 2;
        }
    }
    SetMultiCoreServices(&services);
    CMultiDataMng data;
    data.InitAreaDataStore();

    int status = 0;
    if (script) {
        std::ifstream in(script);
        if (!in) {
            std::fprintf(stderr, "cannot open %s\n", script);
            return 1;
        }
        std::string line, error;
        std::vector<uint8_t> msg;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!ParseAreaScriptLine(line, msg, error)) {
                std::fprintf(stderr, "%s:%d: %s\n", script, number, error.c_str());
                status = 1;
                continue;
            }
            if (msg.empty()) continue;
            uint16_t code = static_cast<uint16_t>(msg[2] | msg[3] << 8);
            if (data.StoreCommand(code, msg.data(), msg.size()) != 0)
                std::printf("# line %d: command 0x%02X %s\n", number, code,
                            code >= 0x54 && code != 0x59 && code != 0x5A && code <= 0x5E
                                ? "was cut short or malformed"
                                : "acts on the slot windows only");
        }
        std::fputs(DumpAreaStore().c_str(), stdout);
    }
    if (!services.menuFile.empty()) PrintPrograms();
    data.ReleaseDataStore();
    SetMultiCoreServices(nullptr);
    return status;
}
