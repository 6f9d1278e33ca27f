// The alarm help file's parser, the key format, the request record, path confinement and the load
// with its model and English fall-backs and its generation check.
#include "VpxMain/messagearea/portable/AlarmFileRequest.h"
#include "VpxMain/messagearea/portable/AlarmHelpLoad.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::u16string U(const std::string& s) { return std::u16string(s.begin(), s.end()); }
std::string A(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

const std::string kHeader = "No,Sub,Content,Key,More,Cause,Measure,8,9,10\r\n";
const std::string kAlarm7 = "0007,a,Servo off,,More,Cause A,Measure A,,,\r\n"
                            ",,,,,Cause B,Measure B,,,\r\n"
                            ",,,0000_0101,Keyed more,Cause K,Measure K,,,\r\n"
                            "0008,b,Next,,,Cause 8,Measure 8,,,\r\n";

struct Parsed {
    int status;
    std::vector<AlarmHelpPage> pages;
};
Parsed Parse(const std::string& text, uint16_t number, uint32_t value = 0, uint16_t type = 0) {
    Parsed p;
    p.status = ParseAlarmHelp(U(text), number, value, type, nullptr, p.pages);
    return p;
}

TEST(AlarmHelpFile, FindsTheAlarmAndItsPages) {
    struct Case {
        const char* why;
        std::string text;
        uint16_t number;
        uint32_t value;
        uint16_t type;
        int status;
        std::vector<std::string> pages; // content|cause|measure of each page
    } cases[] = {
        {"blank key: first line and a continuation page; the keyed line ends the alarm",
         kHeader + kAlarm7,
         7,
         5,
         0,
         kAlarmHelpFound,
         {"Servo off\r\n\r\nMore|Cause A|Measure A", "|Cause B|Measure B"}},
        {"the first line is never an alarm", "0007,a,C,,,X,Y,,,\r\n", 7, 0, 0, kAlarmHelpNoAlarm, {}},
        {"five digits", kHeader + "12345,a,Big,,,C,M,,,\r\n", 12345, 0, 0, kAlarmHelpFound, {"Big|C|M"}},
        {"keyed line replaces page 0 and adds its fifth column",
         kHeader + "0007,a,Servo off,0000_0001,One,Cause 1,Measure 1,,,\r\n"
                   ",,,0000_0101,Five,Cause 5,Measure 5,,,\r\n"
                   ",,,,,Cause 5b,Measure 5b,,,\r\n"
                   "0008,b,Next,,,Cause 8,Measure 8,,,\r\n",
         7,
         5,
         2,
         kAlarmHelpFound,
         {"Servo off\r\n\r\nFive|Cause 5|Measure 5", "|Cause 5b|Measure 5b"}},
        {"a key value inside a quoted field is passed over",
         kHeader + "0007,a,C,0000_0001,,X,Y,,,\r\n"
                   ",,,,,\",0000_0101,\",Z,,,\r\n"
                   "0008,b,N,,,C8,M8,,,\r\n",
         7,
         5,
         2,
         kAlarmHelpNoAlarm,
         {}},
        {"type 0 matches only a blank key",
         kHeader + "0007,a,C,0000_0001,,X,Y,,,\r\n,,,,,P,Q,,,\r\n",
         7,
         1,
         0,
         kAlarmHelpNoAlarm,
         {}},
        {"doubled quotes and a quoted comma and line break",
         kHeader + "0007,a,\"Say \"\"hi\"\", then\r\nwait\",,,\"C\",M,,,\r\n",
         7,
         0,
         0,
         kAlarmHelpFound,
         {"Say \"hi\", then\r\nwait|C|M"}},
        {"a quoted last field ends the text",
         kHeader + "0007,a,C,,,X,\"Y\"",
         7,
         0,
         0,
         kAlarmHelpFound,
         {"C|X|Y"}},
        {"an unquoted last line without line end",
         kHeader + "0007,a,C,,,X,Y,,,",
         7,
         0,
         0,
         kAlarmHelpMalformed,
         {}},
        {"a quote that never closes", kHeader + "0007,a,\"C,,,X,Y\r\n", 7, 0, 0, kAlarmHelpMalformed, {}},
        {"no key comma", kHeader + "0007,a,C", 7, 0, 0, kAlarmHelpMalformed, {}},
        {"missing alarm", kHeader + kAlarm7, 9, 0, 0, kAlarmHelpNoAlarm, {}},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.text, c.number, c.value, c.type);
        EXPECT_EQ(p.status, c.status) << c.why;
        std::vector<std::string> pages;
        for (const AlarmHelpPage& page : p.pages)
            pages.push_back(A(page.content + u"|" + page.cause + u"|" + page.measure));
        EXPECT_EQ(pages, c.pages) << c.why;
    }
}

TEST(AlarmHelpFile, KeyValueFormats) {
    struct Case {
        uint32_t value;
        uint16_t type;
        const char* text;
    } cases[] = {
        {5, 2, "0000_0101"},
        {0x1234, 10, "0001_0010_0011_0100"},
        {0x80000001u, 18, "1000_0000_0000_0000_0000_0000_0000_0001"},
        {255, 19, "000000FF"},
        {0xFFFFFFFFu, 1, "-1"},
        {42, 9, "42"},
        {42, 7, "42"},
        {7, 0, ""},
        {0x1FF, 2, "1111_1111"},
    };
    for (const Case& c : cases) EXPECT_EQ(A(FormatKeyValue(c.value, c.type)), c.text) << c.type;
}

TEST(AlarmHelpFile, StopsAtEveryStepWhenSuperseded) {
    std::string text = kHeader + "0007,a,C,0000_0001,,X,Y,,,\r\n,,,0000_0101,F,C5,M5,,,\r\n,,,,,P,Q,,,\r\n";
    for (int allowed = 0;; ++allowed) {
        int asked = 0;
        std::vector<AlarmHelpPage> pages;
        int status = ParseAlarmHelp(
            U(text), 7, 5, 2, [&] { return asked++ < allowed; }, pages);
        if (status == kAlarmHelpFound) {
            EXPECT_EQ(pages.size(), 2u);
            break;
        }
        ASSERT_EQ(status, kAlarmHelpSuperseded) << allowed;
        ASSERT_LT(allowed, 100);
    }
}

TEST(AlarmFileRequestRecord, ReadsBothFormsWithinTheMessage) {
    std::vector<uint8_t> m(0x118 + 1024, 0);
    auto put16 = [&](size_t at, uint16_t v) { m[at] = v & 0xFF, m[at + 1] = v >> 8; };
    m[8] = 2;
    std::string path = "\\ALARM\\JP\\help.csv";
    std::copy(path.begin(), path.end(), m.begin() + 0x0C);
    put16(0x10C, 1);
    put16(0x10E, 7);
    put16(0x110, 0xFFFE);
    put16(0x112, 2);
    put16(0x116, 0xFFFF);
    std::string texts = "A\r\nB\nC";
    std::copy(texts.begin(), texts.end(), m.begin() + 0x118);
    AlarmFileRequest r;
    ASSERT_TRUE(ReadAlarmFileRequest(m.data(), m.size(), r));
    EXPECT_EQ(r.slot, 2);
    EXPECT_EQ(r.path, path);
    EXPECT_TRUE(r.shortForm);
    EXPECT_EQ(r.value, 0xFFFEu); // widened without sign
    EXPECT_EQ(r.type, 2);
    EXPECT_EQ(r.textCount, kAlarmRequestMaxTexts);
    EXPECT_EQ(r.statusTexts, texts);

    // Long form: 32-bit value, type behind it.
    put16(0x10C, 0);
    put16(0x112, 0x8001);
    put16(0x114, 19);
    ASSERT_TRUE(ReadAlarmFileRequest(m.data(), m.size(), r));
    EXPECT_EQ(r.value, 0x8001FFFEu);
    EXPECT_EQ(r.type, 19);

    // Texts without a zero end with the message; a message short of the fixed fields is refused.
    std::vector<uint8_t> cut(m.begin(), m.begin() + 0x118 + 3);
    std::fill(cut.begin() + 0x118, cut.end(), 'x');
    ASSERT_TRUE(ReadAlarmFileRequest(cut.data(), cut.size(), r));
    EXPECT_EQ(r.statusTexts, "xxx");
    EXPECT_FALSE(ReadAlarmFileRequest(m.data(), 0x117, r));
    // A path without a zero ends with its field.
    std::fill(m.begin() + 0x0C, m.begin() + 0x10C, 'p');
    ASSERT_TRUE(ReadAlarmFileRequest(m.data(), m.size(), r));
    EXPECT_EQ(r.path.size(), 256u);

    std::vector<std::u16string> split = SplitStatusTexts(u"\r\nOne\r\n\r\nTwo\nThree", 5);
    EXPECT_EQ(split, (std::vector<std::u16string>{u"One", u"Two", u"Three", u"", u""}));
    EXPECT_EQ(SplitStatusTexts(u"One\rTwo", 1), (std::vector<std::u16string>{u"One"}));
}

TEST(AlarmHelpLoad, ConfinesThePathToTheDataFolder) {
    const std::u16string root = u"C:\\P\\DiskOnChip\\";
    struct Case {
        const char* path;
        const char* full; // nullptr: refused
    } cases[] = {
        {"\\A\\JP\\x.csv", "C:\\P\\DiskOnChip\\A\\JP\\x.csv"},
        {"\\A\\..\\B\\.\\x.csv", "C:\\P\\DiskOnChip\\B\\x.csv"},
        {"\\\\server\\share\\x", "C:\\P\\DiskOnChip\\server\\share\\x"},
        {"..\\..\\x", nullptr},
        {"\\A\\..\\..\\x", nullptr},
        {"C:\\Windows\\win.ini", nullptr},
        {"\\A\\x.csv::$DATA", nullptr},
        {"\\A\\x.csv.", nullptr},
        {"\\A\\x.csv ", nullptr},
        {"\\", nullptr},
        // Names the system opens as devices, in any part, with or without an extension.
        {"\\COM1", nullptr},
        {"\\A\\nul", nullptr},
        {"\\CON\\x.csv", nullptr},
        {"\\A\\aux.csv", nullptr},
        {"\\A\\Lpt9.txt", nullptr},
        {"\\A\\prn .csv", nullptr},
        {"\\A\\CONOUT$", nullptr},
        {"\\A\\COM10.csv", "C:\\P\\DiskOnChip\\A\\COM10.csv"},
        {"\\A\\CONSOLE.csv", "C:\\P\\DiskOnChip\\A\\CONSOLE.csv"},
        {"\\A\\COM0", nullptr},
        {"\\A\\COMX", "C:\\P\\DiskOnChip\\A\\COMX"},
    };
    for (const Case& c : cases) {
        std::u16string out;
        bool ok = ConfineHelpPath(root, U(c.path), out);
        EXPECT_EQ(ok, c.full != nullptr) << c.path;
        if (ok && c.full) EXPECT_EQ(A(out), c.full) << c.path;
    }
}

// Files by full path; text decoded as Latin-1; every read recorded.
struct Files : IAlarmHelpFiles {
    std::map<std::u16string, std::string> files;
    std::vector<std::string> reads;
    std::function<void()> onDecode;
    int ReadHelpFile(const std::u16string& path, std::string& bytes) override {
        reads.push_back(A(path));
        auto it = files.find(path);
        if (it == files.end()) return kAlarmHelpNoFile;
        bytes = it->second;
        return bytes.empty() ? kAlarmHelpMalformed : kAlarmHelpFound;
    }
    std::u16string Decode(const std::string& bytes) override {
        if (onDecode) onDecode();
        return U(bytes);
    }
};

TEST(AlarmHelpLoad, ModelFolderEnglishFallBackAndGeneration) {
    // The stand-in core reports controller type 0: model folder "KTR5100micro".
    const std::u16string root = u"D:\\DiskOnChip\\";
    Files f;
    f.files[root + u"ALARM\\KTR5100micro\\EN\\help.csv"] = kHeader + kAlarm7;
    auto load = [&](const char* path, std::vector<AlarmHelpPage>& pages) {
        AlarmLoadParams p{U(path), 7, 0, 0, BumpLoadGeneration()};
        f.reads.clear();
        return LoadAlarmHelp(p, root, f, pages);
    };
    std::vector<AlarmHelpPage> pages;
    EXPECT_EQ(load("\\ALARM\\JP\\help.csv", pages), kAlarmHelpFound);
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_EQ(f.reads, (std::vector<std::string>{"D:\\DiskOnChip\\ALARM\\KTR5100micro\\JP\\help.csv",
                                                 "D:\\DiskOnChip\\ALARM\\KTR5100micro\\EN\\help.csv"}));
    EXPECT_EQ(load("\\ALARM\\EN\\none.csv", pages), kAlarmHelpNoFile);
    EXPECT_EQ(f.reads.size(), 1u); // the English path is the model path itself
    EXPECT_EQ(load("..\\..\\x", pages), kAlarmHelpNoFile);
    EXPECT_TRUE(f.reads.empty());

    // A newer request while the text is decoded: the load ends without pages.
    f.onDecode = [] { BumpLoadGeneration(); };
    EXPECT_EQ(load("\\ALARM\\EN\\help.csv", pages), kAlarmHelpSuperseded);
    EXPECT_TRUE(pages.empty());
}

TEST(AlarmHelpLoad, GenerationWraps) {
    ResetLoadGeneration();
    for (int i = 0; i < 0xFFFF; ++i) BumpLoadGeneration();
    EXPECT_EQ(CurrentLoadGeneration(), 0xFFFF);
    EXPECT_EQ(BumpLoadGeneration(), 0);
}

} // namespace
