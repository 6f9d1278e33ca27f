// Relay and register names: the file reader and writer, fitting the short name, the setters, and the file
// round trip through the core with the temporary file and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/RelayNameFile.h"
#include "tests/Rqd32/model/CoreFixture.h"

namespace {

namespace fs = std::filesystem;
using fx::CoreTest;

// Relays and registers are numbered independently, so the same number may stand in both tables
// with different names.
struct Tables {
    CRelayNameTable relays, registers;
};

int16_t Read(const std::string& text, Tables& t) {
    std::istringstream in(text);
    return ReadRelayNameText(in, t.relays, t.registers);
}

// Expects the writing to succeed, so a test of a failing write has to call WriteRelayNameText
// itself.
std::string Write(const Tables& t, std::u16string_view type = u"LAD") {
    std::ostringstream out;
    EXPECT_EQ(WriteRelayNameText(out, type, t.relays, t.registers), 0);
    return out.str();
}

// "number=short,long" of every record, in order.
std::string Dump(const CRelayNameTable& table) {
    std::string s;
    for (const auto& [n, r] : table.Records()) {
        s += std::to_string(n) + "=";
        // The cast keeps just the low byte, which is enough for names that came from the one-byte
        // file format.
        for (char16_t c : r.shortName + u"," + r.longName) s += static_cast<char>(c);
        s += ";";
    }
    return s;
}

// A block header such as ///10010 sets the number of the next name line, and each name line after
// it moves on by one. Three lines with a lone comma therefore use up 10010 to 10012, and S13 lands
// on 10013. Blank lines and lines starting with a semicolon do not count.
TEST(RelayNameFile, ReaderCases) {
    const struct {
        const char* name;
        std::string text;
        // 0 when the text was read to its end, 105 when a line stopped the reader. Records read
        // before that line stay in the tables, as the ninth name line shows with its eight names
        // kept.
        int16_t result;
        std::string relays;
        std::string registers;
    } cases[] = {
        {"relay in a block", "//TYPE:LAD\r\n///10010\r\n,\r\n,\r\n,\r\nS13,Long 13\r\n", 0,
         "10010=,;10011=,;10012=,;10013=S13,Long 13;", ""},
        {"lf line ends and blanks", "\n  //TYPE:\n; note\n\n///00010\n A,B\n   ;x\nC,D\n", 0,
         "10=A,B;11=C,D;", ""},
        {"register with three digits", "//TYPE:\r\n//REGISTER:\r\nM005=A,B\r\n", 0, "", "5=A,B;"},
        {"register with fewer digits", "//TYPE:\r\n//REGISTER:\r\nM5=A,B\r\nM12=,x\r\n", 0, "",
         "5=A,B;12=,x;"},
        {"register continuation line", "//TYPE:\r\n//REGISTER:\r\nM7=A,B\r\nC,D\r\n", 0, "", "7=C,D;"},
        {"short part cut to 8", "//TYPE:\r\n///00010\r\n0123456789,L\r\n", 0, "10=01234567,L;", ""},
        {"no comma adds an empty record", "//TYPE:\r\n///00010\r\nnocomma\r\nA,B\r\n", 0, "10=,;11=A,B;", ""},
        {"long part over 60", "//TYPE:\r\n///00010\r\nS," + std::string(61, 'x') + "\r\n", 0, "10=,;", ""},
        {"long part of 60", "//TYPE:\r\n///00010\r\nS," + std::string(60, 'x') + "\r\n", 0,
         "10=S," + std::string(60, 'x') + ";", ""},
        {"last line without line end keeps its last character", "//TYPE:\r\n///00010\r\nAB,CD", 0,
         "10=AB,CD;", ""},
        {"lines before the type line", "A,B\r\n///00010\r\nC,D\r\n//TYPE:\r\nE,F\r\n", 0, "", ""},
        {"name lines before a block", "//TYPE:\r\nA,B\r\n///00020\r\nC,D\r\n", 0, "20=C,D;", ""},
        {"ninth name line", "//TYPE:\r\n///00010\r\n1,\r\n2,\r\n3,\r\n4,\r\n5,\r\n6,\r\n7,\r\n8,\r\n9,\r\n",
         105, "10=1,;11=2,;12=3,;13=4,;14=5,;15=6,;16=7,;17=8,;", ""},
        {"register without equals", "//TYPE:\r\n//REGISTER:\r\nM5=A,B\r\nM6A,B\r\n", 105, "", "5=A,B;"},
        {"relays that are not valid are skipped",
         "//TYPE:\r\n///00014\r\n4,\r\n5,\r\n6,\r\n7,\r\n8,\r\n9,\r\n", 0, "14=4,;15=5,;16=6,;17=7,;", ""},
        {"registers above 999 are skipped", "//TYPE:\r\n//REGISTER:\r\nM1000=A,B\r\nM999=C,D\r\n", 0, "",
         "999=C,D;"},
        {"a zero byte ends the line", std::string("//TYPE:\r\n///00010\r\nA,B\0C\r\n", 22), 0, "10=A,B;", ""},
        {"latin-1 bytes", "//TYPE:\r\n///00010\r\n\xC4,\xFC\r\n", 0, "10=\xC4,\xFC;", ""},
    };
    for (const auto& c : cases) {
        // Fresh tables for each case, with one relay put in beforehand to show that reading starts
        // by emptying them.
        Tables t;
        t.relays.FindOrAdd(10010); // cleared by every read
        EXPECT_EQ(Read(c.text, t), c.result) << c.name;
        EXPECT_EQ(Dump(t.relays), c.relays) << c.name;
        EXPECT_EQ(Dump(t.registers), c.registers) << c.name;
    }
}

TEST(RelayNameFile, LongLinesAreReadInChunks) {
    // A line longer than a read goes on in the next read, which the block then counts as a name line.
    Tables t;
    EXPECT_EQ(
        Read("//TYPE:\r\n///00010\r\n" + std::string(200, 'a') + "," + std::string(100, 'b') + "\r\nX,Y\r\n",
             t),
        0);
    // The first read ends after 200 + 1 + 48 = 249 characters, which leaves 48 b's in the long
    // name. The other 52 b's arrive as a line of their own without a comma, take number 11 as an
    // empty record and push X,Y to 12.
    EXPECT_EQ(Dump(t.relays), "10=aaaaaaaa," + std::string(48, 'b') + ";11=,;12=X,Y;");
}

TEST(RelayNameFile, WriterForm) {
    Tables t;
    t.relays.FindOrAdd(10013) = {u"S", u"Long", 10013};
    // One named relay brings out its whole block of eight lines, with 10013 on the fourth. With no
    // registers in the table the register heading is left out.
    EXPECT_EQ(Write(t, u"LAD1"), "//TYPE:LAD1\r\n///10010\r\n,\r\n,\r\n,\r\nS,Long\r\n,\r\n,\r\n,\r\n,\r\n");

    t.relays.FindOrAdd(10017) = {u"A", u"", 10017};
    t.relays.FindOrAdd(10020) = {u"", u"B", 10020};
    // Added last but written first, because the blocks come out in number order and not in the
    // order of adding.
    t.relays.FindOrAdd(10) = {u"lo", u"", 10};
    t.registers.FindOrAdd(5) = {u"A", u"B", 5};
    t.registers.FindOrAdd(123) = {u"", u"", 123};
    // Each character of the type that does not fit becomes a question mark, the line break
    // included, so the type cannot spill out of its line. Registers are listed one by one, without
    // the filler lines that relay blocks have.
    EXPECT_EQ(Write(t, u"ラダー\r\n"), "//TYPE:?????\r\n"
                                       "///00010\r\nlo,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n"
                                       "///10010\r\n,\r\n,\r\n,\r\nS,Long\r\n,\r\n,\r\n,\r\nA,\r\n"
                                       "///10020\r\n,B\r\n,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n,\r\n"
                                       "//REGISTER:\r\nM005=A,B\r\nM123=,\r\n");

    // A name the one-byte format cannot hold fails the writing.
    t.relays.FindOrAdd(10) = {u"ラ", u"", 10};
    std::ostringstream out;
    // A name is not replaced by question marks as the type is, since that would silently change
    // the user's text.
    EXPECT_EQ(WriteRelayNameText(out, u"", t.relays, t.registers), -1);
}

TEST(RelayNameFile, WrittenFilesReadBack) {
    // A fixed seed gives the same names on every run, so a failing round can be repeated.
    std::mt19937 rng(5);
    for (int round = 0; round < 20; ++round) {
        Tables t;
        const auto text = [&](std::size_t max, bool shortName) {
            std::u16string s;
            // The remainder of max + 1 lets both the empty name and one of full length come up.
            const std::size_t n = rng() % (max + 1);
            while (s.size() < n) {
                // Gives 1 to 255, the one-byte characters without zero.
                const char16_t c = static_cast<char16_t>(1 + rng() % 0xFF);
                // The whole name so far is checked, not the single character, because some
                // characters are refused just at the start. A refused draw is dropped and the loop
                // tries another.
                if (IsStorableName(s + c, shortName)) s += c;
            }
            return s;
        };
        for (int i = 0; i < 30; ++i) {
            const int32_t relay = static_cast<int32_t>(rng() % 99999);
            // Numbers that are no relays are left out here, because the reader would skip them and
            // the check for lost records below would fail.
            if (IsValidNameNumber(relay, kKindRelay))
                t.relays.FindOrAdd(relay) = {text(8, true), text(60, false), relay};
            const int32_t reg = static_cast<int32_t>(rng() % 1000);
            t.registers.FindOrAdd(reg) = {text(8, true), text(60, false), reg};
        }
        Tables back;
        ASSERT_EQ(Read(Write(t), back), 0);
        // Relays of a written block without names read back as empty records.
        for (const auto& [n, r] : back.relays.Records()) {
            // Null for a filler line of a written block, for which both names must come back
            // empty.
            const RelayNameRecord* o = t.relays.Find(n);
            EXPECT_EQ(o ? o->shortName : u"", r.shortName);
            EXPECT_EQ(o ? o->longName : u"", r.longName);
        }
        // The loop above sees only what was read back. This one goes the other way and catches a
        // relay that was lost.
        for (const auto& [n, r] : t.relays.Records()) EXPECT_NE(back.relays.Find(n), nullptr) << n;
        // Registers have no filler lines, so both tables must match exactly.
        EXPECT_EQ(Dump(back.registers), Dump(t.registers));
    }
}

TEST(RelayNameFile, FittingToEightColumns) {
    const struct {
        std::u16string name, fitted;
    } cases[] = {
        {u"ラダーラ", u"ラダーラ"},
        {u"ラダーラダ", u"ラダーラ"},
        {u"ABCDEFGラ", u"ABCDEFG"},
        {u"ｱｲｳｴｵｶｷｸ", u"ｱｲｳｴｵｶｷｸ"},
        {u"\u00A5\u203E~ABCDE", u"\u00A5\u203E~ABCDE"},
        {u"\u00C4BCDEFGH", u"\u00C4BCDEFG"},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(FitShortName(c.name), c.fitted);
}

TEST(RelayNameFile, FileNamesAndPaths) {
    const struct {
        std::u16string name, file;
    } names[] = {
        {u"LAD1", u"LAD1"},
        {u"../../x", u"_.._x"},
        {u"C:\\evil", u"C__evil"},
        {u"", u"LADDER"},
        {u"...", u"LADDER"},
        {u".hidden", u"hidden"},
        {u"a\x01"
         u"b\x7F",
         u"a_b_"},
        {u"<a>|\"b\"?*", u"_a___b___"},
        {u"CON", u"_CON"},
        {u"com1.x", u"_com1.x"},
        {u"lpt9 ", u"_lpt9 "},
        {u"CONSOLE", u"CONSOLE"},
        {u"ラダー", u"ラダー"},
    };
    // Leading dots go, and path separators, control characters and other characters not allowed in
    // file names become underscores: ../../x loses its first two dots and ends as _.._x. Windows
    // device names get an underscore in front, whatever their case and even with an extension,
    // while CONSOLE is left alone. If nothing remains, the name is LADDER.
    for (const auto& n : names) EXPECT_EQ(SanitiseLadderFileName(n.name), n.file);
    // Only the ladder name is cleaned. The folder is taken as given, with its separators.
    EXPECT_EQ(MakeRelayNameFilePath(u"\\Storage Card\\", u"A/B"), u"\\Storage Card\\A_B.NAM");

    EXPECT_EQ(RelayNameTempPath(u"C:\\a.b\\LAD.NAM"), u"C:\\a.b\\LAD.$$Rqd$$");
    EXPECT_EQ(RelayNameTempPath(u"/x/y.z/file"), u"/x/y.z/file.$$Rqd$$");
    // The name is cut at its first dot, not its last, so X goes as well. Dots in folder names do
    // not count, as the two paths above show.
    EXPECT_EQ(RelayNameTempPath(u"LAD.X.NAM"), u"LAD.$$Rqd$$");
    EXPECT_EQ(RelayNameTempPath(u"dir/.NAM"), u"dir/.$$Rqd$$");
    // The usual cut would give a name that differs from the target only in case, which is the same
    // file where case is ignored. The ending is therefore added to the full name.
    EXPECT_EQ(RelayNameTempPath(u"dir/lad.$$rqd$$"), u"dir/lad.$$Rqd$$.$$Rqd$$"); // never the target itself

    for (int area = 0; area < 10; ++area) EXPECT_GT(RelayAreaBytes(area), 0);
    EXPECT_EQ(RelayAreaBytes(2), 956);
    EXPECT_EQ(RelayAreaBytes(10), -1);
    EXPECT_EQ(RelayAreaBytes(-1), -1);
}

// Names are first set and read back, then a row of refused calls must leave the tables as they
// were, and last come texts that look doubtful but are allowed.
TEST_F(CoreTest, NameSetters) {
    EXPECT_EQ(core->SetRelayShortName(10013, u"SHORT", kKindRelay), 0);
    EXPECT_EQ(core->SetRelayLongName(10013, std::u16string(60, u'L'), kKindRelay), 0);
    EXPECT_EQ(core->GetRelayShortName(10013, kKindWordRelay), u"SHORT"); // one table for relays and words
    EXPECT_EQ(core->GetRelayLongName(10013, kKindRelay), std::u16string(60, u'L'));
    EXPECT_EQ(core->SetRelayShortName(5, u"REG", kKindRegister), 0);
    EXPECT_EQ(core->GetRelayShortName(5, kKindRegister), u"REG");
    EXPECT_EQ(core->GetRelayShortName(5, kKindRelay), u"");
    EXPECT_TRUE(host.alerts.empty());

    const struct {
        int32_t number;
        std::u16string text;
        int kind;
        bool shortName;
        // 139 is a text that is too long, 151 a number that is no relay, 133 a register outside 0
        // to 999, 129 a text the name file could not give back, and -1 a kind that has no names.
        int16_t result;
        // Set for the 129 cases alone; the other refusals are reported by their code without a
        // message.
        bool alert;
    } refusals[] = {
        {10013, u"123456789", kKindRelay, true, 139, false},
        {10013, std::u16string(61, u'x'), kKindRelay, false, 139, false},
        {18, u"x", kKindRelay, true, 151, false},
        {25130, u"x", kKindWordRelay, false, 151, false},
        {1000, u"x", kKindRegister, true, 133, false},
        {-1, u"x", kKindRegister, true, 133, false},
        {10, u"x", kKindConstant, true, -1, false},
        {10, u"ラダー", kKindRelay, true, 129, true},
        {10, u"a,b", kKindRelay, true, 129, true},
        {10, u"a\r\nb", kKindRelay, false, 129, true},
        {10, std::u16string(1, u'\0'), kKindRelay, false, 129, true},
        {10, u" A", kKindRelay, true, 129, true},
        {10, u";A", kKindRelay, true, 129, true},
        {10, u"///10", kKindRelay, true, 129, true},
        {10, u"//TYPE:", kKindRegister, true, 129, true},
    };
    for (const auto& r : refusals) {
        // Drops the alerts of the case before, so that the count below belongs to this call.
        host.ClearRecords();
        const int16_t got = r.shortName ? core->SetRelayShortName(r.number, r.text, r.kind)
                                        : core->SetRelayLongName(r.number, r.text, r.kind);
        EXPECT_EQ(got, r.result) << r.number;
        EXPECT_EQ(host.alerts.size(), r.alert ? 1u : 0u) << r.number;
        if (r.alert) {
            EXPECT_EQ(host.LastAlert(), u"入力ﾃﾞｰﾀにｴﾗｰがあります\n");
        }
    }
    EXPECT_EQ(core->GetRelayShortName(10013, kKindRelay), u"SHORT");
    // Only 10013 has a record. A refused call must not leave an empty one behind, which would
    // later be written as a name.
    EXPECT_EQ(core->NameTable(kKindRelay)->Size(), 1u);
    // In the long name these are fine: the reader splits at the first comma.
    EXPECT_EQ(core->SetRelayLongName(10, u"a,b", kKindRelay), 0);
    EXPECT_EQ(core->SetRelayLongName(10, u";//x", kKindRelay), 0);
    // A semicolon or slash is a mark only at the start of a line, so it is allowed further on in
    // the short name.
    EXPECT_EQ(core->SetRelayShortName(10, u"a/;", kKindRelay), 0);

    std::u16string fitted;
    EXPECT_EQ(core->GetRelayShortNameFitted(10013, fitted, kKindRelay), 0);
    EXPECT_EQ(fitted, u"SHORT");
    // 10014 is a valid relay, but it has no record, and that is reported as -1 and not as an empty
    // name.
    EXPECT_EQ(core->GetRelayShortNameFitted(10014, fitted, kKindRelay), -1);
    EXPECT_EQ(core->GetRelayAreaAttribute(7), 999);
}

class RelayNameFileTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A folder with a dot and a non-ASCII name: the temporary file must stay beside the target.
        dir = fs::temp_directory_path() / fs::path(u"rqd-names-\u540d\u524d.v2");
        // The folder name is fixed, so leftovers of a run that was broken off are removed first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Load(Lines(1), Lines(2));
        ASSERT_EQ(core->SetLadName(u"LADDER1"), 0);
    }
    void TearDown() override {
        // The error code versions do not throw, which matters because many tests end without a
        // target file.
        std::error_code ec;
        // A test may stop while its target is still read-only, and such a file cannot be deleted
        // on every system.
        fs::permissions(target(), fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    fs::path target() const { return dir / "LADDER1.NAM"; }
    std::u16string targetText() const { return target().u16string(); }
    // Binary mode keeps the \r\n pairs as they are in the file, so the checks see the real line
    // ends.
    static std::string Contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The order of a directory listing is not defined, so compare the result directly only when
    // one file is expected.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename());
        return files;
    }

    fs::path dir;
};

TEST_F(RelayNameFileTest, RoundTripThroughTheFile) {
    ASSERT_EQ(core->SetRelayShortName(10013, u"SW1", kKindRelay), 0);
    ASSERT_EQ(core->SetRelayLongName(10013, u"Start switch", kKindRelay), 0);
    ASSERT_EQ(core->SetRelayShortName(70010, u"LAMP", kKindRelay), 0);
    ASSERT_EQ(core->SetRelayLongName(5, u"Counter", kKindRegister), 0);
    // Marks the names as changed, so the check after the writing shows that success clears the
    // mark.
    core->SetRelayNameAltFlag();

    ASSERT_EQ(core->RelayNameTextOut(targetText()), 0);
    EXPECT_FALSE(core->IsRelayNameAltFlag());
    EXPECT_EQ(Files(), std::vector<fs::path>{"LADDER1.NAM"}); // the temporary file is gone
    const std::string text = Contents(target());
    // 29 bytes cover the type line (16), the block header (10) and the empty line of relay 10010
    // (3).
    EXPECT_EQ(text.substr(0, 29), "//TYPE:LADDER1\r\n///10010\r\n,\r\n");
    EXPECT_NE(text.find("//REGISTER:\r\nM005=,Counter\r\n"), std::string::npos);

    // A second object starts with empty tables, so the names found in it can only have come from
    // the file.
    auto other = std::make_unique<CLadderFile>();
    ASSERT_EQ(other->OpenRelayName(targetText()), 0);
    EXPECT_EQ(other->GetRelayNamePath(), targetText());
    EXPECT_EQ(other->GetRelayShortName(10013, kKindRelay), u"SW1");
    EXPECT_EQ(other->GetRelayLongName(10013, kKindRelay), u"Start switch");
    EXPECT_EQ(other->GetRelayShortName(70010, kKindRelay), u"LAMP");
    EXPECT_EQ(other->GetRelayLongName(5, kKindRegister), u"Counter");
    EXPECT_EQ(other->EditState().relayNameStatus, 0);

    // A target named like the temporary file is written, not emptied.
    const std::u16string odd = (dir / "LAD.$$Rqd$$").u16string();
    ASSERT_EQ(core->RelayNameTextOut(odd), 0);
    EXPECT_EQ(Contents(odd), text);
    fs::remove(odd);

    // Writing again replaces the file.
    ASSERT_EQ(core->SetRelayShortName(10013, u"SW2", kKindRelay), 0);
    ASSERT_EQ(core->RelayNameTextOut(targetText()), 0);
    ASSERT_EQ(other->OpenRelayName(targetText()), 0);
    // Opening again replaces the names already loaded; SW1 is gone without a reset in between.
    EXPECT_EQ(other->GetRelayShortName(10013, kKindRelay), u"SW2");
}

TEST_F(RelayNameFileTest, RefusedTargetsKeepTheFileAndTheFlag) {
    ASSERT_EQ(core->SetRelayShortName(10013, u"NEW", kKindRelay), 0);
    { std::ofstream(target(), std::ios::binary) << "old"; }
    // An existing target without write permission must be refused before anything in it changes.
    fs::permissions(target(), fs::perms::owner_read);
    core->SetRelayNameAltFlag();
    EXPECT_EQ(core->RelayNameTextOut(targetText()), -2);
    EXPECT_EQ(Contents(target()), "old");
    EXPECT_TRUE(core->IsRelayNameAltFlag());
    // Writable again, so the failure further down comes from the name and not from the target.
    fs::permissions(target(), fs::perms::owner_all);

    fs::create_directory(dir / "SUB.NAM");
    EXPECT_EQ(core->RelayNameTextOut((dir / "SUB.NAM").u16string()), -2);
    EXPECT_EQ(core->RelayNameTextOut(u""), -1);
    // A missing folder has its own code, -3, apart from -2 for a target that cannot be replaced
    // and -1 for an empty path.
    EXPECT_EQ(core->RelayNameTextOut((dir / "missing" / "X.NAM").u16string()), -3);
    EXPECT_TRUE(core->IsRelayNameAltFlag());

    // A line that cannot be written: the target stays, the temporary file goes, the names count as changed.
    core->NameTable(kKindRelay)->FindOrAdd(10014).shortName = u"ラ";
    EXPECT_EQ(core->RelayNameTextOut(targetText()), -1);
    EXPECT_EQ(Contents(target()), "old");
    EXPECT_TRUE(core->IsRelayNameAltFlag());
    // A leftover temporary file would make this 3.
    EXPECT_EQ(Files().size(), 2u); // the target and SUB.NAM
    EXPECT_TRUE(host.alerts.empty());
}

#ifndef _WIN32
// Unlike the missing folder that gives -3, the link itself stands in an existing folder, so the
// work gets as far as the copy. The user is told, and the names still count as changed.
TEST_F(RelayNameFileTest, FailedCopyIsReportedAndKeepsTheFlag) {
    // The target is a link into a folder that does not exist: the temporary file is made, the copy fails.
    fs::create_symlink(dir / "nowhere" / "X.NAM", target());
    core->SetRelayNameAltFlag();
    EXPECT_EQ(core->RelayNameTextOut(targetText()), -1);
    EXPECT_EQ(host.LastAlert(), u"ﾃﾝﾎﾟﾗﾘﾌｧｲﾙのｺﾋﾟｰに失敗しました。\n");
    EXPECT_TRUE(core->IsRelayNameAltFlag());
    // The listing shows the link itself. The temporary file must be removed after a failed copy
    // too.
    EXPECT_EQ(Files(), std::vector<fs::path>{"LADDER1.NAM"});
}
#endif

TEST_F(RelayNameFileTest, OpenRelayNameFailures) {
    ASSERT_EQ(core->SetRelayShortName(10013, u"KEEP", kKindRelay), 0);
    EXPECT_EQ(core->OpenRelayName((dir / "none.NAM").u16string()), -1);
    EXPECT_EQ(core->EditState().relayNameStatus, 104);
    EXPECT_EQ(core->GetRelayShortName(10013, kKindRelay), u"KEEP"); // nothing was read: nothing cleared
    EXPECT_EQ(core->OpenRelayName(u""), -1);
    // A folder is refused like a missing file, with status 104 and the names kept.
    EXPECT_EQ(core->OpenRelayName(dir.u16string()), -1);
    EXPECT_EQ(core->EditState().relayNameStatus, 104);
    EXPECT_EQ(core->GetRelayShortName(10013, kKindRelay), u"KEEP");

    { std::ofstream(target(), std::ios::binary) << "//TYPE:\r\n//REGISTER:\r\nM1=A,B\r\nM2\r\n"; }
    EXPECT_EQ(core->OpenRelayName(targetText()), -1);
    EXPECT_EQ(core->EditState().relayNameStatus, 105);
    // The path is taken over only after a successful read, so a broken file does not become the
    // current name file.
    EXPECT_EQ(core->GetRelayNamePath(), u"");
    // Here reading had begun, so the old names are gone, while the register read before the bad
    // line stays.
    EXPECT_EQ(core->GetRelayShortName(10013, kKindRelay), u"");
    EXPECT_EQ(core->GetRelayShortName(1, kKindRegister), u"A");
    core->ResetErrorInfo();
    EXPECT_EQ(core->EditState().relayNameStatus, 0);
}

} // namespace
