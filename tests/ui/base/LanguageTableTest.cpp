// The language text table at the Win32 edge: the string-table fallback, loading a language file in
// its language's code page, the shipped English file, and the cell metrics of a device context.
#include "tests/VpxMain/WinTestFiles.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/CQvMatrix.h"

#include <gtest/gtest.h>

namespace {

CString Text(int number) { return CQvLanguage().GetLanguageText(number); }

struct LanguageTable : ::testing::Test {
    ScratchFolder folder;
    void TearDown() override {
        CQvLanguage language;
        language.ClearTable();
        language.SetLanguageId(0);
    }
    // Loads a file the way the layout window does: open for reading, parse, close.
    int Load(const std::wstring& path) {
        CQvLanguage language;
        CFileException error;
        int loaded = language.LoadFile(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error);
        if (loaded) language.ParseLanguageText();
        language.CloseFile();
        return loaded;
    }
};

TEST_F(LanguageTable, WithoutAFileEveryTextComesFromTheStringTable) {
    EXPECT_EQ(Text(9005), L"Confirmation of communication terminated");
    EXPECT_EQ(Text(9002), L"Press the left button with Ctrl button\nduring robot move operation.");
    EXPECT_EQ(Text(2042), L"Communication to controller is disconnect.\n\nPush \"OK\" to reconnect.");
    EXPECT_EQ(Text(3044).Left(34), CString(L"                       ≪ACK応答異常発生≫"));
    EXPECT_EQ(Text(3045), L"Pendant Window");
    EXPECT_EQ(Text(77777), L""); // in neither
    int value = 55;
    CString text;
    CQvLanguage().GetLanguageText(text, 9005, &value);
    EXPECT_EQ(value, 55) << "a string-table text has no value";
}

TEST_F(LanguageTable, LoadsCommentsHexadecimalNumbersLineBreaksAndValues) {
    // An English file: bytes in code page 1252, including one above 0x7F whose meaning is the code page's.
    CQvLanguage().SetLanguageId(1);
    const std::string file = "; texts for the test\r\n"
                             "\r\n"
                             "0x2A\tHEX ;\"Hex number\" ;0x10;\r\n"
                             "120\tx;\"A\\nB\";7;\r\n"
                             "9001\tCAPTION ;\"Moving caf\xE9\" ;3; trailing words\r\n"
                             "9001\tAGAIN ;\"second\" ;4;\r\n"
                             "broken line without its tab\r\n"
                             "121\tx;\"no closing quote;1;\r\n";
    WriteBytes(folder.Path() + L"VpxMain_XX.lng", file);
    ASSERT_EQ(Load(folder.Path() + L"VpxMain_XX.lng"), 1);

    int value = 0;
    CString text;
    CQvLanguage language;
    language.GetLanguageText(text, 42, &value);
    EXPECT_EQ(text, L"Hex number");
    EXPECT_EQ(value, 16);
    language.GetLanguageText(text, 120, &value);
    EXPECT_EQ(text, L"A\r\nB");
    EXPECT_EQ(value, 7);
    language.GetLanguageText(text, 9001, &value);
    EXPECT_EQ(text, L"Moving caf\u00E9") << "converted with the English code page, 1252";
    EXPECT_EQ(value, 3) << "the first of two entries is found";
    EXPECT_EQ(Text(121), L"") << "a text without its closing quote adds nothing";
    // A number the file lacks falls back to the string table.
    EXPECT_EQ(Text(9005), L"Confirmation of communication terminated");
}

TEST_F(LanguageTable, EachLanguagesFileIsReadInThatLanguagesCodePage) {
    // The same two bytes read as Japanese (932), Korean (949) and Russian (1251).
    WriteBytes(folder.Path() + L"a.lng", "9005\tX;\"\x82\xA0\";0;\n");
    const struct {
        int language;
        const wchar_t* text;
    } cases[] = {{0, L"\u3042"}, {8, L"\uAD87"}, {13, L"\u201A\u00A0"}};
    for (const auto& c : cases) {
        CQvLanguage().SetLanguageId(c.language);
        ASSERT_EQ(Load(folder.Path() + L"a.lng"), 1);
        EXPECT_EQ(Text(9005), c.text) << c.language;
    }
}

TEST_F(LanguageTable, AFileThatCannotBeOpenedEmptiesTheTable) {
    WriteBytes(folder.Path() + L"a.lng", "9005\tX;\"replaced\";0;\n");
    ASSERT_EQ(Load(folder.Path() + L"a.lng"), 1);
    ASSERT_EQ(Text(9005), L"replaced");
    EXPECT_EQ(Load(folder.Path() + L"missing.lng"), 0);
    EXPECT_EQ(Text(9005), L"Confirmation of communication terminated");
}

TEST_F(LanguageTable, TheShippedEnglishFileGivesEveryOneOfItsLines) {
    std::wstring path = Ansi(VPX_SOURCE_DIR_WIN) + L"\\data\\DiskOnChip\\VpxMain_EN.lng";
    std::string bytes = ReadBytes(path);
    ASSERT_NE(bytes, "<missing>");
    ASSERT_EQ(Load(path), 1);
    int entries = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        std::string line = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? bytes.size() : end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '\r') continue;
        ++entries;
        int number = atoi(line.c_str());
        EXPECT_FALSE(Text(number).IsEmpty()) << line;
    }
    EXPECT_GT(entries, 100);
    // The file's English wording matches the built-in wording where the built-in one is English.
    for (int number : {9001, 9003, 9004, 9005, 9006, 9009, 9010, 9013, 2043, 2201, 3034, 3043}) {
        CString fromFile = Text(number);
        CString builtIn;
        builtIn.LoadString(static_cast<unsigned>(number));
        builtIn.Replace(L"\n", L"\r\n");
        EXPECT_EQ(fromFile, builtIn) << number;
    }
}

TEST(CellMetrics, RulesOfTheCellForEachLanguage) {
    struct {
        int width, height, language, narrow;
        int cellWidth, spacing;
    } cases[] = {
        {8, 18, 13, 0, 6, 1}, // Russian, height 18: two narrower
        {8, 18, 1, 0, 8, 2},  {8, 20, 13, 0, 7, 2}, {8, 17, 13, 0, 8, 1}, {8, 16, 14, 0, 8, 1}, // Thai
        {8, 16, 0, 1, 7, 2},                                                                    // narrow
    };
    for (const auto& c : cases) {
        CClientDC dc(nullptr);
        CQvMatrix matrix(&dc, c.narrow);
        matrix.Measure(c.width, c.height, c.language);
        EXPECT_EQ(matrix.m_cellWidth, c.cellWidth);
        EXPECT_EQ(matrix.m_lineSpacing, c.spacing);
    }
    CClientDC dc(nullptr);
    CQvMatrix matrix(&dc, 0);
    matrix.Measure(8, 16, 1);
    EXPECT_EQ(matrix.XToColumn(5, 0), -1);
    EXPECT_EQ(matrix.XToColumn(5, 1), 0);
    EXPECT_EQ(matrix.XToColumn(16, 0), 1);
    EXPECT_EQ(matrix.ColumnToX(3), 24);
    EXPECT_EQ(matrix.GetLinePitch(), 20);
    EXPECT_EQ(matrix.RowToY(2), 42);
    EXPECT_EQ(matrix.YToRow(45, 0), 2);
    EXPECT_EQ(matrix.YToRow(-30, 1), 0);
    matrix.Measure(0, 0, 1);
    matrix.m_lineSpacing = 0;
    EXPECT_EQ(matrix.XToColumn(50, 0), 0);
    EXPECT_EQ(matrix.YToRow(50, 0), 0);
}

TEST(CellMetrics, TheCellIsTheExtentOfEInTheDeviceContextsFont) {
    CClientDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(screen));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(120, L"MS Gothic", dc));
    dc.SelectObject(&font);
    SIZE e{};
    GetTextExtentPoint32W(dc, L"E", 1, &e);
    CQvLanguage().SetLanguageId(1);
    CQvMatrix matrix(&dc, 0);
    EXPECT_EQ(matrix.m_cellWidth, e.cx);
    EXPECT_EQ(matrix.m_cellHeight, e.cy);
    CQvLanguage().SetLanguageId(0);
}

} // namespace
