#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/LadderCheck.h"
#include "Rqd32/model/LadderCompiler.h"
#include "tests/Rqd32/model/LadderFixtures.h"

namespace {

using fx::List;
using namespace ladder_image;

std::unique_ptr<LadderLineStore> StoreOf(const std::vector<uint8_t>& image) {
    auto store = std::make_unique<LadderLineStore>();
    ClearLineStore(*store);
    EXPECT_EQ(LoadImageIntoStore(*store, image.data(), image.size()), 0);
    return store;
}

std::vector<uint32_t> WordsOf(const uint8_t* image) {
    const std::size_t count = image[kWordCountOffset] | image[kWordCountOffset + 1] << 8;
    std::vector<uint32_t> w(count);
    std::memcpy(w.data(), image + kWordsOffset, 4 * count);
    return w;
}

std::vector<uint32_t> Framed(const List& system, const List& user) {
    std::vector<uint32_t> w;
    if (system.Count()) {
        w.insert(w.end(), {kPartOpWord, 0});
        w.insert(w.end(), system.words.begin(), system.words.end());
    }
    if (user.Count()) {
        w.insert(w.end(), {kPartOpWord, 1});
        w.insert(w.end(), user.words.begin(), user.words.end());
    }
    w.insert(w.end(), {kEndOpWord, 0});
    return w;
}

// The module's texts, and the language texts the report uses.
std::u16string Text(int id) {
    static const std::map<int, std::u16string> texts = {{1112, u"System"},
                                                        {1113, u"User"},
                                                        {3001, u"Abnormal end"},
                                                        {3032, u"Ladder program too long"},
                                                        {3064, u"Go to the error line?"}};
    if (id > 4000 && id < 4020) return CheckErrorText(4000 - id);
    const auto it = texts.find(id);
    return it == texts.end() ? u"" : it->second;
}

TEST(LadderCompiler, WorkImageFramesTheSections) {
    const List system = List().Str(10).Out(20), user = List().Str(11).Tmr(5, 9).Out(21);
    struct Case {
        List system, user;
    } cases[] = {{system, user}, {List(), user}, {system, List()}, {List(), List()}};
    for (const Case& c : cases) {
        auto store = StoreOf(fx::ImageOfSections(c.system, c.user));
        LadderWorkImage work;
        ASSERT_EQ(FillWorkImage(*store, work), 0);
        EXPECT_EQ(WordsOf(work.bytes.get()), Framed(c.system, c.user));
        EXPECT_EQ(work.systemWords, c.system.Count());
        EXPECT_EQ(work.userWords, c.user.Count());
    }
}

TEST(LadderCompiler, ASuccessReplacesOnlyTheWords) {
    const List system = List().Str(10).Out(20), user = List().Str(11).Or(12).Out(21);
    auto store = StoreOf(fx::ImageOfSections(system, user));
    // A shared image with a name, flags, registers and an older, longer program.
    std::vector<uint8_t> image = fx::ImageOfWords(std::vector<uint32_t>(40, 0x12345678));
    std::memcpy(image.data() + kNameOffset, "LADDER", 6);
    image[kFlagsOffset] = 0x01;
    image[kRegistersOffset + 10] = 0x77;
    std::vector<uint8_t> expected = image;
    const std::vector<uint32_t> framed = Framed(system, user);
    fx::PutU16(expected, kWordCountOffset, static_cast<uint16_t>(framed.size()));
    for (std::size_t i = 0; i < framed.size(); ++i) fx::PutU32(expected, kWordsOffset + 4 * i, framed[i]);

    CompileFailure failure;
    ASSERT_EQ(CompileLadder(*store, image.data(), image.size(), failure), 0);
    EXPECT_EQ(image, expected);
    EXPECT_EQ(failure.code, 0);

    // Loading the compiled image gives the same store back.
    auto again = StoreOf(image);
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(std::memcmp(again->sections[s].words, store->sections[s].words,
                              4 * static_cast<std::size_t>(store->sections[s].head.wordCount)),
                  0);

    // Both sections empty: END alone.
    auto empty = StoreOf(fx::ImageOfSections(List(), List()));
    ASSERT_EQ(CompileLadder(*empty, image.data(), image.size(), failure), 0);
    EXPECT_EQ(WordsOf(image.data()), (std::vector<uint32_t>{kEndOpWord, 0}));
}

struct Failed {
    int16_t result;
    CompileFailure failure;
};

Failed Compile(const List& system, const List& user) {
    auto store = StoreOf(fx::ImageOfSections(system, user));
    const auto copy = std::make_unique<LadderLineStore>(*store);
    std::vector<uint8_t> image(kImageBytes, 0x5A);
    const std::vector<uint8_t> before = image;
    Failed f;
    f.result = CompileLadder(*store, image.data(), image.size(), f.failure);
    if (f.result != 0) {
        // A failed compile leaves the shared image byte for byte as it was, and never touches the store.
        EXPECT_EQ(image, before);
        EXPECT_EQ(std::memcmp(copy.get(), store.get(), sizeof(LadderLineStore)), 0);
    }
    return f;
}

TEST(LadderCompiler, TheErrorIsPlacedAtItsSectionAndLine) {
    const List good = List().Str(10).Out(20).Str(11).Out(21);
    const List bad = List().Str(12).Out(22).Str(13).Out(10010).Str(14).Out(23); // line 1 writes an input
    struct Case {
        const char* what;
        List system, user;
        int section, line;
    } cases[] = {
        {"in the user section behind a system section", good, bad, 1, 1},
        // Without system words there is no system PART pair in front of the user words.
        {"in the user section alone", List(), bad, 1, 1},
        {"in the system section", bad, good, 0, 1},
    };
    for (const Case& c : cases) {
        const Failed f = Compile(c.system, c.user);
        ASSERT_EQ(f.result, -1) << c.what;
        EXPECT_EQ(f.failure.code, kCheckBadRelay) << c.what;
        EXPECT_EQ(f.failure.section, c.section) << c.what;
        EXPECT_EQ(f.failure.line, c.line) << c.what;
        EXPECT_EQ(f.failure.wordInSection, 6) << c.what;
        EXPECT_EQ(f.failure.instruction, "OUT     #10010") << c.what;
    }

    // The reports of both modes.
    const Failed f = Compile(List(), bad);
    EXPECT_EQ(FormatCompileReport(f.failure, false, Text),
              u"リレ－ナンバ－指定不良\n\nSection : User\nLineNo : 1\nErr MidCode : OUT     #10010");
    EXPECT_EQ(
        FormatCompileReport(f.failure, true, Text),
        u"リレ－ナンバ－指定不良\n\nSection : User\nLineNo : 1\nErr MidCode : OUT     #10010\n\nGo to the "
        u"error line?");
    EXPECT_EQ(CompileReportStyle(false), 0x30);
    EXPECT_EQ(CompileReportStyle(true), 0x34);

    // Other rules, through the compile: the instruction text is the failing one.
    const Failed twice = Compile(List(), List().Str(10).Out(20).StrNot(11).Out(20));
    EXPECT_EQ(twice.failure.code, kCheckRelayTwice);
    EXPECT_EQ(twice.failure.instruction, "OUT     #00020");
    const Failed timer = Compile(List(), List().Str(10).Str(11).Tmr(1, 5).AndStr().Out(20));
    EXPECT_EQ(timer.failure.code, kCheckTimerInSeries);
    EXPECT_EQ(timer.failure.line, 0);
    EXPECT_EQ(timer.failure.instruction, "AND-STR");
    // Words after the last line end: the open block is found at END, which belongs to no section's lines.
    const Failed open = Compile(List(), List().Str(10).Out(20).Str(11));
    EXPECT_EQ(open.failure.code, kCheckUnconnected);
    EXPECT_EQ(open.failure.instruction, "");

    // A message without text falls back to text 3001; an error number of 100 and above uses id n + 2900.
    CompileFailure unknown;
    unknown.code = -17;
    EXPECT_EQ(FormatCompileReport(unknown, false, Text), u"Abnormal end\nErr MidCode : ");
    EXPECT_EQ(CompileMessageId(-1), 4001);
    EXPECT_EQ(CompileMessageId(kErrProgramTooLong), 3032);
}

// A section of exactly `words` words: lines of 4 words, and one of 6 when needed.
List SectionOf(int words) {
    List l;
    while (l.Count() + 4 <= words && words - l.Count() != 6) l.Str(10).Out(20);
    if (words - l.Count() == 6) l.Str(11).Add(kOpMov, {fx::K(1), fx::M(1)});
    EXPECT_EQ(l.Count(), words);
    return l;
}

// Two sections loaded from a crafted image can hold more than the work image: refused, nothing written.
TEST(LadderCompiler, TooLongForTheWorkImage) {
    const Failed f = Compile(SectionOf(30000), SectionOf(29998)); // 60,004 words with the framing
    EXPECT_EQ(f.result, -1);
    EXPECT_EQ(f.failure.code, kErrProgramTooLong);
    EXPECT_EQ(f.failure.section, -1);
    EXPECT_EQ(FormatCompileReport(f.failure, false, Text), u"Ladder program too long\nErr MidCode : ");

    // 60,000 words with the framing still fit.
    auto store = StoreOf(fx::ImageOfSections(SectionOf(30000), SectionOf(29994)));
    LadderWorkImage work;
    EXPECT_EQ(FillWorkImage(*store, work), 0);
    EXPECT_EQ(WordsOf(work.bytes.get()).size(), 60000u);

    // A shared image too small for the words.
    auto small = StoreOf(fx::ImageOfSections(List(), List().Str(10).Out(20)));
    std::vector<uint8_t> image(kWordsOffset + 4 * 5, 0);
    CompileFailure failure;
    EXPECT_EQ(CompileLadder(*small, image.data(), image.size(), failure), -1);
    EXPECT_EQ(failure.code, kErrProgramTooLong);
    EXPECT_EQ(image, std::vector<uint8_t>(kWordsOffset + 4 * 5, 0));
}

TEST(LadderCompiler, TheControlsLadderMarksACompile) {
    std::vector<uint8_t> image = fx::ImageOfSections(List(), List().Str(10).Out(20).Str(11).Out(21));
    CLadderFile ladder;
    ladder.SetImage(image.data(), image.size());
    ASSERT_EQ(ladder.OpenBinary(u"LADDER.BIN"), 0);
    CompileFailure failure;
    EXPECT_EQ(CompileLadder(ladder, failure), 0);
    EXPECT_TRUE(ladder.IsCompileAltFlag());

    ladder.ClearChangeFlags(kChangeCompile);
    ladder.Store().sections[1].words[7] = PackRelayOperand(20); // the second output writes #00020 too
    const std::vector<uint8_t> before = image;
    EXPECT_EQ(CompileLadder(ladder, failure), -1);
    EXPECT_EQ(failure.code, kCheckRelayTwice);
    EXPECT_FALSE(ladder.IsCompileAltFlag());
    EXPECT_EQ(image, before);
}

// Marking the image saved takes over only what the image holds: a change made after the compile that wrote
// it (the editor stays editable while the host writes the image) keeps its flag until a compile holds it.
TEST(LadderCompiler, WriteBinaryMarksSavedOnlyWhatTheCompileWrote) {
    std::vector<uint8_t> image = fx::ImageOfSections(List(), List().Str(10).Out(20));
    CLadderFile ladder;
    ladder.SetImage(image.data(), image.size());
    ASSERT_EQ(ladder.OpenBinary(u"LADDER.BIN"), 0);
    const auto changeLine = [&] { ladder.SetLineStored(); };
    const auto changeHeader = [&] { ASSERT_EQ(ladder.SetSystemRegister(3, 33), 0); };
    const struct Case {
        const char* name;
        std::function<void()> before, after; // around the compile
        uint16_t left;                       // the change flags after WriteBinary
    } cases[] = {
        {"line changed before the compile", changeLine, [] {}, kChangeLoadedBinary},
        {"header changed before the compile", changeHeader, [] {}, kChangeLoadedBinary},
        {"line changed after the compile", [] {}, changeLine, kChangeLoadedBinary | kChangeLadder},
        {"header changed after the compile", [] {}, changeHeader, kChangeLoadedBinary | kChangeSystem},
        {"line changed on both sides", changeLine, changeLine, kChangeLoadedBinary | kChangeLadder},
        // The write stored the line: only the late header is left, and the other way round.
        {"line before the compile, header after", changeLine, changeHeader,
         kChangeLoadedBinary | kChangeSystem},
        {"header before the compile, line after", changeHeader, changeLine,
         kChangeLoadedBinary | kChangeLadder},
    };
    CompileFailure failure;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        ASSERT_EQ(CompileLadder(ladder, failure), 0);
        c.after();
        EXPECT_EQ(ladder.WriteBinary(), 0);
        EXPECT_EQ(ladder.ChangeFlags(), c.left);
        // The next write holds the change and takes it over.
        ASSERT_EQ(CompileLadder(ladder, failure), 0);
        EXPECT_EQ(ladder.WriteBinary(), 0);
        EXPECT_EQ(ladder.ChangeFlags(), kChangeLoadedBinary);
    }
}

} // namespace
