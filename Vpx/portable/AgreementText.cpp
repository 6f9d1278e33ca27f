#include "Vpx/portable/AgreementText.h"

#include "Vpx/portable/TextLines.h"

namespace {
constexpr size_t kLineBuffer = 256;
constexpr uint16_t kPrimaryJapanese = 0x11;
} // namespace

AgreementText ReadAgreementText(std::string_view content) {
    AgreementText text;
    std::string collecting;
    for (const std::string& line : TextModeLines(content, kLineBuffer)) {
        if (line.starts_with("[TITLE]")) {
            collecting.clear();
        } else if (line.starts_with("[CONTENTS]")) {
            text.title = std::move(collecting);
            collecting.clear();
        } else {
            collecting += line;
        }
    }
    for (char c : collecting) {
        if (c == '\n') text.contents += '\r';
        text.contents += c;
    }
    return text;
}

bool IsJapaneseLanguage(uint16_t languageId) { return (languageId & 0x3FF) == kPrimaryJapanese; }
