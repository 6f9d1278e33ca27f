// Every text on the screen has glyphs in the face its window draws it with. Three views of the same rule:
// - each language's texts in the face of the language table's row (the face most windows take);
// - the windows that name a face of their own (the keypad, the error dialog, the software keyboard's keys,
//   the ladder control and editor, the launcher): their texts in each language they show, in the face
//   their own code picks for it;
// - every dialog template of the shipped programs: its texts in the template's face, read from the built
//   program as the dialog manager reads it.
// Each text is looked up with GGI_MARK_NONEXISTING_GLYPHS: a font that lacks a letter still leaves ink (a
// box), so pixels cannot tell. Language files are read as their programs read them (the pendant's through
// CQvLanguage with the language selected, the control's and editor's through the shared parser in the
// language's code page).
#include "KelvadraCE/portable/EditorLanguages.h"
#include "Rqd32/model/ControlLanguages.h"
#include "VpxMain/input/KeyboardPictures.h"
#include "VpxMain/input/portable/KeypadRules.h"
#include "VpxMain/messagearea/portable/ErrorLayout.h"
#include "Vpx/LauncherDrawing.h"
#include "shared/LanguageTextFile.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "tests/support/ResourceModule.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/LanguageText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::string Utf8(const std::wstring& text) { return CString(text.c_str()).ToCodePage(CP_UTF8); }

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

// A file of the source tree's data/ folder (the files shipped beside the programs).
std::wstring DataPath(const std::wstring& path) { return Ansi(VPX_SOURCE_DIR_WIN) + L"\\data\\" + path; }

std::wstring DataFile(const std::wstring& name) { return DataPath(L"DiskOnChip\\" + name); }

// A text as a window shows it, with where it comes from for a failure's message.
struct ShownText {
    std::string source;
    CString text;
};

// The numbers of a file's entries, in file order. Only the numbers are taken here (digits read alike in
// every code page); the texts come from the pendant's own reading.
std::vector<int> EntryNumbers(const std::string& bytes) {
    std::u16string latin(bytes.size(), u'\0');
    for (size_t i = 0; i < bytes.size(); ++i) latin[i] = static_cast<unsigned char>(bytes[i]);
    std::vector<int> numbers;
    for (const LanguageEntry& entry : ParseLanguageText(latin)) numbers.push_back(entry.number);
    return numbers;
}

// The numbers of every operator text of a language: those of the English file (the full list) and of the
// language's own file.
std::vector<int> EveryTextNumber(const LanguageRow& row) {
    std::vector<int> numbers = EntryNumbers(ReadBytes(DataFile(L"VpxMain_EN.lng")));
    for (int number : EntryNumbers(ReadBytes(DataFile(Wide(row.file)))))
        if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) numbers.push_back(number);
    return numbers;
}

// The pendant's texts of numbers, as it shows them after switching to the language: each through
// GetLanguageText, so that a number the file lacks shows the built-in wording, as on the screen. Empty when
// the language's file was not read.
std::vector<ShownText> PendantTexts(const LanguageRow& row, const std::vector<int>& numbers) {
    const std::wstring path = DataFile(Wide(row.file));
    CQvLanguage language;
    language.SetLanguageId(row.number);
    CFileException error;
    const bool loaded = language.LoadFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error) == 1;
    if (loaded) language.ParseLanguageText();
    language.CloseFile();
    std::vector<ShownText> texts;
    if (loaded)
        for (int number : numbers)
            texts.push_back({"text " + std::to_string(number), language.GetLanguageText(number)});
    language.ClearTable();
    language.SetLanguageId(0);
    return texts;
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

// A private-use character (the keyboard's U+E000) is the user's own: its picture comes from the user's
// end-user-defined font on Windows, and no shipped font holds one.
bool IsPrivateUse(wchar_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// The characters of a text (blanks, line breaks and private-use characters aside) that neither the font
// selected into dc nor any of its linked fonts has. GetGlyphIndices looks in the selected font only, on
// Windows as under Wine; drawn text takes a letter the font lacks from its linked fonts.
std::wstring MissingGlyphs(HDC dc, const CString& text, BYTE charset) {
    std::wstring chars;
    for (const wchar_t* c = text.GetString(); *c; ++c)
        if (!iswspace(*c) && !IsPrivateUse(*c)) chars += *c;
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

// "U+9032 U+30AF": the characters named, also those that print as nothing.
std::string CodePoints(const std::wstring& chars) {
    std::string names;
    for (wchar_t c : chars) {
        char name[8];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        names += (names.empty() ? "" : " ") + std::string(name);
    }
    return names;
}

// The texts that lack glyphs in a font: how many, and the first few with what each lacks.
struct Shortfall {
    int count = 0;
    std::string examples;
};

Shortfall TextsWithoutGlyphs(HFONT font, BYTE charset, const std::vector<ShownText>& texts) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    Shortfall shortfall;
    for (const ShownText& shown : texts) {
        const std::wstring missing = MissingGlyphs(dc, shown.text, charset);
        if (missing.empty()) continue;
        if (++shortfall.count <= 5)
            shortfall.examples += "\n  " + shown.source + " \"" + shown.text.ToCodePage(CP_UTF8) +
                                  "\" lacks \"" + Utf8(missing) + "\" (" + CodePoints(missing) + ")";
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return shortfall;
}

// ---- Each language in its row's face ----

class LanguageGlyphs : public ::testing::TestWithParam<LanguageCase> {};

// Each face is looked up twice: at the language's own character set, and at DEFAULT_CHARSET as the
// pendant's panels create theirs (MakeLogFont), which finds no font by character set when the face has
// none behind it.
TEST_P(LanguageGlyphs, EveryTextOfTheFileHasGlyphsInTheLanguagesFace) {
    const LanguageRow* row = FindLanguageRow(GetParam().number);
    ASSERT_NE(row, nullptr);
    const std::vector<ShownText> texts = PendantTexts(*row, EveryTextNumber(*row));
    ASSERT_FALSE(texts.empty()) << Utf8(Wide(row->file)) << " was not read";
    // The English file holds every operator text; a handful would leave most of the screen untested.
    ASSERT_GE(texts.size(), 100u);

    for (const std::wstring& face : FacesOf(*row)) {
        for (BYTE charset : {GetParam().charset, static_cast<BYTE>(DEFAULT_CHARSET)}) {
            HFONT font = CreateFace(face, charset);
            const Shortfall shortfall = TextsWithoutGlyphs(font, charset, texts);
            EXPECT_EQ(shortfall.count, 0)
                << Utf8(Wide(row->name)) << ", face " << Utf8(face) << ", charset " << int(charset) << ": "
                << shortfall.count << " of " << texts.size() << " texts lack glyphs" << shortfall.examples;
            DeleteObject(font);
        }
    }
}

std::string LanguageName(const ::testing::TestParamInfo<LanguageCase>& info) {
    const LanguageRow* row = FindLanguageRow(info.param.number);
    std::string name;
    for (const char16_t* c = row ? row->name : u"UNKNOWN"; *c; ++c) name += static_cast<char>(*c);
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageGlyphs, ::testing::ValuesIn(kLanguages), LanguageName);

// ---- Windows that name a face of their own ----

// The texts of one of the ladder control's or editor's language files, decoded as they decode them: the
// shared parser, each line in the language's code page.
std::vector<ShownText> LanguageFileTexts(const std::wstring& path, int language) {
    const std::string bytes = ReadBytes(path);
    const UINT codePage = language_text::FileCodePage(language);
    std::vector<ShownText> texts;
    for (const language_text::Entry& entry :
         language_text::ParseFile(bytes, [codePage](std::string_view line) {
             return CString::FromCodePage(line.data(), static_cast<int>(line.size()), codePage).ToUtf16();
         }))
        texts.push_back({"text " + std::to_string(entry.id), CString::FromUtf16(entry.text)});
    return texts;
}

// The strings of a module's string table, in every language it holds.
std::vector<ShownText> ModuleStrings(const wchar_t* path);

std::vector<std::wstring> KeypadFaces(const LanguageRow& row) { return {Wide(KeypadFace(row.font))}; }

std::vector<ShownText> KeypadTexts(const LanguageRow& row) {
    std::vector<int> numbers;
    for (const KeypadKey& key : kKeypadKeys) numbers.push_back(key.textId);
    return PendantTexts(row, numbers);
}

std::vector<std::wstring> ErrorDialogFaces(const LanguageRow& row) {
    std::vector<std::wstring> faces;
    for (ErrorFont font : {ErrorFont::Title, ErrorFont::Detail, ErrorFont::Message, ErrorFont::Button}) {
        const std::wstring face = Wide(ErrorFontFace(font, row.font));
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.push_back(face);
    }
    return faces;
}

// The controller's messages come in the pendant's language, as any of its texts.
std::vector<ShownText> ErrorDialogTexts(const LanguageRow& row) {
    return PendantTexts(row, EveryTextNumber(row));
}

std::vector<std::wstring> KeyboardFaces(const LanguageRow&) { return {kKeyFace}; }

// The label of every key of every page in every group: the keys' face is the same in every language.
std::vector<ShownText> KeyboardTexts(const LanguageRow&) {
    std::vector<ShownText> texts;
    for (int group : {KeyboardGroupId::kJapanese, KeyboardGroupId::kEnglish, KeyboardGroupId::kWestern,
                      KeyboardGroupId::kCentral})
        for (int set = 0; set < kKeyRowSetCount; ++set)
            for (const KeyRow& row : KeyRows(static_cast<KeyRowSet>(set)))
                for (const KeyRecord& key : row)
                    if (IsKey(key)) texts.push_back({"key", CString(KeyLabel(group, key).c_str())});
    return texts;
}

std::vector<std::wstring> ControlFaces(const LanguageRow& row) {
    return {Wide(control_languages::FontFace(row.number))};
}

std::vector<ShownText> ControlTexts(const LanguageRow& row) {
    return LanguageFileTexts(DataPath(L"Rqd32\\Rqd32" + Wide(control_languages::FileSuffix(row.number))),
                             row.number);
}

std::vector<std::wstring> EditorFaces(const LanguageRow& row) {
    return {Wide(editor_languages::FontFace(row.number))};
}

std::vector<ShownText> EditorTexts(const LanguageRow& row) {
    const std::wstring folder = DataPath(L"KelvadraCE\\");
    const std::u16string path =
        editor_languages::LanguageFilePath(std::u16string(folder.begin(), folder.end()), row.number);
    return LanguageFileTexts(Wide(path), row.number);
}

std::vector<std::wstring> LauncherFaces(const LanguageRow&) { return {kLauncherFace}; }

std::vector<ShownText> LauncherTexts(const LanguageRow&) { return ModuleStrings(VPX_EXE); }

struct WindowCase {
    const char* window;
    std::vector<std::wstring> (*faces)(const LanguageRow& row); // the faces it draws a language's texts in
    std::vector<ShownText> (*texts)(const LanguageRow& row);    // the texts it shows in the language
    bool eachLanguage; // false: its texts are its own, in every language it shows, checked once
};

void PrintTo(const WindowCase& window, std::ostream* os) { *os << window.window; }

const WindowCase kWindows[] = {
    {"NumericKeypad", KeypadFaces, KeypadTexts, true},
    {"ErrorDialog", ErrorDialogFaces, ErrorDialogTexts, true},
    {"SoftwareKeyboard", KeyboardFaces, KeyboardTexts, false},
    {"LadderControl", ControlFaces, ControlTexts, true},
    {"LadderEditor", EditorFaces, EditorTexts, true},
    {"Launcher", LauncherFaces, LauncherTexts, false},
};

class WindowFaceGlyphs : public ::testing::TestWithParam<WindowCase> {};

// Each face as the window creates it: at DEFAULT_CHARSET.
TEST_P(WindowFaceGlyphs, EveryTextHasGlyphsInTheFaceTheWindowNames) {
    const WindowCase& window = GetParam();
    for (const LanguageCase& language : kLanguages) {
        if (!window.eachLanguage && language.number != kLanguageEnglish) continue;
        const LanguageRow* row = FindLanguageRow(language.number);
        ASSERT_NE(row, nullptr);
        const std::vector<ShownText> texts = window.texts(*row);
        const std::string shown = window.eachLanguage ? Utf8(Wide(row->name)) : "its own texts";
        ASSERT_FALSE(texts.empty()) << window.window << ": no texts read, " << shown;
        for (const std::wstring& face : window.faces(*row)) {
            HFONT font = CreateFace(face, DEFAULT_CHARSET);
            const Shortfall shortfall = TextsWithoutGlyphs(font, DEFAULT_CHARSET, texts);
            EXPECT_EQ(shortfall.count, 0)
                << window.window << ", " << shown << ", face " << Utf8(face) << ": " << shortfall.count
                << " of " << texts.size() << " texts lack glyphs" << shortfall.examples;
            DeleteObject(font);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, WindowFaceGlyphs, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return info.param.window; });

// ---- Dialog templates of the shipped programs ----

std::vector<ShownText> ModuleStrings(const wchar_t* path) {
    ResourceModule module(path);
    std::vector<ShownText> texts;
    // A block holds 16 strings, each its length in characters and the characters.
    for (const auto& block : module.OfType(RT_STRING)) {
        const WORD* at = reinterpret_cast<const WORD*>(block.data);
        const WORD* end = at + block.size / sizeof(WORD);
        for (int i = 0; i < 16 && at < end; ++i) {
            const size_t length = std::min<size_t>(*at++, end - at);
            if (length)
                texts.push_back(
                    {"string block " + block.name, CString(std::wstring(at, at + length).c_str())});
            at += length;
        }
    }
    return texts;
}

// Reads a dialog template (DLGTEMPLATE or DLGTEMPLATEEX) as the dialog manager does; a read past its end
// leaves ok false.
class TemplateReader {
public:
    TemplateReader(const BYTE* data, DWORD size) : m_begin(data), m_at(data), m_end(data + size) {}

    bool ok = true;

    WORD Word() {
        WORD word = 0;
        if (m_end - m_at < 2) {
            ok = false;
            return 0;
        }
        std::memcpy(&word, m_at, 2);
        m_at += 2;
        return word;
    }
    DWORD Dword() {
        const DWORD low = Word();
        return low | DWORD(Word()) << 16;
    }
    void Skip(size_t bytes) {
        if (static_cast<size_t>(m_end - m_at) < bytes) ok = false;
        m_at = ok ? m_at + bytes : m_end;
    }
    void AlignToDword() { Skip((4 - (m_at - m_begin) % 4) % 4); }
    std::wstring Text() {
        std::wstring text;
        for (WORD c = Word(); ok && c; c = Word()) text += static_cast<wchar_t>(c);
        return text;
    }
    // A name, or an ordinal (0xFFFF and a number: nothing to show), or none (0).
    std::wstring NameOrOrdinal() {
        const WORD first = Word();
        if (first == 0xFFFF) {
            Word();
            return {};
        }
        std::wstring text;
        for (WORD c = first; ok && c; c = Word()) text += static_cast<wchar_t>(c);
        return text;
    }

private:
    const BYTE* m_begin;
    const BYTE* m_at;
    const BYTE* m_end;
};

struct DialogFaceTexts {
    bool complete = false;
    bool setFont = false; // without DS_SETFONT the dialog draws in the system font
    std::wstring face;
    BYTE charset = DEFAULT_CHARSET;
    std::vector<std::wstring> texts; // the caption and the controls' titles
};

DialogFaceTexts ReadDialog(const BYTE* data, DWORD size) {
    TemplateReader reader(data, size);
    const bool extended = reader.Word() == 1 && reader.Word() == 0xFFFF;
    if (!extended) reader = TemplateReader(data, size);
    DialogFaceTexts dialog;
    DWORD style = 0;
    if (extended) {
        reader.Dword(); // help id
        reader.Dword(); // extended style
        style = reader.Dword();
    } else {
        style = reader.Dword();
        reader.Dword();
    }
    const WORD items = reader.Word();
    reader.Skip(4 * sizeof(WORD)); // x, y, width, height
    reader.NameOrOrdinal();        // menu
    reader.NameOrOrdinal();        // class
    dialog.texts.push_back(reader.Text());
    dialog.setFont = (style & DS_SETFONT) != 0;
    if (dialog.setFont) {
        reader.Word(); // points
        if (extended) {
            reader.Word();                                          // weight
            dialog.charset = static_cast<BYTE>(reader.Word() >> 8); // italic, then the character set
        }
        dialog.face = reader.Text();
    }
    for (WORD item = 0; item < items && reader.ok; ++item) {
        reader.AlignToDword();
        reader.Skip(extended ? 3 * sizeof(DWORD) : 2 * sizeof(DWORD)); // help id, styles
        reader.Skip(4 * sizeof(WORD));                                 // x, y, width, height
        reader.Skip(extended ? sizeof(DWORD) : sizeof(WORD));          // id
        reader.NameOrOrdinal();                                        // class
        dialog.texts.push_back(reader.NameOrOrdinal());
        reader.Skip(reader.Word()); // creation data
    }
    dialog.complete = reader.ok;
    return dialog;
}

struct ModuleCase {
    const char* name;
    const wchar_t* path;
};

void PrintTo(const ModuleCase& module, std::ostream* os) { *os << module.name; }

const ModuleCase kModules[] = {
    {"VpxMain", VPXMAIN_EXE},
    {"Vpx", VPX_EXE},
    {"KelvadraCE", KELVADRA_EXE},
    {"Rqd32", RQD32_DLL},
};

class DialogTemplateGlyphs : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(DialogTemplateGlyphs, EveryTemplateTextHasGlyphsInTheTemplatesFace) {
    const ResourceModule module(GetParam().path);
    ASSERT_NE(module.Handle(), nullptr) << Utf8(GetParam().path) << " was not loaded";
    const auto dialogs = module.OfType(RT_DIALOG);
    ASSERT_FALSE(dialogs.empty());
    for (const auto& resource : dialogs) {
        const DialogFaceTexts dialog = ReadDialog(resource.data, resource.size);
        EXPECT_TRUE(dialog.complete) << "dialog " << resource.name << " ends inside its template";
        std::vector<ShownText> texts;
        for (const std::wstring& text : dialog.texts)
            if (!text.empty()) texts.push_back({"dialog " + resource.name, CString(text.c_str())});
        HFONT font = dialog.setFont ? CreateFace(dialog.face, dialog.charset)
                                    : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        const Shortfall shortfall = TextsWithoutGlyphs(font, dialog.charset, texts);
        EXPECT_EQ(shortfall.count, 0)
            << "dialog " << resource.name << ", face " << Utf8(dialog.face) << ": " << shortfall.count
            << " of " << texts.size() << " texts lack glyphs" << shortfall.examples;
        if (dialog.setFont) DeleteObject(font);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, DialogTemplateGlyphs, ::testing::ValuesIn(kModules),
                         [](const ::testing::TestParamInfo<ModuleCase>& info) { return info.param.name; });

} // namespace
