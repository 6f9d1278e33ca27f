// The editor's two-language text store: which slot a language number selects, when a file is read, and
// what a lookup answers once both files are joined.
#include "KelvadraCE/portable/CLanguageStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string_view>

#include "KelvadraCE/portable/EditorLanguages.h"

namespace {

using Entries = std::vector<language_text::Entry>;

// Language files by number, parsed by the shared parser; counts the reads.
struct Files {
    std::map<int32_t, std::string> bytes;
    std::vector<int32_t> reads;
    CLanguageStore::FileReader Reader() {
        return [this](int32_t language) -> std::optional<Entries> {
            reads.push_back(language);
            const auto it = bytes.find(language);
            if (it == bytes.end()) return std::nullopt;
            return language_text::ParseFile(
                it->second, [](std::string_view line) { return std::u16string(line.begin(), line.end()); });
        };
    }
};

TEST(LanguageStore, SlotsFollowTheFirstTwoLanguages) {
    Files files;
    CLanguageStore store(files.Reader());
    struct Step {
        int32_t set, slot0, slot1, current;
    };
    const Step steps[] = {{0, 0, -1, 0}, {2, 0, 2, 1}, {0, 0, 2, 0}, {5, 0, 2, 0}, {2, 0, 2, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.set);
        store.SetLanguage(s.set);
        EXPECT_EQ(store.Slot(0), s.slot0);
        EXPECT_EQ(store.Slot(1), s.slot1);
        EXPECT_EQ(store.GetLanguageIndex(), s.current);
    }
}

TEST(LanguageStore, JoinsTheSecondFileAndReadsEachOnce) {
    Files files;
    files.bytes[0] =
        "1030 \"m\", \"Edit\\nmode\"\n1031 \"m\", \"Monitor\"\n 1032 \"x\", \"skipped\"\nx \"a\",\"b\"\n";
    files.bytes[2] = "1030 \"m\", \"Bearbeiten\"\n1099 \"m\", \"Nur zwei\"\n";
    CLanguageStore store(files.Reader());
    store.SetLanguage(0);
    EXPECT_EQ(store.GetText(1030), u"Edit\nmode");
    EXPECT_EQ(store.GetText(1032), u"");
    EXPECT_EQ(store.LoadState(), 2);

    store.SetLanguage(2);
    EXPECT_EQ(store.GetText(1030), u"Bearbeiten");
    EXPECT_EQ(store.GetText(1031), u"Monitor"); // only the first file holds it
    EXPECT_EQ(store.GetText(1099), u"Nur zwei");
    EXPECT_EQ(store.LoadState(), 3);

    store.SetLanguage(0);
    EXPECT_EQ(store.GetText(1030), u"Edit\nmode");
    EXPECT_EQ(store.GetText(1099), u"");
    store.SetLanguage(2);
    EXPECT_EQ(store.GetText(1030), u"Bearbeiten");
    EXPECT_EQ(files.reads, (std::vector<int32_t>{0, 2}));
}

TEST(LanguageStore, ReadsAgainOnceTheLanguageIsKnownOrTheFileAppears) {
    Files files;
    files.bytes[-1] = "1 \"x\", \"none yet\"\n";
    CLanguageStore store(files.Reader());
    EXPECT_EQ(store.GetText(1), u"none yet");
    EXPECT_EQ(store.LoadState(), 1);

    store.SetLanguage(1); // its file is missing: asked again at every lookup, old texts kept
    EXPECT_EQ(store.GetText(1), u"none yet");
    EXPECT_EQ(store.GetText(1), u"none yet");
    files.bytes[1] = "1 \"x\", \"English\"\n";
    EXPECT_EQ(store.GetText(1), u"English");
    EXPECT_EQ(store.LoadState(), 2);
    EXPECT_EQ(files.reads, (std::vector<int32_t>{-1, 1, 1, 1}));
}

TEST(EditorLanguages, FileNamesAndFaces) {
    using namespace editor_languages;
    EXPECT_EQ(LanguageFilePath(u"C:\\x\\", 0), u"C:\\x\\KelvadraCE_JP.LNG");
    EXPECT_EQ(LanguageFilePath(u"", 21), u"KelvadraCE_SK.LNG");
    EXPECT_EQ(FileSuffix(-1), u"_EN.LNG");
    EXPECT_EQ(FileSuffix(22), u"_EN.LNG");
    EXPECT_EQ(FontFace(13), u"Courier New");
    EXPECT_EQ(FontFace(8), u"GulimChe");
    EXPECT_EQ(FontFace(-1), FontFace(1));
    EXPECT_EQ(FontFace(99), u"ＭＳ ゴシック");
    EXPECT_TRUE(LanguageFilePath(std::u16string(250, u'a'), 0).empty());
}

} // namespace
