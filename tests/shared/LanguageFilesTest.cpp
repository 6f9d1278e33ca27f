// The shipped language files of every language, read the way each program reads them: the main program's
// text table (CQvLanguage), the ladder editor's text store and the ladder control's file parser. Each text of
// the English file must be there, not empty, and decode in the language's code page.
#include "KelvadraCE/portable/CLanguageStore.h"
#include "KelvadraCE/portable/EditorLanguages.h"
#include "shared/LanguageTextFile.h"
#include "tests/VpxMain/WinTestFiles.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/LanguageText.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::wstring DataFolder(const wchar_t* program) {
    return Ansi(VPX_SOURCE_DIR_WIN) + L"\\data\\" + program + L"\\";
}

// "JP" ... "SK", from the main program's file name of the language's row.
std::wstring Code(int language) {
    const std::u16string file = FindLanguageRow(language)->file; // VpxMain_XX.lng
    return std::wstring(file.begin() + 8, file.begin() + 10);
}

std::u16string Utf16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::string Utf8(std::u16string_view text) {
    const CString wide = CString::FromUtf16(std::u16string(text));
    return wide.ToCodePage(CP_UTF8);
}

// Decoded as the programs decode (bad bytes become replacement characters, never an error).
std::u16string Decode(std::string_view bytes, uint32_t codePage) {
    const int n =
        ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string text(static_cast<size_t>(n), u'\0');
    ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                          reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

// Whether every byte of the file is a character of the code page.
bool DecodesStrictly(const std::string& bytes, uint32_t codePage) {
    return bytes.empty() || ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                                  static_cast<int>(bytes.size()), nullptr, 0) > 0;
}

// A text of a translated file beside its English text.
void ExpectTranslated(int id, std::u16string_view text, std::u16string_view english) {
    EXPECT_FALSE(text.empty()) << id << " is empty";
    EXPECT_EQ(text.find(u'\uFFFD'), std::u16string_view::npos) << id << ": " << Utf8(text);
    if (english.find(u'?') == std::u16string_view::npos) {
        EXPECT_EQ(text.find(u'?'), std::u16string_view::npos) << id << " lost a character: " << Utf8(text);
    }
}

// The entries of an editor or control file, each line decoded in the language's code page.
std::vector<language_text::Entry> ParseLadderFile(const std::string& bytes, int language) {
    const uint32_t codePage = language_text::FileCodePage(language);
    return language_text::ParseFile(bytes,
                                    [codePage](std::string_view line) { return Decode(line, codePage); });
}

// A ladder file is read line by line, each cut to kLineBytes: no entry may be longer.
void ExpectLinesFit(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', at), bytes.size());
        std::string_view line(bytes.data() + at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        EXPECT_LE(line.size(), language_text::kLineBytes) << line.substr(0, 40);
        at = end + 1;
    }
}

class LanguageFiles : public ::testing::TestWithParam<int> {
protected:
    int Language() const { return GetParam(); }
    uint32_t CodePage() const { return language_text::FileCodePage(Language()); }
    void TearDown() override {
        CQvLanguage language;
        language.ClearTable();
        language.SetLanguageId(0);
    }
};

TEST_P(LanguageFiles, MainProgram) {
    const std::wstring folder = DataFolder(L"DiskOnChip");
    const std::string englishBytes = ReadBytes(folder + L"VpxMain_EN.lng");
    const std::vector<LanguageEntry> english = ParseLanguageText(Decode(englishBytes, 1252));
    ASSERT_GT(english.size(), 100u);

    const std::wstring path = folder + L"VpxMain_" + Code(Language()) + L".lng";
    const std::string bytes = ReadBytes(path);
    ASSERT_NE(bytes, "<missing>") << Utf8(Utf16(path));
    EXPECT_TRUE(DecodesStrictly(bytes, CodePage())) << "not all in code page " << CodePage();

    // Loaded as the layout window loads it, with the language set first.
    CQvLanguage language;
    language.SetLanguageId(Language());
    CFileException error;
    ASSERT_EQ(language.LoadFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error), 1);
    language.ParseLanguageText();
    language.CloseFile();

    // What the file holds, decoded in the language's code page.
    std::map<int32_t, std::u16string> inFile;
    for (LanguageEntry& entry : ParseLanguageText(Decode(bytes, CodePage())))
        inFile.emplace(entry.number, ExpandLineBreaks(entry.text));

    for (const LanguageEntry& entry : english) {
        int value = -1;
        CString text;
        language.GetLanguageText(text, entry.number, &value);
        if (auto it = inFile.find(entry.number); it != inFile.end()) {
            EXPECT_EQ(text.ToUtf16(), it->second) << entry.number << " read in another code page";
            EXPECT_EQ(value, entry.value) << entry.number << ": value differs from the English file";
        } else {
            ADD_FAILURE() << entry.number << " is not in the file";
        }
        ExpectTranslated(entry.number, text.ToUtf16(), entry.text);
    }
}

TEST_P(LanguageFiles, LadderEditor) {
    const std::wstring folder = DataFolder(L"KelvadraCE");
    const std::string englishBytes = ReadBytes(folder + L"KelvadraCE_EN.LNG");
    const std::vector<language_text::Entry> english = ParseLadderFile(englishBytes, kLanguageEnglish);
    ASSERT_GT(english.size(), 100u);

    // The editor's own file name for the language, and its store of texts reading it.
    const std::u16string path = editor_languages::LanguageFilePath(Utf16(folder), Language());
    ASSERT_EQ(path, Utf16(folder + L"KelvadraCE_" + Code(Language()) + L".LNG"));
    const std::string bytes = ReadBytes(std::wstring(path.begin(), path.end()));
    ASSERT_NE(bytes, "<missing>") << Utf8(path);
    EXPECT_TRUE(DecodesStrictly(bytes, CodePage())) << "not all in code page " << CodePage();
    ExpectLinesFit(bytes);

    CLanguageStore store([&](int32_t language) {
        EXPECT_EQ(language, Language());
        return std::optional(ParseLadderFile(bytes, language));
    });
    store.SetLanguage(Language());
    for (const language_text::Entry& entry : english)
        ExpectTranslated(entry.id, store.GetText(entry.id), entry.text);
}

TEST_P(LanguageFiles, LadderControl) {
    const std::wstring folder = DataFolder(L"Rqd32");
    const std::vector<language_text::Entry> english =
        ParseLadderFile(ReadBytes(folder + L"Rqd32_EN.lng"), kLanguageEnglish);
    ASSERT_GT(english.size(), 50u);

    const std::wstring path = folder + L"Rqd32_" + Code(Language()) + L".lng";
    const std::string bytes = ReadBytes(path);
    ASSERT_NE(bytes, "<missing>") << Utf8(Utf16(path));
    EXPECT_TRUE(DecodesStrictly(bytes, CodePage())) << "not all in code page " << CodePage();
    ExpectLinesFit(bytes);

    std::map<uint16_t, std::u16string> texts;
    for (language_text::Entry& entry : ParseLadderFile(bytes, Language()))
        texts.emplace(entry.id, std::move(entry.text));
    for (const language_text::Entry& entry : english) {
        auto it = texts.find(entry.id);
        ASSERT_NE(it, texts.end()) << entry.id << " is not in the file";
        ExpectTranslated(entry.id, it->second, entry.text);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageFiles, ::testing::Range(0, 22),
                         [](const ::testing::TestParamInfo<int>& info) {
                             const std::wstring code = Code(info.param);
                             return std::to_string(info.param) + "_" + std::string(code.begin(), code.end());
                         });

} // namespace
