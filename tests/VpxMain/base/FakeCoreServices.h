// A stand-in of the pendant core for the general-area store: a made-up two-byte code for language 0
// (lead bytes 0x81-0x9F and 0xE0-0xFC), Cyrillic letters from 0xC0 for language 13, Latin-1 otherwise;
// menu files from a table. Registers itself for its lifetime.
#pragma once

#include "VpxMain/base/portable/IMultiCoreServices.h"

#include <map>

class FakeCoreServices final : public IMultiCoreServices {
public:
    FakeCoreServices() { SetMultiCoreServices(this); }
    ~FakeCoreServices() override { SetMultiCoreServices(nullptr); }

    int language = 1;
    int charBytes = 1;
    int controllerType = 1;
    std::u16string programFolder = u"C:\\Pendant\\";
    std::map<std::u16string, std::string, std::less<>> files;

    bool ControllerTextToWide(std::string_view text, std::size_t maxChars, int languageId, bool twoByteCells,
                              std::u16string& wide, std::vector<int8_t>& cells) override {
        std::u16string out;
        std::vector<int8_t> widths;
        for (std::size_t i = 0; i < text.size(); ++i) {
            auto b = static_cast<unsigned char>(text[i]);
            if (languageId == 0 && ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) && i + 1 < text.size()) {
                out.push_back(static_cast<char16_t>(0x4E00 + static_cast<unsigned char>(text[++i])));
                widths.push_back(twoByteCells ? 2 : 1);
            } else if (languageId == 13 && b >= 0xC0) {
                out.push_back(static_cast<char16_t>(0x0410 + (b - 0xC0)));
                widths.push_back(1);
            } else {
                out.push_back(b);
                widths.push_back(1);
            }
        }
        if (out.size() > maxChars) return false;
        wide = std::move(out);
        cells = std::move(widths);
        return true;
    }
    int GetLanguageId() override { return language; }
    int GetCharBytes() override { return charBytes; }
    std::u16string GetProgramFolder() override { return programFolder; }
    int GetControllerType() override { return controllerType; }
    std::u16string SystemTextToWide(std::string_view text) override {
        std::u16string out;
        for (char c : text) out.push_back(static_cast<unsigned char>(c));
        return out;
    }
    std::string WideToSystemText(std::u16string_view text) override {
        std::string out;
        for (char16_t c : text) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
        return out;
    }
    bool ReadWholeFile(std::u16string_view path, std::string& bytes) override {
        auto it = files.find(path);
        if (it == files.end()) return false;
        bytes = it->second;
        return true;
    }
};
