#include "VpxMain/base/portable/IMultiCoreServices.h"

namespace {

// Used until the core registers itself, so that the store never calls through a null pointer.
class LatinServices final : public IMultiCoreServices {
public:
    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int, bool, std::u16string& wide,
                              std::vector<int8_t>& cells) override {
        if (text.size() > maxChars) return false;
        wide = SystemTextToWide(text);
        cells.assign(wide.size(), 1);
        return true;
    }
    int GetLanguageId() override { return 1; }
    int GetCharBytes() override { return 1; }
    std::u16string GetProgramFolder() override { return {}; }
    int GetControllerType() override { return 0; }
    std::u16string SystemTextToWide(std::string_view text) override {
        std::u16string out;
        out.reserve(text.size());
        for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        return out;
    }
    std::string WideToSystemText(std::u16string_view text) override {
        std::string out;
        out.reserve(text.size());
        for (char16_t c : text) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        return out;
    }
    bool ReadWholeFile(std::u16string_view, std::string&) override { return false; }
};

LatinServices g_latin;
IMultiCoreServices* g_services = &g_latin;

} // namespace

void SetMultiCoreServices(IMultiCoreServices* services) { g_services = services ? services : &g_latin; }

IMultiCoreServices& MultiCoreServices() { return *g_services; }
