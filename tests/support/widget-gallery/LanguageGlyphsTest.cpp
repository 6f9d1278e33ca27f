// Every language's texts have glyphs in the face that language draws with. The shipped language files are
// read as the pendant reads them (CQvLanguage with the language selected, so in its file's code page), and
// each text is looked up in the row's face with GGI_MARK_NONEXISTING_GLYPHS: a font that lacks a letter
// still leaves ink (a box), so pixels cannot tell. Each face is created twice: at the language's own
// character set, and at DEFAULT_CHARSET as the pendant's panels create theirs (MakeLogFont), which finds no
// font by character set when the face has none behind it.
#include "tests/VpxMain/WinTestFiles.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/LanguageText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct LanguageCase {
    int number;
    BYTE charset; // the character set of the language's code page
};

// By language number, as the language table's rows.
constexpr LanguageCase kLanguages[] = {
    {0, SHIFTJIS_CHARSET},    {1, ANSI_CHARSET},        {2, ANSI_CHARSET},         {3, ANSI_CHARSET},
    {4, ANSI_CHARSET},        {5, ANSI_CHARSET},        {6, ANSI_CHARSET},         {7, ANSI_CHARSET},
    {8, HANGUL_CHARSET},      {9, GB2312_CHARSET},      {10, CHINESEBIG5_CHARSET}, {11, EASTEUROPE_CHARSET},
    {12, EASTEUROPE_CHARSET}, {13, RUSSIAN_CHARSET},    {14, THAI_CHARSET},        {15, ANSI_CHARSET},
    {16, ANSI_CHARSET},       {17, ANSI_CHARSET},       {18, TURKISH_CHARSET},     {19, EASTEUROPE_CHARSET},
    {20, EASTEUROPE_CHARSET}, {21, EASTEUROPE_CHARSET},
};

void PrintTo(const LanguageCase& language, std::ostream* os) {
    *os << "language " << language.number << ", charset " << int(language.charset);
}

std::wstring Wide(const char16_t* text) {
    return std::wstring(text, text + std::char_traits<char16_t>::length(text));
}

// The faces a language is drawn with: its row's face and, for the rows of "MS Gothic", the full-width
// names under which the ladder editor and control ask for the same fonts.
std::vector<std::wstring> FacesOf(const LanguageRow& row) {
    std::vector<std::wstring> faces{Wide(row.font)};
    if (faces[0] == L"MS Gothic") {
        faces.push_back(L"ＭＳ ゴシック");
        faces.push_back(L"ＭＳ Ｐゴシック");
    }
    return faces;
}

std::wstring DataFile(const std::wstring& name) {
    return Ansi(VPX_SOURCE_DIR_WIN) + L"\\data\\DiskOnChip\\" + name;
}

// The numbers of a file's entries, in file order. Only the numbers are taken here (digits read alike in
// every code page); the texts come from the pendant's own reading.
std::vector<int> EntryNumbers(const std::string& bytes) {
    std::u16string latin(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) latin[i] = static_cast<unsigned char>(bytes[i]);
    std::vector<int> numbers;
    for (const LanguageEntry& entry : ParseLanguageText(latin)) numbers.push_back(entry.number);
    return numbers;
}

struct LoadedTexts {
    bool loaded = false;
    std::vector<int> numbers;
    std::vector<CString> texts;
};

// Every operator text of a language, as the pendant shows it after switching to that language: the
// numbers of the English file (the full list) and of the language's own file, each through
// GetLanguageText, so that a number the file lacks shows the built-in wording, as on the screen.
LoadedTexts LoadLanguage(const LanguageRow& row) {
    const std::wstring path = DataFile(Wide(row.file));
    LoadedTexts loaded;
    loaded.numbers = EntryNumbers(ReadBytes(DataFile(L"VpxMain_EN.lng")));
    for (int number : EntryNumbers(ReadBytes(path)))
        if (std::find(loaded.numbers.begin(), loaded.numbers.end(), number) == loaded.numbers.end())
            loaded.numbers.push_back(number);
    CQvLanguage language;
    language.SetLanguageId(row.number);
    CFileException error;
    loaded.loaded = language.LoadFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error) == 1;
    if (loaded.loaded) language.ParseLanguageText();
    language.CloseFile();
    for (int number : loaded.numbers) loaded.texts.push_back(language.GetLanguageText(number));
    language.ClearTable();
    language.SetLanguageId(0);
    return loaded;
}

HFONT CreateFace(const std::wstring& face, BYTE charset) {
    return CreateFontW(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face.c_str());
}

// The English family name in the font file selected into dc (name 1 of its "name" table, Windows platform,
// US English): the family a face resolved to, also when the face is another name for it.
std::wstring FileFamily(HDC dc) {
    constexpr DWORD kNameTable = 0x656D616E; // "name", as GetFontData takes a tag
    const DWORD size = GetFontData(dc, kNameTable, 0, nullptr, 0);
    if (size == GDI_ERROR || size < 6) return {};
    std::vector<BYTE> table(size);
    if (GetFontData(dc, kNameTable, 0, table.data(), size) != size) return {};
    auto word = [&](size_t at) { return static_cast<unsigned>(table[at] << 8 | table[at + 1]); };
    const size_t count = word(2), strings = word(4);
    for (size_t record = 6; record + 12 <= size && record < 6 + 12 * count; record += 12) {
        if (word(record) != 3 || word(record + 4) != 0x409 || word(record + 6) != 1) continue;
        const size_t length = word(record + 8), at = strings + word(record + 10);
        if (at + length > size) return {};
        std::wstring family;
        for (size_t i = 0; i + 1 < length; i += 2) family += static_cast<wchar_t>(word(at + i));
        return family;
    }
    return {};
}

// The faces that text output falls back to for the font selected into dc: the SystemLink entries
// ("file,face[,scale]") of the family behind it.
std::vector<std::wstring> LinkedFaces(HDC dc) {
    const std::wstring family = FileFamily(dc);
    if (family.empty()) return {};
    wchar_t links[2048] = {};
    DWORD bytes = sizeof links - 2 * sizeof(wchar_t); // two zeros stay at the end whatever is read
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink", family.c_str(),
                     RRF_RT_REG_MULTI_SZ, nullptr, links, &bytes) != ERROR_SUCCESS)
        return {};
    std::vector<std::wstring> faces;
    for (const wchar_t* entry = links; *entry; entry += wcslen(entry) + 1) {
        std::wstring face(entry);
        const size_t comma = face.find(L',');
        if (comma == std::wstring::npos) continue;
        face = face.substr(comma + 1);
        faces.push_back(face.substr(0, face.find(L',')));
    }
    return faces;
}

// The characters of chars that the font selected into dc has no glyph for.
std::wstring WithoutGlyphs(HDC dc, const std::wstring& chars) {
    std::vector<WORD> glyphs(chars.size() + 1);
    if (GetGlyphIndicesW(dc, chars.c_str(), static_cast<int>(chars.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return chars;
    std::wstring missing;
    for (size_t i = 0; i < chars.size(); ++i)
        if (glyphs[i] == 0xFFFF && missing.find(chars[i]) == std::wstring::npos) missing += chars[i];
    return missing;
}

// The characters of a text (blanks and line breaks aside) that neither the font selected into dc nor any
// of its linked fonts has. GetGlyphIndices looks in the selected font only, on Windows as under Wine;
// drawn text takes a letter the font lacks from its linked fonts.
std::wstring MissingGlyphs(HDC dc, const CString& text, BYTE charset) {
    std::wstring chars;
    for (const wchar_t* c = text.GetString(); *c; ++c)
        if (!iswspace(*c)) chars += *c;
    std::wstring missing = WithoutGlyphs(dc, chars);
    if (missing.empty()) return missing;
    HDC linkedDc = CreateCompatibleDC(dc);
    for (const std::wstring& face : LinkedFaces(dc)) {
        HFONT font = CreateFace(face, charset);
        HGDIOBJ previous = SelectObject(linkedDc, font);
        missing = WithoutGlyphs(linkedDc, missing);
        SelectObject(linkedDc, previous);
        DeleteObject(font);
        if (missing.empty()) break;
    }
    DeleteDC(linkedDc);
    return missing;
}

std::string Utf8(const std::wstring& text) { return CString(text.c_str()).ToCodePage(CP_UTF8); }

class LanguageGlyphs : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageGlyphs, EveryTextOfTheFileHasGlyphsInTheLanguagesFace) {
    const LanguageRow* row = FindLanguageRow(GetParam().number);
    ASSERT_NE(row, nullptr);
    const LoadedTexts loaded = LoadLanguage(*row);
    ASSERT_TRUE(loaded.loaded) << Utf8(Wide(row->file)) << " was not read";
    // The English file holds every operator text; a handful would leave most of the screen untested.
    ASSERT_GE(loaded.numbers.size(), 100u);

    HDC dc = CreateCompatibleDC(nullptr);
    for (const std::wstring& face : FacesOf(*row)) {
        for (BYTE charset : {GetParam().charset, static_cast<BYTE>(DEFAULT_CHARSET)}) {
            HFONT font = CreateFace(face, charset);
            HGDIOBJ previous = SelectObject(dc, font);
            int failed = 0;
            std::string examples;
            for (size_t i = 0; i < loaded.texts.size(); ++i) {
                const std::wstring missing = MissingGlyphs(dc, loaded.texts[i], charset);
                if (missing.empty()) continue;
                if (++failed <= 5)
                    examples += "\n  text " + std::to_string(loaded.numbers[i]) + " \"" +
                                loaded.texts[i].ToCodePage(CP_UTF8) + "\" lacks \"" + Utf8(missing) + "\"";
            }
            EXPECT_EQ(failed, 0) << Utf8(Wide(row->name)) << ", face " << Utf8(face) << ", charset "
                                 << int(charset) << ": " << failed << " of " << loaded.texts.size()
                                 << " texts lack glyphs" << examples;
            SelectObject(dc, previous);
            DeleteObject(font);
        }
    }
    DeleteDC(dc);
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageGlyphs, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             const LanguageRow* row = FindLanguageRow(info.param.number);
                             std::string name;
                             for (const char16_t* c = row ? row->name : u"UNKNOWN"; *c; ++c)
                                 name += static_cast<char>(*c);
                             return name;
                         });

} // namespace
