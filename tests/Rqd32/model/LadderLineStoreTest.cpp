/*
 * Tests the line store that keeps a ladder program as two sections of 32-bit words, section 0 for
 * the system ladder and section 1 for the user ladder, and then the file object that owns such a
 * store. Most tests build an image from word lists, load it into the store, move to a line and
 * read or change that line through a record. Moving takes two steps: a probe finds the line's
 * bounds, and a commit makes them current. Reads, inserts, overwrites and deletes then act on the
 * current line of the current section. Cached line ranges live outside the store, so the fixture
 * clears them before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Rqd32/model/CLadderFile.h"
#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/LadderLineStore.h"
#include "tests/Rqd32/model/LadderFixtures.h"
#include "tests/Rqd32/model/ScriptedLadderHost.h"

namespace {

using fx::List;

// A line of `words` words: STR, ANDs, OUT.
List LongLine(int words, int32_t out = 20) {
    List l;
    l.Str(10);
    // STR and OUT take two words each, which leaves words - 4 for the two-word ANDs. LongLine(300)
    // therefore adds 148 of them. An odd length would come out one word short, so callers pass
    // even ones.
    for (int i = 0; i < (words - 4) / 2; ++i) l.And(11);
    l.Out(out);
    return l;
}

// Gives each test an empty store and short wrappers around the store's free functions. The
// wrappers work on whichever section is current, which after the loads here is the user section.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        // The cache belongs to no particular store, so ranges left by an earlier test would
        // otherwise answer a go-to in this one.
        ClearLineRangeCache();
        ClearLineStore(*store);
    }

    void Load(const std::vector<uint8_t>& image) {
        ASSERT_EQ(LoadImageIntoStore(*store, image.data(), image.size()), 0);
    }

    // Reads the current line without moving. A failed read is reported but does not stop the test,
    // and the caller then gets whatever the record holds.
    LadderLineRecord Read() {
        LadderLineRecord r{};
        EXPECT_EQ(TransferLineRecord(*store, r, kTransferRead, false), 0);
        return r;
    }

    // Copies the whole list with no bound, so the list must fit the record's word array. Tests
    // that need a longer list fill the record themselves.
    static LadderLineRecord Record(const List& l) {
        LadderLineRecord r{};
        r.count = static_cast<uint16_t>(l.Count());
        std::memcpy(r.words, l.words.data(), sizeof(uint32_t) * l.words.size());
        return r;
    }

    static std::vector<uint32_t> Words(const LadderLineRecord& r) {
        return std::vector<uint32_t>(r.words, r.words + r.count);
    }

    // Commits only after a successful probe, so a line that does not exist leaves the current line
    // where it was and the error code goes back to the caller.
    int16_t Select(int32_t line) {
        const int16_t r = ProbeLine(*store, line, kProbeGoTo);
        if (r == 0) CommitProbe(*store);
        return r;
    }

    const LadderSectionHead& Head(int section) const { return store->sections[section].head; }

    // Held on the heap because a section can hold 60,000 four-byte words, which makes two sections
    // about 480,000 bytes, a lot for a stack frame.
    std::unique_ptr<LadderLineStore> store = std::make_unique<LadderLineStore>();
};

TEST_F(Store, WordsBeforeAnyPartGoToTheUserLadder) {
    // The image has two four-word lines and no PART marker, so the loader has to pick a section
    // itself: all 8 words land in section 1 and section 0 stays empty.
    Load(fx::ImageOfWords(List().Append(fx::SimpleLine(10, 20)).Append(fx::SimpleLine(11, 21)).words));
    EXPECT_EQ(GetCurrentLadderType(*store), 1);
    EXPECT_EQ(Head(0).wordCount, 0);
    EXPECT_EQ(Head(1).wordCount, 8);
    EXPECT_EQ(Head(1).lineCount, 2);
    EXPECT_EQ(store->totalWords, 8);
    EXPECT_EQ(store->totalLines, 2);
    EXPECT_EQ(store->sections[0].words[0], 0xFFFFFFFFu); // unused words read all ones after a load
    EXPECT_EQ(store->searchValue, 0);
}

TEST_F(Store, EmptyImageGivesTwoEmptySections) {
    Load(fx::ImageOfWords({}));
    EXPECT_EQ(GetCurrentLadderType(*store), 1);
    EXPECT_EQ(GetTotalStepNum(*store), 0);
    EXPECT_EQ(GetTotalLineNum(*store), 0);
    EXPECT_EQ(GetTotalStepNumEx(*store), 0);
    // An empty section reads as an empty line, not as the unused words of its array.
    EXPECT_EQ(Read().count, 0);
    EXPECT_EQ(Select(0), kErrLineNotFound);
}

TEST_F(Store, SectionsMarkersAndEnd) {
    const List system = List().Append(fx::SimpleLine(10, 20));
    const List user = List().Append(fx::SimpleLine(11, 21)).Append(fx::SimpleLine(12, 22));
    Load(fx::ImageOfSections(system, user));
    EXPECT_EQ(Head(0).wordCount, 4);
    EXPECT_EQ(Head(1).wordCount, 8);
    EXPECT_EQ(store->totalWords, 12); // the markers and END are never in the store
    EXPECT_EQ(std::vector<uint32_t>(store->sections[1].words, store->sections[1].words + 8), user.words);

    // A second PART for the same section replaces what the first brought.
    std::vector<uint32_t> w = {ladder_image::kPartOpWord, 1};
    // Both markers name section 1. The first brings 4 words in one line and the second 8 words in
    // two lines. Appending would give 12 words and three lines, so the 8 and 2 below show that the
    // second block starts the section afresh.
    w.insert(w.end(), system.words.begin(), system.words.end());
    w.insert(w.end(), {ladder_image::kPartOpWord, 1});
    w.insert(w.end(), user.words.begin(), user.words.end());
    Load(fx::ImageOfWords(w));
    EXPECT_EQ(Head(1).wordCount, 8);
    EXPECT_EQ(Head(1).lineCount, 2);
    EXPECT_EQ(store->totalLines, 2);
}

TEST_F(Store, FirstLineEndingInAFourWordBoxIsTheCurrentLine) {
    // STR takes words 0 and 1, and the box takes words 2 to 5: its operation word and three
    // operands. The line's last pair, at 4, thus holds only operands, so the end of a line cannot
    // be found by looking for an operation word in its last pair.
    const List line = List().Str(10).Add(kOpAdd, {fx::M(1), fx::K(2), fx::M(3)});
    Load(fx::ImageOfSections(List(), List().Append(line).Append(fx::SimpleLine(11, 21))));
    EXPECT_EQ(Head(1).currentFirst, 0);
    EXPECT_EQ(Head(1).currentLast, 5);
    EXPECT_EQ(Head(1).probeLastPair, 4);
    EXPECT_EQ(Words(Read()), line.words);
}

TEST_F(Store, MalformedImagesAreRefusedAndTheStoreKept) {
    Load(fx::ImageOfSections(fx::SimpleLine(10, 20), fx::SimpleLine(11, 21)));
    // A full copy, so that the byte comparison after each refusal covers the counters and line
    // positions as well as the words.
    auto before = std::make_unique<LadderLineStore>(*store);

    std::vector<uint32_t> bigSection = {ladder_image::kPartOpWord, 0};
    const List line = fx::SimpleLine(10, 20);
    // 15,001 lines of four words make 60,004, one line over what a section may hold.
    for (int i = 0; i < 15001; ++i) bigSection.insert(bigSection.end(), line.words.begin(), line.words.end());
    // The ADD box needs four words, but the list ends after its first pair.
    const std::vector<uint32_t> truncated = {OpWordOf(kOpStr) | 0x2000, 0, OpWordOf(kOpAdd) | 0x1000, 1};
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        std::size_t bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"section 2", fx::ImageOfWords({ladder_image::kPartOpWord, 2, 0x00002000, 0}), 0});
    cases.push_back({"section 15", fx::ImageOfWords({ladder_image::kPartOpWord, 0x1F, 0x00002000, 0}), 0});
    cases.push_back({"count past the image", fx::ImageOfWords({}, 65535), 0});
    // 212 header bytes and 36 more leave room for nine words, one short of the ten that the image
    // declares.
    cases.push_back({"count past a short block", fx::ImageOfWords({}, 10), 212 + 36});
    cases.push_back({"odd count", fx::ImageOfWords({0x00002000, 0, 0x08002000}, 3), 0});
    cases.push_back({"header cut", fx::ImageOfWords({}), 211});
    cases.push_back({"section over 60,000 words", fx::ImageOfWords(bigSection), 0});
    cases.push_back({"operand pair missing", fx::ImageOfWords(truncated), 0});
    for (const Case& c : cases) {
        // A size of 0 in the table stands for the whole image; the other sizes cut it short.
        const std::size_t bytes = c.bytes ? c.bytes : c.image.size();
        // The check alone and the load must agree on each image. The load has to refuse before it
        // writes anything, or the comparison below would find a half-replaced store.
        EXPECT_EQ(CheckLadderImage(c.image.data(), bytes), kErrImageFormat) << c.what;
        EXPECT_EQ(LoadImageIntoStore(*store, c.image.data(), bytes), kErrImageFormat) << c.what;
        EXPECT_EQ(std::memcmp(store.get(), before.get(), sizeof(LadderLineStore)), 0) << c.what;
    }
    EXPECT_EQ(LoadImageIntoStore(*store, nullptr, 0), kErrImageFormat);

    // The largest count a full image holds is accepted; one more pair is not there.
    std::vector<uint32_t> ends;
    // Fills the image with END pairs for as long as a whole pair still fits, so the word count
    // stays even and reaches the upper limit.
    while (ends.size() + 2 <= ladder_image::kMaxWordsInImage)
        ends.insert(ends.end(), {ladder_image::kEndOpWord, 0});
    EXPECT_EQ(CheckLadderImage(fx::ImageOfWords(ends).data(), ladder_image::kImageBytes), 0);
    // A section of exactly 60,000 words is accepted.
    bigSection.resize(2 + 60000);
    EXPECT_EQ(CheckLadderImage(fx::ImageOfWords(bigSection).data(), ladder_image::kImageBytes), 0);
}

TEST_F(Store, ProbeModes) {
    // Lines of 4, 6, 4 and 8 words, then words after the last line end.
    List user;
    // The lines cover words 0-3, 4-9, 10-13 and 14-19. The STR added last takes words 20 and 21
    // and has no line end, so it adds to the word count but not to the line count.
    user.Append(fx::SimpleLine(10, 20)).Append(List().Str(11).And(12).Out(21)).Append(fx::SimpleLine(13, 22));
    user.Append(List().Str(14).Add(kOpMov, {fx::K(1), fx::M(2)}));
    user.Str(15);
    Load(fx::ImageOfSections(List(), user));
    EXPECT_EQ(GetTotalStepNum(*store), 22); // words after the last line end count
    EXPECT_EQ(GetTotalLineNum(*store), 4);

    struct Step {
        int mode;
        int32_t line;
        int16_t result;
        int32_t currentLine, first, last;
    } steps[] = {
        {kProbeNext, 0, 0, 1, 4, 9},
        {kProbeNext, 0, 0, 2, 10, 13},
        {kProbeLast, 0, 0, 3, 14, 19},
        {kProbeNext, 0, 0, 3, 14, 19},
        {kProbeBack, 0, 0, 2, 10, 13},
        {kProbeTop, 0, 0, 0, 0, 3},
        {kProbeBack, 0, 0, 0, 0, 3},
        {kProbeGoTo, 3, 0, 3, 14, 19},
        {kProbeRemeasure, 0, 0, 3, 14, 19},
        {kProbeGoTo, 4, kErrLineNotFound, 3, 14, 19},
        {kProbeGoTo, -1, kErrLineNotFound, 3, 14, 19},
        {kProbeGoTo, 1, 0, 1, 4, 9},
        {kProbeTop, 0, 0, 0, 0, 3},
        {kProbeTop, 0, 0, 0, 0, 3},
        {9, 0, kErrBadMode, 0, 0, 3},
    };
    for (const Step& s : steps) {
        const int16_t r = ProbeLine(*store, s.line, s.mode);
        EXPECT_EQ(r, s.result) << "mode " << s.mode << " line " << s.line;
        // Commits after refused probes too. The unchanged bounds in those rows show that a failed
        // probe leaves nothing behind that a later commit could pick up.
        CommitProbe(*store);
        EXPECT_EQ(GetCurrentLineNo(*store), s.currentLine) << "mode " << s.mode;
        EXPECT_EQ(GetCurrentStepNo(*store), s.first) << "mode " << s.mode;
        EXPECT_EQ(Head(1).currentLast, s.last) << "mode " << s.mode;
    }
    EXPECT_EQ(LineOfWord(*store, 0), 0);
    EXPECT_EQ(LineOfWord(*store, 4), 1);
    EXPECT_EQ(LineOfWord(*store, 8), 1); // the line end itself still belongs to its line
    EXPECT_EQ(LineOfWord(*store, 14), 3);
    // The result is the number of line ends before the word, so here it equals the line count and
    // names no existing line. Callers have to check for that.
    EXPECT_EQ(LineOfWord(*store, 20), 4); // the words after the last line end
    int32_t first = -1, last = -1;
    EXPECT_EQ(LineInstructionRange(*store, 1, first, last), 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 4);
    EXPECT_EQ(LineInstructionRange(*store, 3, first, last), 0);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 8);
    EXPECT_EQ(LineInstructionRange(*store, 4, first, last), kErrLineNotFound);
}

TEST_F(Store, LineRangeCacheAnswersGoToWhileValid) {
    List user;
    for (int i = 0; i < 20; ++i) user.Append(fx::SimpleLine(10, 20 + i));
    Load(fx::ImageOfSections(List(), user));
    CacheLineRanges(*store, 5);
    // While the cache is valid mode 5 takes the cached bounds without walking the words.
    store->sections[1].words[5 * 4] = OpWordOf(kOpOut); // line 5 now ends one pair earlier
    // The answer is the old start, 7 * 4 = 28, although the words have changed. Code that writes
    // words directly must clear the cache, or a go-to returns outdated bounds.
    ASSERT_EQ(Select(7), 0);
    EXPECT_EQ(GetCurrentStepNo(*store), 28);
    ASSERT_EQ(Select(15), 0); // not cached: scanned, and the changed word shifts the lines
    EXPECT_EQ(GetCurrentStepNo(*store), 56);
    ClearLineRangeCache();
    ASSERT_EQ(Select(7), 0);
    EXPECT_EQ(GetCurrentStepNo(*store), 24);
}

TEST_F(Store, ReadKeepsLongLinesWhole) {
    // 1032 words is the longest line a record takes. The line one pair longer can still be loaded
    // and selected; only reading it fails, with an error instead of a shortened line.
    const List l300 = LongLine(300);
    const List l1032 = LongLine(1032);
    const List l1034 = LongLine(1034);
    Load(fx::ImageOfSections(List(), List().Append(l300).Append(l1032).Append(l1034)));
    EXPECT_EQ(Words(Read()), l300.words);
    ASSERT_EQ(Select(1), 0);
    EXPECT_EQ(Words(Read()), l1032.words);
    ASSERT_EQ(Select(2), 0);
    LadderLineRecord r{};
    EXPECT_EQ(TransferLineRecord(*store, r, kTransferRead, false), kErrLineTooLong);
}

TEST_F(Store, InsertAfterAndBefore) {
    Load(fx::ImageOfSections(List(), List().Append(fx::SimpleLine(10, 20)).Append(fx::SimpleLine(11, 21))));
    LadderLineRecord rec = Record(List().Str(12).And(13).Out(22));
    ASSERT_EQ(TransferLineRecord(*store, rec, kTransferInsert, false), 0);
    EXPECT_EQ(GetCurrentLineNo(*store), 1);
    EXPECT_EQ(GetCurrentStepNo(*store), 4);
    EXPECT_EQ(Head(1).currentLast, 9);
    EXPECT_EQ(Head(1).probeLine, 1);
    EXPECT_EQ(GetTotalLineNum(*store), 3);
    EXPECT_EQ(store->totalWords, 14);
    EXPECT_EQ(Words(Read()), std::vector<uint32_t>(rec.words, rec.words + 6));

    LadderLineRecord first = Record(fx::SimpleLine(14, 24));
    ASSERT_EQ(Select(0), 0);
    ASSERT_EQ(TransferLineRecord(*store, first, kTransferInsert, true), 0);
    ASSERT_EQ(Select(0), 0);
    EXPECT_EQ(Words(Read()), fx::SimpleLine(14, 24).words);
    ASSERT_EQ(Select(3), 0);
    EXPECT_EQ(Words(Read()), fx::SimpleLine(11, 21).words);
    EXPECT_EQ(store->totalLines, 4);
}

TEST_F(Store, InsertIntoAnEmptySectionMakesLineZero) {
    // Only the system section has a line, so there is no current line to insert after. The
    // section's own totals count the new line alone, while the store's totals include the system
    // line: 2 lines and 8 words.
    Load(fx::ImageOfSections(fx::SimpleLine(10, 20), List()));
    LadderLineRecord rec = Record(fx::SimpleLine(11, 21));
    ASSERT_EQ(TransferLineRecord(*store, rec, kTransferInsert, false), 0);
    EXPECT_EQ(GetTotalLineNum(*store), 1);
    EXPECT_EQ(GetTotalStepNum(*store), 4);
    EXPECT_EQ(store->totalLines, 2);
    EXPECT_EQ(store->totalWords, 8);
    EXPECT_EQ(Words(Read()), fx::SimpleLine(11, 21).words);
}

TEST_F(Store, RecordsThatAreNotOneLineAreRefused) {
    Load(fx::ImageOfSections(List(), fx::SimpleLine(10, 20)));
    const List bad[] = {
        List(),                                                               // no words
        List().Str(10),                                                       // no line end
        List().Append(fx::SimpleLine(10, 20)).Append(fx::SimpleLine(11, 21)), // two lines
        List().Str(10).Out(20).Str(11),                                       // words after the line end
        List().Str(10).Raw(OpWordOf(kOpAdd)).Raw(1).Raw(2),                   // the box lacks its last word
        List().Add(kOpPart, {fx::K(0)}).Append(fx::SimpleLine(10, 20)),       // a section marker inside
        LongLine(1034),
    };
    for (const List& l : bad) {
        LadderLineRecord rec{};
        rec.count = static_cast<uint16_t>(l.Count());
        // The record's array is filled with at most 1032 words while count keeps the full length.
        // The 1034-word case is thus refused for its count, without the test writing past the
        // array.
        std::copy_n(l.words.begin(), std::min<std::size_t>(l.words.size(), 1032), rec.words);
        // The error tells which operation was refused, not what is wrong with the record: each bad
        // record gives one code for an insert and another for an overwrite.
        EXPECT_EQ(TransferLineRecord(*store, rec, kTransferInsert, false), kErrAddFailed) << l.Count();
        EXPECT_EQ(TransferLineRecord(*store, rec, kTransferOverwrite, false), kErrChangeFailed) << l.Count();
    }
    EXPECT_EQ(store->totalWords, 4);
    EXPECT_EQ(store->totalLines, 1);
}

TEST_F(Store, DeleteAndItsRefusals) {
    // Delete works on the current line and needs nothing from the record, so an empty one will do.
    LadderLineRecord unused{};
    Load(fx::ImageOfSections(fx::SimpleLine(10, 20), List()
                                                         .Append(fx::SimpleLine(11, 21))
                                                         .Append(List().Str(12).And(13).Out(22))
                                                         .Append(fx::SimpleLine(14, 24))));
    ASSERT_EQ(Select(2), 0);
    ASSERT_EQ(TransferLineRecord(*store, unused, kTransferDelete, false), 0);
    // The new last line becomes current.
    EXPECT_EQ(GetCurrentLineNo(*store), 1);
    EXPECT_EQ(Words(Read()), List().Str(12).And(13).Out(22).words);
    ASSERT_EQ(Select(0), 0);
    ASSERT_EQ(TransferLineRecord(*store, unused, kTransferDelete, false), 0);
    EXPECT_EQ(GetCurrentLineNo(*store), 0);
    EXPECT_EQ(Words(Read()), List().Str(12).And(13).Out(22).words);
    EXPECT_EQ(store->totalWords, 10);
    EXPECT_EQ(store->totalLines, 2);
    // The only line of a section stays.
    EXPECT_EQ(TransferLineRecord(*store, unused, kTransferDelete, false), kErrDeleteRefused);
    store->currentSection = 0;
    EXPECT_EQ(TransferLineRecord(*store, unused, kTransferDelete, false), kErrDeleteRefused);
    EXPECT_EQ(TransferLineRecord(*store, unused, 9, false), kErrBadMode);
    EXPECT_EQ(TransferLineRecord(*store, unused, -1, false), kErrBadMode);
    // Only 0 and 1 are sections. With any other value the functions called below return -1 instead
    // of indexing past the two sections.
    store->currentSection = 2;
    EXPECT_EQ(TransferLineRecord(*store, unused, kTransferRead, false), -1);
    EXPECT_EQ(GetTotalStepNum(*store), -1);
    EXPECT_EQ(GetCurrentLineNo(*store), -1);
    EXPECT_EQ(ProbeLine(*store, 0, kProbeTop), -1);
}

TEST_F(Store, OverwriteLengthensAndShortens) {
    Load(fx::ImageOfSections(
        List(),
        List().Append(fx::SimpleLine(10, 20)).Append(fx::SimpleLine(11, 21)).Append(fx::SimpleLine(12, 22))));
    ASSERT_EQ(Select(1), 0);
    LadderLineRecord longer = Record(List().Str(13).And(14).And(15).Out(23));
    ASSERT_EQ(TransferLineRecord(*store, longer, kTransferOverwrite, false), 0);
    EXPECT_EQ(Head(1).currentLast, 11);
    EXPECT_EQ(Head(1).probeLastPair, 10);
    EXPECT_EQ(store->totalWords, 16);
    ASSERT_EQ(Select(2), 0);
    EXPECT_EQ(Words(Read()), fx::SimpleLine(12, 22).words);
    ASSERT_EQ(Select(1), 0);
    LadderLineRecord shorter = Record(fx::SimpleLine(16, 26));
    ASSERT_EQ(TransferLineRecord(*store, shorter, kTransferOverwrite, false), 0);
    EXPECT_EQ(store->totalWords, 12);
    EXPECT_EQ(GetTotalLineNum(*store), 3);
    ASSERT_EQ(Select(2), 0);
    EXPECT_EQ(Words(Read()), fx::SimpleLine(12, 22).words);
}

// Fills the store to `total` words: simple lines in the user section, then one longer line.
void FillTo(std::unique_ptr<LadderLineStore>& store, int total) {
    List user;
    int words = 0;
    while (total - words >= 10) {
        user.Append(fx::SimpleLine(10, 20));
        words += 4;
    }
    user.Append(LongLine(total - words));
    const auto image = fx::ImageOfSections(List(), user);
    ASSERT_EQ(LoadImageIntoStore(*store, image.data(), image.size()), 0);
    ASSERT_EQ(store->totalWords, total);
}

TEST_F(Store, TheStoreHoldsAtMost39994Words) {
    FillTo(store, 39994);
    LadderLineRecord four = Record(fx::SimpleLine(11, 21));
    const auto before = std::make_unique<LadderLineStore>(*store);
    EXPECT_EQ(TransferLineRecord(*store, four, kTransferInsert, false), kErrStoreFull);
    EXPECT_EQ(TransferLineRecord(*store, four, kTransferInsert, true), kErrStoreFull);
    // The limit must be checked before any words move: a refused insert leaves the store identical
    // byte for byte.
    EXPECT_EQ(std::memcmp(store.get(), before.get(), sizeof(LadderLineStore)), 0);
    // An overwrite that does not lengthen the line is still accepted; one that does is refused.
    EXPECT_EQ(TransferLineRecord(*store, four, kTransferOverwrite, false), 0);
    // Two words more than the line it replaces would give 39,996, so the growth is what counts,
    // not the length of the record.
    LadderLineRecord six = Record(List().Str(11).And(12).Out(21));
    EXPECT_EQ(TransferLineRecord(*store, six, kTransferOverwrite, false), kErrStoreFull);

    FillTo(store, 39990);
    // 39,990 + 4 lands exactly on the limit and is accepted; the same insert again is refused.
    EXPECT_EQ(TransferLineRecord(*store, four, kTransferInsert, false), 0);
    EXPECT_EQ(store->totalWords, 39994);
    EXPECT_EQ(TransferLineRecord(*store, four, kTransferInsert, false), kErrStoreFull);

    // The empty section counts against the same limit.
    FillTo(store, 39992);
    store->currentSection = 0;
    // 39,992 + 4 = 39,996 is over the limit although the current section is empty, because the sum
    // covers both sections.
    EXPECT_EQ(TransferLineRecord(*store, four, kTransferInsert, false), kErrStoreFull);
    EXPECT_EQ(GetTotalLineNum(*store), 0);
}

TEST(LadderFile, OpenBinaryReplacesTheStoreAndSetsTheFlags) {
    ScriptedLadderHost host;
    CLadderFile file;
    file.SetHost(&host);
    // A new file object starts on the system section with a search value of -1; loading an image
    // selects the user section and sets the value to 0.
    EXPECT_EQ(GetCurrentLadderType(file.Store()), 0);
    EXPECT_EQ(file.Store().searchValue, -1);
    EXPECT_FALSE(file.IsLoaded());

    auto image = fx::ImageOfSections(fx::SimpleLine(10, 20),
                                     List().Append(fx::SimpleLine(11, 21)).Append(fx::SimpleLine(12, 22)));
    file.SetImage(image.data(), image.size());
    // Sets flags, an edit mode and a cursor position beforehand, so that the checks after opening
    // show them being reset and not merely still at their defaults.
    file.SetChangeFlags(kChangeLine | kChangeLadder | kChangeSystem | kChangeCompile | kChangeRelayName);
    file.SetEditMode(kModeDeletePart);
    file.MoveCursor(4, 5, false);
    ASSERT_EQ(file.OpenBinary(u"LADDER.BIN"), 0);
    EXPECT_TRUE(file.IsLoaded());
    EXPECT_EQ(file.ChangeFlags(), kChangeLoadedBinary);
    EXPECT_TRUE(file.IsLoadBinaryLadder());
    EXPECT_FALSE(file.IsLoadTextLadder());
    // The scroll range follows the two lines of the user section, not the three lines of both
    // sections. The step total further down does count both: 4 + 8 = 12.
    EXPECT_EQ(host.scrollRange, 2);
    // The view starts again: cursor home, no highlight.
    EXPECT_EQ(file.Cursor(), (LadderCellPos{0, 0}));
    EXPECT_FALSE(file.IsHighlightShown());
    EXPECT_FALSE(file.CellObj(4, 5).IsHighlighted());
    EXPECT_EQ(file.GetFileName(), u"LADDER.BIN");
    EXPECT_TRUE(file.IsUserLadType());
    EXPECT_EQ(file.GetTotalStepNumEx(), 12);
    EXPECT_EQ(file.GetMaxStepNum(), 60000);

    // A refused image keeps the store, the flags and the name.
    file.SetChangeFlags(kChangeLine);
    // Section 3 does not exist, so the open fails. The line flag set just before must survive,
    // since the unstored edit still belongs to the program that stays loaded.
    std::vector<uint8_t> bad = fx::ImageOfWords({ladder_image::kPartOpWord, 3});
    file.SetImage(bad.data(), bad.size());
    EXPECT_EQ(file.OpenBinary(u"OTHER.BIN"), kErrImageFormat);
    EXPECT_EQ(file.GetFileName(), u"LADDER.BIN");
    EXPECT_TRUE(file.IsLineAltFlag());
    EXPECT_EQ(file.GetTotalStepNumEx(), 12);
    // The view starts again: cursor home, no highlight.
    EXPECT_EQ(file.Cursor(), (LadderCellPos{0, 0}));
    EXPECT_FALSE(file.IsHighlightShown());
    EXPECT_FALSE(file.CellObj(4, 5).IsHighlighted());

    file.SetImage(image.data(), image.size());
    // A name of 260 characters does not make the open fail; the file loads and its name is left
    // empty instead of being cut. 259 characters is the longest name kept.
    ASSERT_EQ(file.OpenBinary(std::u16string(260, u'x')), 0);
    EXPECT_EQ(file.GetFileName(), u"");
    ASSERT_EQ(file.OpenBinary(std::u16string(259, u'x')), 0);
    EXPECT_EQ(file.GetFileName().size(), 259u);
    file.ResetLoadFileName();
    EXPECT_EQ(file.GetFileName(), u"");
}

TEST(LadderFile, WriteBinaryRefusesAnUnstoredEdit) {
    ScriptedLadderHost host;
    CLadderFile file;
    file.SetHost(&host);
    file.SetChangeFlags(kChangeLine | kChangeLadder | kChangeSystem | kChangeCompile | kChangeLoadedBinary);
    // While the line flag is set, the grid holds an edit that is not yet in the store, so writing
    // stops with an alert. The message number is the error code plus 2900.
    EXPECT_EQ(file.WriteBinary(), -1);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0].text, host.LanguageText(kErrUnstoredEdit + 2900) + u"\n");
    // Clears the line flag and leaves the ladder flag set, which lets the write go ahead. Of the
    // flags still set, the write clears only the compile flag.
    file.SetLineStored();
    EXPECT_FALSE(file.IsLineAltFlag());
    EXPECT_TRUE(file.IsLadderAltFlag());
    EXPECT_EQ(file.WriteBinary(), 0);
    // No compile wrote the stored line into the image: it still counts as changed.
    EXPECT_EQ(file.ChangeFlags(), kChangeLoadedBinary | kChangeLadder | kChangeSystem);
}

} // namespace
