/*
 * Holds the language table with its lookups, and turns a language file's text into entries.
 * ParseLanguageText cuts the text into lines, finds the marks of each from left to right and hands
 * the number and value fields to ReadLanguageNumber. It leaves the text field raw;
 * ExpandLineBreaks is a separate step for the caller.
 */
#include "ui/base/portable/LanguageText.h"

#include "ui/base/portable/TextScan.h"

// Adjacent literals join, so code "JP" gives "VpxMain_JP.lng" and "CsvAlarmFileJP.zip".
#define LANGUAGE_ROW(n, font, code, bytes, name)                                                             \
    { n, font, u"VpxMain_" code u".lng", bytes, name, u"CsvAlarmFile" code u".zip" }

// The -1 row stops FindLanguageRow, so new rows go before it; the size 23 counts it too.
const LanguageRow kLanguageTable[23] = {
    LANGUAGE_ROW(0, u"MS Gothic", u"JP", 2, u"JAPANESE"),
    LANGUAGE_ROW(1, u"MS Gothic", u"EN", 1, u"ENGLISH"),
    LANGUAGE_ROW(2, u"MS Gothic", u"DE", 1, u"GERMAN"),
    LANGUAGE_ROW(3, u"MS Gothic", u"SE", 1, u"SWEDISH"),
    LANGUAGE_ROW(4, u"MS Gothic", u"FR", 1, u"FRENCH"),
    LANGUAGE_ROW(5, u"MS Gothic", u"FI", 1, u"FINNISH"),
    LANGUAGE_ROW(6, u"MS Gothic", u"IT", 1, u"ITALIAN"),
    LANGUAGE_ROW(7, u"MS Gothic", u"ES", 1, u"SPANISH"),
    LANGUAGE_ROW(8, u"GulimChe", u"KR", 2, u"HANGUL"),
    LANGUAGE_ROW(9, u"NSimSun", u"CN", 2, u"CHINESE"),
    LANGUAGE_ROW(10, u"MingLiU", u"TW", 2, u"TAIWANESE"),
    LANGUAGE_ROW(11, u"MS Gothic", u"CZ", 1, u"CZECH"),
    LANGUAGE_ROW(12, u"MS Gothic", u"PL", 1, u"POLISH"),
    LANGUAGE_ROW(13, u"Courier New", u"RU", 1, u"RUSSIAN"),
    LANGUAGE_ROW(14, u"Tahoma", u"TH", 1, u"THAI"),
    LANGUAGE_ROW(15, u"MS Gothic", u"NL", 1, u"DUTCH"),
    LANGUAGE_ROW(16, u"MS Gothic", u"ID", 1, u"INDONESIAN"),
    LANGUAGE_ROW(17, u"MS Gothic", u"PT", 1, u"PORTUGUESE"),
    LANGUAGE_ROW(18, u"MS Gothic", u"TR", 1, u"TURKISH"),
    LANGUAGE_ROW(19, u"MS Gothic", u"SL", 1, u"SLOVENIAN"),
    LANGUAGE_ROW(20, u"MS Gothic", u"RO", 1, u"ROMANIAN"),
    LANGUAGE_ROW(21, u"MS Gothic", u"SK", 1, u"SLOVAK"),
    {-1, u"", u"", 0, u"", u""},
};

#undef LANGUAGE_ROW

const LanguageRow* FindLanguageRow(int32_t number) {
    for (const LanguageRow* row = kLanguageTable; row->number != -1; ++row)
        if (row->number == number) return row;
    return nullptr;
}

const LanguageRow& LanguageRowOrEnglish(int32_t number) {
    const LanguageRow* row = FindLanguageRow(number);
    // The fallback is dereferenced without a check, so the ENGLISH row must stay in the table.
    return row ? *row : *FindLanguageRow(kLanguageEnglish);
}

int32_t ReadLanguageNumber(std::u16string_view text) {
    size_t i = 0;
    bool negative = SkipBlanksAndSign(text, i);
    size_t first = i;
    uint32_t value = 0;
    size_t digits = ReadDigits(text, i, 10, value);
    // "0x1F" first reads as the single digit 0 and stops at "x"; reading then restarts behind it
    // and gives 31. "0X1F" and "00x1F" stay 0.
    if (digits == 1 && text[first] == u'0' && i < text.size() && text[i] == u'x') {
        i = first + 2;
        value = 0;
        ReadDigits(text, i, 16, value);
    }
    // Negating as unsigned keeps a wrapped value well defined.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

std::vector<LanguageEntry> ParseLanguageText(std::u16string_view text) {
    std::vector<LanguageEntry> entries;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find(u'\n', start);
        // The line keeps its LF, so it has at least one character and front() is valid. A last
        // line without LF is read too.
        size_t end = lf == std::u16string_view::npos ? text.size() : lf + 1;
        std::u16string_view line = text.substr(start, end - start);
        start = end;
        if (line.front() == u'\n' || line.front() == u';') continue;

        // Each mark is searched for behind the one before. 12 TAB a;"Stop";5; gives number 12,
        // text Stop and value 5. A semicolon between the quotes belongs to the text, but a second
        // quote always ends it.
        size_t tab = line.find(u'\t');
        if (tab == std::u16string_view::npos) continue;
        size_t semicolon = line.find(u';', tab + 1);
        if (semicolon == std::u16string_view::npos) continue;
        size_t open = line.find(u'"', semicolon + 1);
        if (open == std::u16string_view::npos) continue;
        size_t close = line.find(u'"', open + 1);
        if (close == std::u16string_view::npos) continue;
        size_t valueStart = line.find(u';', close + 1);
        if (valueStart == std::u16string_view::npos) continue;
        size_t valueEnd = line.find(u';', valueStart + 1);
        if (valueEnd == std::u16string_view::npos) continue;

        LanguageEntry entry;
        entry.number = ReadLanguageNumber(line.substr(0, tab));
        entry.text = std::u16string(line.substr(open + 1, close - open - 1));
        entry.value = ReadLanguageNumber(line.substr(valueStart + 1, valueEnd - valueStart - 1));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::u16string ExpandLineBreaks(std::u16string_view text) {
    std::u16string out;
    // Two characters replace two, so the output is exactly as long as the input.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash has no escape of its own: after two of them an "n" still makes a line break,
        // behind one kept backslash.
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u'n') {
            out += u"\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
