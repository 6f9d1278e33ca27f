// The launcher's rules without windows: what each error code leads to, the readers of the version and
// agreement files, the broadcast address, the controller list's texts, which controller may be
// connected to, and the order of a sorted list.
#include "Vpx/portable/AgreementText.h"
#include "Vpx/portable/ControllerRecord.h"
#include "Vpx/portable/LauncherAddress.h"
#include "Vpx/portable/LauncherError.h"
#include "Vpx/portable/ListSort.h"
#include "Vpx/portable/MessageTypes.h"
#include "Vpx/portable/VersionFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct ReportCase {
    LauncherError code;
    ErrorReport::Action action;
    int type;
};

TEST(LauncherError, EachCodeLeadsToItsMessageOrNone) {
    const ReportCase cases[] = {
        {0x40001, ErrorReport::Message, 4},
        {0x40002, ErrorReport::Message, 4},
        {0x100001, ErrorReport::Message, 5},
        {0x100002, ErrorReport::Message, 7}, // its own message: the main program already runs
        {0x110004, ErrorReport::Message, 6},
        {0x200002, ErrorReport::Message, 13},
        {0x210003, ErrorReport::Message, 13},
        {0x220001, ErrorReport::Message, 13},
        {0x230003, ErrorReport::Message, 13},
        {0x240001, ErrorReport::Message, 13},
        {0x300003, ErrorReport::Message, 16},
        {0x310001, ErrorReport::Message, 17},
        {0x320001, ErrorReport::Message, 18},
        {0x330001, ErrorReport::Message, 19},
        {0x400002, ErrorReport::Message, 20},
        {0x410001, ErrorReport::Message, 21},
        {0x420001, ErrorReport::Message, 22},
        {0x430001, ErrorReport::Message, 23},
        {0x450001, ErrorReport::Message, 25},
        {0x460001, ErrorReport::Message, 26},
        {0x470001, ErrorReport::Message, 27},
        {0x500006, ErrorReport::Message, 28},
        {0x510001, ErrorReport::Message, 29},
        {0x530001, ErrorReport::Message, 28},
        {0x550001, ErrorReport::Message, 31},
        {0x570001, ErrorReport::Reconnect, 0},
        {0x520003, ErrorReport::Nothing, 0},
        {0x540001, ErrorReport::Nothing, 0},
        {0x560001, ErrorReport::Nothing, 0},
        {0x910001, ErrorReport::Nothing, 0},
        {0x900001, ErrorReport::Nothing, 0},
        {0x440001, ErrorReport::Nothing, 0},
        {0x0000FFFF, ErrorReport::Nothing, 0},
        {-1, ErrorReport::Nothing, 0},
        {static_cast<int32_t>(0x80000002), ErrorReport::Nothing, 0},
        {static_cast<int32_t>(0x80000003), ErrorReport::Nothing, 0},
    };
    for (const ReportCase& c : cases) {
        ErrorReport report = ReportOf(c.code);
        EXPECT_EQ(report.action, c.action) << std::hex << c.code;
        EXPECT_EQ(report.messageType, c.type) << std::hex << c.code;
        if (report.action == ErrorReport::Message)
            EXPECT_NE(FindMessageType(report.messageType), nullptr) << "no description of type " << c.type;
    }
}

TEST(LauncherError, ClassIsBitsSixteenToTwentySevenAndMinusOneIsItsOwn) {
    EXPECT_EQ(GetErrorClass(0x230003), 0x230000);
    EXPECT_EQ(GetErrorClass(static_cast<int32_t>(0x80000002)), 0);
    EXPECT_EQ(GetErrorClass(static_cast<int32_t>(0xF0570001)), 0x570000);
    EXPECT_EQ(GetErrorClass(-1), 0x10000);
}

// The file's bytes as an exact-size heap copy, so that the sanitizer sees any read past its end.
std::string Exact(const std::string& text) {
    std::unique_ptr<char[]> copy(new char[text.size()]);
    std::copy(text.begin(), text.end(), copy.get());
    return std::string(copy.get(), text.size());
}

std::string Field(const VersionField& field) {
    return std::string(field.data(), std::find(field.begin(), field.end(), '\0'));
}

struct VersionCase {
    const char* name;
    std::string file;
    const char* launcher;
    const char* main;
};

TEST(VersionFile, NeedsLauncherMainAndAnotherLine) {
    const std::string longLine(300, 'v');
    const VersionCase cases[] = {
        {"all three", "header\n./XQB/Vpx.exe 1.02.03\n./XQB/VpxMain.exe 4.05.06\n", "1.02.03", "4.05.06"},
        {"other line last, CR LF", "./XQB/VpxMain.exe 2.0\r\n./XQB/Vpx.exe 1.0\r\ncomment\r\n", "1.0", "2.0"},
        {"only the two version lines", "./XQB/Vpx.exe 1.0\n./XQB/VpxMain.exe 2.0\n", "", ""},
        {"no main line", "x\n./XQB/Vpx.exe 1.0\ny\n", "", ""},
        {"tabs and path before the name", "#\nC:\t./XQB/Vpx.exe\t\t7.7\n  ./XQB/VpxMain.exe   8.8 extra\n",
         "7.7", "8.8"},
        {"word longer than eight bytes", "-\n./XQB/Vpx.exe 123456789AB\n./XQB/VpxMain.exe 12345678\n",
         "12345678", "12345678"},
        {"name without a word", "-\n./XQB/Vpx.exe\n./XQB/VpxMain.exe 1\n", "", "1"},
        {"a long line is several lines", longLine + "\n./XQB/Vpx.exe 1\n./XQB/VpxMain.exe 2\n", "1", "2"},
        {"empty file", "", "", ""},
    };
    for (const VersionCase& c : cases) {
        Versions v = ReadVersions(Exact(c.file));
        EXPECT_EQ(Field(v.launcher), c.launcher) << c.name;
        EXPECT_EQ(Field(v.main), c.main) << c.name;
    }
}

struct AgreementCase {
    const char* name;
    std::string file;
    std::string title;
    std::string contents;
};

TEST(AgreementText, MarkersSplitTitleAndContents) {
    const std::string longLine(300, 'L');
    const AgreementCase cases[] = {
        {"title and contents", "dropped\n[TITLE] rest ignored\nSafety\n[CONTENTS]x\nline 1\nline 2\n",
         "Safety\n", "line 1\r\nline 2\r\n"},
        {"CR LF lines", "[TITLE]\r\nT\r\n[CONTENTS]\r\nA\r\nB", "T\n", "A\r\nB"},
        {"no contents marker", "before\n[TITLE]\nall\nof it\n", "", "all\r\nof it\r\n"},
        {"no marker at all", "just\ntext\n", "", "just\r\ntext\r\n"},
        {"a second title discards the contents", "[TITLE]\nT\n[CONTENTS]\nold\n[TITLE]\nnew\n", "T\n",
         "new\r\n"},
        {"a 300-byte line joins again", "[TITLE]\nT\n[CONTENTS]\n" + longLine + "\nend\n", "T\n",
         longLine + "\r\nend\r\n"},
        {"empty file", "", "", ""},
    };
    for (const AgreementCase& c : cases) {
        AgreementText text = ReadAgreementText(Exact(c.file));
        EXPECT_EQ(text.title, c.title) << c.name;
        EXPECT_EQ(text.contents, c.contents) << c.name;
    }
}

TEST(AgreementText, OnlyJapaneseLanguagesChooseTheJapaneseFile) {
    const std::pair<uint16_t, bool> cases[] = {
        {0x0411, true},  {0x0011, true},  {0x0409, false}, {0x0809, false},
        {0x0415, false}, {0x0413, false}, {0x0419, false}, {0x0000, false},
    };
    for (auto [id, japanese] : cases) EXPECT_EQ(IsJapaneseLanguage(id), japanese) << std::hex << id;
}

TEST(LauncherAddress, DirectedBroadcastOfAddressAndMask) {
    const char* cases[][3] = {
        {"192.0.2.20", "255.255.255.0", "192.0.2.255"},
        {"198.51.100.7", "255.255.0.0", "198.51.255.255"},
        {"203.0.113.130", "255.255.255.128", "203.0.113.255"},
        {"203.0.113.4", "255.255.255.255", "203.0.113.4"},
        {"203.0.113.4", "0.0.0.0", "255.255.255.255"},
        {"203.0.113", "255.255.255.0", ""},
        {"203.0.113.256", "255.255.255.0", ""},
        {"203.0.113.4", "255.255.255.0 ", ""},
        {"", "", ""},
    };
    for (auto& c : cases) EXPECT_EQ(DirectedBroadcast(c[0], c[1]), c[2]) << c[0] << " / " << c[1];
}

TEST(ControllerRecord, ListTextsOfEachStatus) {
    const std::pair<uint8_t, const char*> controller[] = {
        {0, "normal"}, {1, "maintenance"}, {2, "upgrade mode"}, {0x80, "Alarm"}, {0x81, "Alarm(maintenance)"},
        {0x20, ""},    {0x82, ""},         {0xA0, ""},
    };
    for (auto [status, text] : controller) EXPECT_EQ(FormatControllerStatus(status), text) << int(status);
    const std::pair<uint8_t, const char*> connect[] = {
        {0, "connectable"},
        {1, "PP connected"},
        {2, "XQB connected"},
        {3, "RXQB connected"},
        {4, ""},
        {5, "Strart up"},
        {6, "Upgrade"},
        {7, "Connecting RXQB prohibited"},
        {8, "Under PP auto disconnection"},
        {9, "Mode unmatch"},
        {10, ""},
        {128, "connection disabled"},
        {255, ""},
    };
    for (auto [status, text] : connect) EXPECT_EQ(FormatConnectStatus(status), text) << int(status);
}

ControllerRecord Record(const std::string& name, uint8_t connectStatus) {
    ControllerRecord record;
    record.bytes[0] = connectStatus;
    std::copy_n(name.begin(), std::min(name.size(), kModelNameSize), record.bytes.begin() + 10);
    return record;
}

TEST(ControllerRecord, WhichControllersMayBeConnected) {
    struct Case {
        const char* name;
        uint8_t status;
        bool connectable;
        char code;
        uint8_t type;
    };
    const Case cases[] = {
        {"KTR5000", 0, true, 'S', 1},
        {"KTR5000", 1, true, 'S', 1},
        {"KTR5000", 2, false, 0, 0},
        {"KTR5000micro", 0, true, 'R', 2},
        {"KTR5000micro", 1, false, 0, 0},
        {"KTR5100micro", 0, true, 'R', 3},
        {"KTR5100micro", 1, false, 0, 0},
        {"KTR6000", 0, false, 0, 0},
        {"", 0, false, 0, 0},
        {"ktr5000", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        auto model = ConnectableModel(Record(c.name, c.status));
        ASSERT_EQ(model.has_value(), c.connectable) << c.name << " " << int(c.status);
        if (!model) continue;
        EXPECT_EQ(model->modelCode, c.code) << c.name;
        EXPECT_EQ(model->type, c.type) << c.name;
    }
}

TEST(ControllerRecord, ModelNameStopsAtItsFieldAndShortRecordsReadZero) {
    ControllerRecord full = Record(std::string(24, 'K') + "overflow", 0);
    EXPECT_EQ(full.ModelName(), std::string(24, 'K')) << "a name without terminator ends with its field";

    std::unique_ptr<uint8_t[]> bytes(new uint8_t[12]{0, 1, 2, 3, 4, 5, 192, 0, 2, 7, 'K', 'T'});
    ControllerRecord shortRecord = ControllerRecord::FromBytes(bytes.get(), 12);
    EXPECT_EQ(shortRecord.ModelName(), "KT");
    EXPECT_EQ(shortRecord.RetrySwitch(), 2);
    EXPECT_EQ(FormatDottedAddress(shortRecord.Address()), "192.0.2.7");
}

TEST(ListSort, ClickedColumnSortsGreatestFirstThenBack) {
    const std::vector<std::u16string> addresses = {u"192.0.2.2", u"192.0.2.10", u"192.0.2.3", u"192.0.2.10"};
    ListSortDirections directions;
    bool descending = false;
    ASSERT_TRUE(directions.Click(1, &descending));
    EXPECT_TRUE(descending);
    EXPECT_EQ(SortedRows(addresses, descending), (std::vector<size_t>{2, 0, 1, 3})) << "plain text order";
    ASSERT_TRUE(directions.Click(1, &descending));
    EXPECT_FALSE(descending);
    EXPECT_EQ(SortedRows(addresses, descending), (std::vector<size_t>{1, 3, 0, 2}));
    ASSERT_TRUE(directions.Click(0, &descending));
    EXPECT_TRUE(descending) << "each column keeps its own direction";
    EXPECT_FALSE(directions.Click(4, &descending)) << "the hidden index column does not sort";

    EXPECT_EQ(SortedRows({u"b", u"B", u"a"}, false), (std::vector<size_t>{1, 2, 0})) << "case-sensitive";
}

} // namespace
