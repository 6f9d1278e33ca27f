// The program menu file, the program records and the program table.
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/pane/portable/PpMenuFile.h"
#include "tests/VpxMain/base/FakeCoreServices.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

const std::u16string kMenuPath = u"C:\\Pendant\\DiskOnChip\\PP_APP\\PP_MENU.ini";

// Three programs announced, two written; CR LF line ends and tabs as a text editor leaves them.
const std::string kSampleMenu = "[APPLICATION_INFO]\r\n"
                                "APP_NUM = 3\r\n"
                                "\r\n"
                                "[APPLICATION_INFO1]\r\n"
                                "TOPMENU_ID = 0x10\r\n"
                                "APP_TYPE = APP_TYPE_OVERLAPPED_EXE\r\n"
                                "APP_PATH = PP_APP\\Viewer\\viewer.exe\r\n"
                                "APP_PATH = PP_APP\\Other\\other.exe\r\n"
                                "SUBMENU_ICONPATH = PP_APP\\Viewer\\viewer.bmp\r\n"
                                "SUBMENU_NAME_ENGLISH = \"Job Viewer\"\r\n"
                                "SUBMENU_NAME_JAPANESE =\tJob Viewer J\r\n"
                                "APP_NAME = \"My  Viewer\"\r\n"
                                "AUTO_RUN = FALSE\r\n"
                                "AUTO_RUN = TRUE\r\n"
                                "\r\n"
                                "[APPLICATION_INFO2]\r\n"
                                "TOPMENU_ID = 21\r\n"
                                "APP_TYPE = APP_TYPE_EMBEDDED\r\n"
                                "APP_PATH = PP_APP\\Cell\\cell.exe\r\n"
                                "SUBMENU_NAME_GERMAN = Zelle\r\n"
                                "SUBMENU_NAME_ENGLISH = Cell\r\n"
                                "APP_NAME = Cell Monitor\r\n"
                                "ONE-TOUCH_RUN = TRUE\r\n";

class MenuTest : public ::testing::Test {
protected:
    void Load(const std::string& menu) {
        core.files[kMenuPath] = menu;
        data.ReleaseDataStore();
        data.InitAreaDataStore();
    }
    void TearDown() override { data.ReleaseDataStore(); }

    CPpAppInfo ReadSection(const std::string& text, int n) {
        PpMenuStream file{text};
        CPpAppInfo record;
        EXPECT_EQ(ReadAppInfo(file, n, &record), 0);
        return record;
    }

    FakeCoreServices core;
    CMultiDataMng data;
};

TEST_F(MenuTest, SampleMenuGivesNumberedRecords) {
    Load(kSampleMenu);
    ASSERT_EQ(data.GetProgramCount(), 3);

    const CPpAppInfo* viewer = data.GetProgram(0);
    EXPECT_EQ(viewer->m_menuItemId, 128);
    EXPECT_EQ(viewer->m_topMenuId, 16);
    EXPECT_EQ(viewer->m_type, 1);
    EXPECT_STREQ(viewer->m_path, "C:\\Pendant\\DiskOnChip\\PP_APP\\Viewer\\viewer.exe"); // the first APP_PATH
    EXPECT_STREQ(viewer->m_iconPath, "C:\\Pendant\\DiskOnChip\\PP_APP\\Viewer\\viewer.bmp");
    EXPECT_STREQ(viewer->m_titles[1], "Job Viewer"); // quoted: blanks kept
    EXPECT_STREQ(viewer->m_titles[0], "JobViewerJ"); // unquoted: blanks and tabs removed
    EXPECT_STREQ(viewer->m_name, "My  Viewer");
    EXPECT_EQ(viewer->m_autoRun, 1); // FALSE, then TRUE
    EXPECT_EQ(viewer->m_oneTouch, 0);
    EXPECT_TRUE(viewer->m_widePath.empty()); // made by UpdateWideTexts before use

    const CPpAppInfo* cell = data.GetProgram(1);
    EXPECT_EQ(cell->m_menuItemId, 129);
    EXPECT_EQ(cell->m_topMenuId, 21);
    EXPECT_EQ(cell->m_type, 2);
    EXPECT_STREQ(cell->m_name, "CellMonitor");
    EXPECT_EQ(cell->m_oneTouch, 1);

    const CPpAppInfo* missing = data.GetProgram(2); // announced, not written
    EXPECT_EQ(missing->m_menuItemId, 130);
    EXPECT_EQ(missing->m_type, -1);
    EXPECT_EQ(missing->m_topMenuId, -1);
    EXPECT_EQ(data.GetProgram(3), nullptr);
    EXPECT_EQ(data.GetProgram(-1), nullptr);

    EXPECT_EQ(data.FindAutoRunProgram(1), viewer);
    EXPECT_EQ(data.FindAutoRunProgram(2), cell);
    EXPECT_EQ(data.FindAutoRunProgram(3), nullptr);
}

TEST_F(MenuTest, TitlesFollowTheLanguageWithJapaneseAsFallback) {
    Load(kSampleMenu);
    CPpAppInfo* viewer = data.GetProgram(0); // English and Japanese titles
    CPpAppInfo* cell = data.GetProgram(1);   // German and English titles, no Japanese one
    cell->UpdateWideTexts(2);
    EXPECT_EQ(cell->m_widePath, u"C:\\Pendant\\DiskOnChip\\PP_APP\\Cell\\cell.exe");
    const struct {
        CPpAppInfo* program;
        int language;
        std::u16string title;
    } cases[] = {
        {cell, 2, u"Zelle"},        // the language's own title
        {cell, 1, u"Cell"},         // English
        {cell, 4, u""},             // French: none, and no Japanese title either
        {cell, 99, u""},            // no such language: the fallback
        {viewer, 1, u"Job Viewer"}, // English has its own
        {viewer, 4, u"JobViewerJ"}, // French: the Japanese title
        {viewer, 0, u"JobViewerJ"},
    };
    for (const auto& c : cases) {
        c.program->UpdateWideTexts(c.language);
        EXPECT_EQ(c.program->m_wideTitle, c.title) << c.program->m_name << " in language " << c.language;
    }

    // A program with only a Japanese title shows it in English.
    Load("[APPLICATION_INFO]\r\nAPP_NUM = 1\r\n[APPLICATION_INFO1]\r\nAPP_TYPE = APP_TYPE_EMBEDDED\r\n"
         "APP_PATH = PP_APP\\Only\\only.exe\r\nSUBMENU_NAME_JAPANESE = Nihon\r\n");
    ASSERT_EQ(data.GetProgramCount(), 1);
    data.GetProgram(0)->UpdateWideTexts(1);
    EXPECT_EQ(data.GetProgram(0)->m_wideTitle, u"Nihon");

    // The reader puts the first title it meets into the wide title at once.
    CPpAppInfo read = ReadSection(kSampleMenu, 2);
    EXPECT_EQ(read.m_wideTitle, u"Zelle");
    EXPECT_STREQ(read.m_titles[0], "");
}

TEST_F(MenuTest, MenuReaderRules) {
    // TOPMENU_ID: decimal and hexadecimal, first occurrence.
    CPpAppInfo a = ReadSection("[APPLICATION_INFO1]\nTOPMENU_ID=0X1f\nTOPMENU_ID=5\nAPP_TYPE=\n", 1);
    EXPECT_EQ(a.m_topMenuId, 31);
    EXPECT_EQ(a.m_type, 2); // any value but the overlapped one
    // A section name must match whole: [APPLICATION_INFO10] is not section 1.
    CPpAppInfo b = ReadSection("[APPLICATION_INFO10]\nTOPMENU_ID=7\n[APPLICATION_INFO1]\nTOPMENU_ID=8\n", 1);
    EXPECT_EQ(b.m_topMenuId, 8);
    // The section ends at the next header line.
    CPpAppInfo c = ReadSection("[APPLICATION_INFO1]\nAPP_NAME=one\n[OTHER]\nTOPMENU_ID=9\n", 1);
    EXPECT_EQ(c.m_topMenuId, -1);
    EXPECT_STREQ(c.m_name, "one");
    // ONE-TOUCH_RUN and AUTO_RUN compare "TRUE" with regard to case.
    CPpAppInfo d = ReadSection("[APPLICATION_INFO1]\nAUTO_RUN=true\nONE-TOUCH_RUN=TRUE\n", 1);
    EXPECT_EQ(d.m_autoRun, 0);
    EXPECT_EQ(d.m_oneTouch, 1);
    // Fields are cut at their size: titles 31 bytes, the name 63.
    CPpAppInfo e = ReadSection("[APPLICATION_INFO1]\nSUBMENU_NAME_SLOVAK=" + std::string(40, 't') +
                                   "\nSUBMENU_NAME_SLOVENIAN=sl\nAPP_NAME=" + std::string(70, 'n') + "\n",
                               1);
    EXPECT_EQ(std::string(e.m_titles[21]), std::string(31, 't'));
    EXPECT_STREQ(e.m_titles[19], "sl");
    EXPECT_EQ(std::string(e.m_name), std::string(63, 'n'));
    // No record: -1.
    PpMenuStream file{"[APPLICATION_INFO1]\n"};
    EXPECT_EQ(ReadAppInfo(file, 1, nullptr), -1);
}

TEST_F(MenuTest, LongLinesAreReadWhole) {
    // Read in short chunks, the tail of this line would have become a line of its own and the path cut.
    const std::string folder(90, 'd');
    CPpAppInfo record = ReadSection("[APPLICATION_INFO1]\nAPP_PATH=" + folder + "\\prog.exe\n", 1);
    EXPECT_EQ(std::string(record.m_path), "C:\\Pendant\\DiskOnChip\\" + folder + "\\prog.exe");
}

TEST_F(MenuTest, ProgramPathsStayBelowTheProgramFolder) {
    struct {
        std::string_view value;
        const char* expected; // null: refused
    } cases[] = {
        {"PP_APP\\x.exe", "C:\\Pendant\\DiskOnChip\\PP_APP\\x.exe"},
        {"x.exe", "C:\\Pendant\\DiskOnChip\\x.exe"},
        {"a..b\\x.exe", "C:\\Pendant\\DiskOnChip\\a..b\\x.exe"},
        {"DEBUG", "DEBUG"},
        {"PP_APP\\_DEBUG\\_DEBUG.exe", "PP_APP\\_DEBUG\\_DEBUG.exe"},
        {"..\\x.exe", nullptr},
        {"PP_APP\\..\\..\\x.exe", nullptr},
        {"a/../x.exe", nullptr},
        {"PP_APP\\..", nullptr},
        {"...\\x.exe", nullptr},
        {"C:\\Windows\\x.exe", nullptr},
        {"c:x.exe", nullptr},
        {"x.exe:stream", nullptr},
        {"\\\\server\\share\\x.exe", nullptr},
        {"//server/share/x.exe", nullptr},
        {"\\x.exe", nullptr},
        {"/x.exe", nullptr},
        {"", nullptr},
        {std::string_view("a\\..\0b.exe", 10), nullptr},
        {"a\x01\\x.exe", nullptr},
    };
    for (const auto& c : cases) {
        std::string out = "untouched";
        int result = ResolveMenuProgramPath(c.value, out);
        if (c.expected) {
            EXPECT_EQ(result, 0) << c.value;
            EXPECT_EQ(out, c.expected) << c.value;
        } else {
            EXPECT_EQ(result, -1) << c.value;
            EXPECT_EQ(out, "untouched") << c.value;
        }
    }
    // A path that would not fit its field is refused rather than cut into another program's name.
    std::string out;
    EXPECT_EQ(ResolveMenuProgramPath(std::string(237, 'p'), out), 0);
    EXPECT_EQ(out.size(), 259u);
    EXPECT_EQ(ResolveMenuProgramPath(std::string(238, 'p'), out), -1);
    // Without a program folder nothing can be resolved.
    core.programFolder.clear();
    EXPECT_EQ(ResolveMenuProgramPath("x.exe", out), -1);
}

TEST_F(MenuTest, ARefusedFirstPathIsNotReplacedByALaterOne) {
    CPpAppInfo record = ReadSection("[APPLICATION_INFO1]\nAPP_PATH=..\\..\\evil.exe\nAPP_PATH=good.exe\n", 1);
    EXPECT_STREQ(record.m_path, "");
    // An empty value decides nothing.
    CPpAppInfo second = ReadSection("[APPLICATION_INFO1]\nAPP_PATH=\nAPP_PATH=good.exe\n", 1);
    EXPECT_STREQ(second.m_path, "C:\\Pendant\\DiskOnChip\\good.exe");
}

TEST_F(MenuTest, AppNumIsReadFromTheInfoSectionOnly) {
    struct {
        const char* name;
        std::string text;
        int count;
    } cases[] = {
        {"decimal", "[APPLICATION_INFO]\nAPP_NUM=2\n", 2},
        {"hexadecimal", "[APPLICATION_INFO]\nAPP_NUM=0x3\n", 3},
        {"quoted", "[APPLICATION_INFO]\nAPP_NUM=\"4\"\n", 4},
        {"missing", "[APPLICATION_INFO]\nOTHER=1\n", 0},
        {"empty", "[APPLICATION_INFO]\nAPP_NUM=\n", 0},
        {"after the next header", "[APPLICATION_INFO]\n[X]\nAPP_NUM=5\n", 0},
        {"program section first", "[APPLICATION_INFO1]\nAPP_PATH=a.exe\n[APPLICATION_INFO]\nAPP_NUM=1\n", 0},
    };
    for (const auto& c : cases) {
        PpMenuStream file{c.text};
        EXPECT_EQ(ReadAppNum(file), c.count) << c.name;
    }
    Load("[APPLICATION_INFO1]\nAPP_PATH=a.exe\n[APPLICATION_INFO]\nAPP_NUM=1\n");
    EXPECT_EQ(data.GetProgramCount(), 0);
}

TEST_F(MenuTest, TableSizeIsBoundedByTheProgramNumbers) {
    Load("[APPLICATION_INFO]\nAPP_NUM=100000\n");
    EXPECT_EQ(data.GetProgramCount(), 256);
    EXPECT_EQ(data.GetProgram(255)->m_menuItemId, 383);
    Load("[APPLICATION_INFO]\nAPP_NUM=-4\n");
    EXPECT_EQ(data.GetProgramCount(), 0);
}

TEST_F(MenuTest, NumbersParse) {
    struct {
        const char* text;
        int value;
    } cases[] = {{"16", 16},
                 {"0x10", 16},
                 {"0X1f", 31},
                 {"-3", -3},
                 {"", 0},
                 {"abc", 0},
                 {"0", 0},
                 {"12abc", 12},
                 {"99999999999", INT_MAX},
                 {"0xFFFFFFFFF", INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(ParseMenuNumber(c.text), c.value) << c.text;
}

TEST_F(MenuTest, MissingFileGivesEmptyTableAndBuiltInsStillWork) {
    core.files.clear();
    data.InitAreaDataStore();
    EXPECT_EQ(data.GetProgramCount(), 0);
    EXPECT_EQ(data.SelectProgramByNumber(1), -1);
    EXPECT_EQ(data.FindAutoRunProgram(1), nullptr);
    CPpAppInfo* current = data.BuiltInProgramInfo(129);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->m_widePath, u"KelvadraCE.exe");
    EXPECT_EQ(current->m_type, 2);
    EXPECT_EQ(current->m_menuItemId, -1);
    EXPECT_EQ(current->m_topMenuId, -1);
}

// Only the zero-point tool's rows set the arguments; every other row keeps those of the record.
TEST_F(MenuTest, BuiltInProgramsSetArgumentsOnlyForTheZeroPointTool) {
    Load(kSampleMenu);
    CPpAppInfo* current = data.BuiltInProgramInfo(65);
    EXPECT_EQ(current->m_widePath, u"Ortvane.exe");
    EXPECT_EQ(current->m_wideArgs, u"/OFFSET");
    EXPECT_STREQ(current->m_args, "/OFFSET");
    data.BuiltInProgramInfo(129);
    EXPECT_EQ(current->m_widePath, u"KelvadraCE.exe");
    EXPECT_EQ(current->m_wideArgs, u"/OFFSET");
    EXPECT_STREQ(current->m_args, "/OFFSET");
    data.BuiltInProgramInfo(66);
    EXPECT_EQ(current->m_wideArgs, u"/ABSO");
    data.BuiltInProgramInfo(67);
    EXPECT_EQ(current->m_type, 1);
    EXPECT_EQ(current->m_wideArgs, u"/ABSO");
    EXPECT_STREQ(current->m_args, "/ABSO");

    // Numbers without a row leave the record alone.
    for (int number : {0, 1, 64, 72, 130, 135}) {
        data.BuiltInProgramInfo(number);
        EXPECT_EQ(current->m_widePath, u"Pelmoth.exe") << number;
    }
    // The tool programs sit in a folder of their own below the program folder.
    data.BuiltInProgramInfo(146);
    EXPECT_EQ(current->m_type, 1);
    EXPECT_EQ(current->m_widePath.find(u'\\') != std::u16string::npos, true);
}

TEST_F(MenuTest, SelectingPrograms) {
    Load(kSampleMenu);
    CPpAppInfo* current = data.BuiltInProgramInfo(0);
    EXPECT_EQ(data.SelectProgramByNumber(0), 0);
    EXPECT_EQ(current->m_menuItemId, 0);

    EXPECT_EQ(data.SelectProgramByNumber(2), 0); // key 2 names number 129
    EXPECT_EQ(current->m_menuItemId, 129);
    EXPECT_STREQ(current->m_name, "CellMonitor");
    current->m_name[0] = 'X'; // the current program is not copied again
    EXPECT_EQ(data.SelectProgramByNumber(2), 0);
    EXPECT_EQ(current->m_name[0], 'X');
    EXPECT_EQ(data.SelectProgramByNumber(9), -1);

    EXPECT_EQ(data.SelectProgram(128), 0);
    EXPECT_EQ(current->m_topMenuId, 16);
    EXPECT_EQ(data.SelectProgram(999), 0);
    EXPECT_EQ(current->m_topMenuId, 16);
    data.GetProgram(1)->m_type = 4;
    EXPECT_EQ(data.SelectProgram(129), 1027);
    EXPECT_EQ(current->m_menuItemId, 128);
}

TEST(CPpAppInfo, ResetCopyAndWideTexts) {
    FakeCoreServices core;
    CPpAppInfo a;
    EXPECT_EQ(a.m_type, 0);
    std::strcpy(a.m_path, "p.exe");
    std::strcpy(a.m_titles[1], "Title");
    a.m_type = 2;
    a.m_fallbackLanguage = 1;
    a.m_wideArgs = u"kept";
    a.UpdateWideTexts(0);
    EXPECT_EQ(a.m_widePath, u"p.exe");
    EXPECT_EQ(a.m_wideArgs, u"kept"); // an empty field leaves the old string
    EXPECT_EQ(a.m_wideTitle, u"Title");

    CPpAppInfo b;
    b.CopyFrom(&a);
    EXPECT_STREQ(b.m_path, "p.exe");
    EXPECT_EQ(b.m_wideTitle, u"Title");
    b.CopyFrom(nullptr);
    EXPECT_STREQ(b.m_path, "p.exe");
    b.Reset();
    EXPECT_STREQ(b.m_path, "");
    EXPECT_TRUE(b.m_wideTitle.empty());

    // A type other than 1 or 2 leaves the title alone.
    a.m_type = -1;
    a.m_wideTitle = u"old";
    a.UpdateWideTexts(1);
    EXPECT_EQ(a.m_wideTitle, u"old");
}

} // namespace
