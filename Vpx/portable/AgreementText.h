// The safety agreement's text file: "[TITLE]" starts the title, "[CONTENTS]" ends it and starts the
// contents (the rest of a marker line is ignored); other lines belong to the part they stand in, with
// their line ends. Lines before the first "[TITLE]" are dropped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct AgreementText {
    std::string title;
    std::string contents; // line ends as CR LF, for a multi-line edit box
};

AgreementText ReadAgreementText(std::string_view content);

// Whether a language identifier asks for the Japanese texts (its primary language is Japanese).
bool IsJapaneseLanguage(uint16_t languageId);
