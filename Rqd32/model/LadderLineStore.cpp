/*
 * Holds a ladder program as plain instruction words in two sections, loads it from a compiled
 * image, and reads, inserts, deletes or overwrites one line at a time. A line's length is not
 * stored: it runs up to and including its output instruction, so lines are found by walking from
 * instruction to instruction. ProbeLine moves a section's probe position, CommitProbe makes that
 * the current line, and TransferLineRecord works on the current line. The edits keep the section's
 * word and line counts and the store's totals in step. The module's range cache answers line
 * lookups without a walk while it is valid.
 */
#include "Rqd32/model/LadderLineStore.h"

#include <algorithm>
#include <cstring>

#include "Rqd32/model/InstructionSet.h"
#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/PartsTable.h"

namespace {

struct LineRange {
    // Here lastPair is the index of the first word of the line's final word pair, so the line's
    // last word is lastPair + 1. A line of -1 marks an unused entry.
    int32_t line, first, lastPair;
};

// One cache for the module: the preview painting fills it before it draws and clears it after.
struct LineRangeCache {
    bool valid = false;
    LineRange entries[kCachedLineRanges];
};
// The entries hold bare word positions with no note of the section or store they came from. They
// must be cleared before words move or another section is looked up, or GoToLine returns stale
// ranges.
LineRangeCache g_cache;

uint32_t ReadU32(const uint8_t* p) {
    // Assembles little-endian bytes one at a time, so the image needs no alignment. The casts come
    // before the shifts because a top byte of 0x80 or more would not fit a signed int after a
    // shift by 24.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

LadderSection* CurrentSection(LadderLineStore& store) {
    // A section number above 1 gives null, which the public functions turn into -1 or into doing
    // nothing.
    return store.currentSection <= 1 ? &store.sections[store.currentSection] : nullptr;
}

const LadderSection* CurrentSection(const LadderLineStore& store) {
    return store.currentSection <= 1 ? &store.sections[store.currentSection] : nullptr;
}

// The section's word count, clamped to its array: every walk reads only below it.
int32_t WordCount(const LadderSection& s) { return std::clamp(s.head.wordCount, 0, kSectionWords); }

// The line that starts at word `i`: its last pair and the word after it. False when the words end before a
// line end, or a four-word line end lacks its operand pair (words that belong to no line).
bool NextLine(const LadderSection& s, int32_t i, int32_t& lastPair, int32_t& next) {
    const int32_t w = WordCount(s);
    if (i < 0) return false;
    while (i <= w - 1) {
        const uint32_t op = s.words[i];
        int32_t pair = i;
        // An instruction takes two words, or four when it has an operand pair. With a two-word
        // contact at 0 and a four-word output at 2, the output's pair is 4, so lastPair becomes 4
        // and next 6.
        if (HasOperandPair(op)) pair = i + 2;
        if (IsLineEnd(op)) {
            if (pair + 1 > w - 1) return false;
            lastPair = pair;
            next = pair + 2;
            return true;
        }
        i = pair + 2;
    }
    return false;
}

// Forward scan for line n from word `start`, where `c` lines end before that word.
int16_t ScanForLine(LadderSection& s, int32_t n, int32_t start, int32_t c) {
    int32_t i = start;
    // A negative n never enters the loop and reports the line as not found. The probe fields are
    // written only on success, so a failed scan leaves the probe where it was.
    while (c <= n) {
        int32_t lastPair, next;
        if (!NextLine(s, i, lastPair, next)) return kErrLineNotFound;
        if (c == n) {
            s.head.probeFirst = i;
            s.head.probeLastPair = lastPair;
            s.head.probeLine = n;
            return 0;
        }
        i = next;
        ++c;
    }
    return kErrLineNotFound;
}

int16_t GoToLine(LadderSection& s, int32_t n) {
    if (g_cache.valid) {
        for (const LineRange& e : g_cache.entries) {
            // The second test keeps a request for line -1 from matching an unused entry. A line
            // outside the cached range falls through to the full scan.
            if (e.line == n && e.line >= 0) {
                s.head.probeFirst = e.first;
                s.head.probeLastPair = e.lastPair;
                s.head.probeLine = n;
                return 0;
            }
        }
    }
    return ScanForLine(s, n, 0, 0);
}

void StandOnFirstLine(LadderSection& s) {
    LadderSectionHead& h = s.head;
    // A section without a complete line keeps all positions at 0, so readers have to look at
    // lineCount first.
    h.currentFirst = h.currentLast = h.currentLine = 0;
    h.probeFirst = h.probeLastPair = h.probeLine = 0;
    int32_t lastPair, next;
    if (h.lineCount > 0 && NextLine(s, 0, lastPair, next)) {
        h.probeLastPair = lastPair;
        h.currentLast = lastPair + 1;
    }
}

// Opens a gap of `count` words at `at`, moving the words from there to the end of the section up.
void OpenGap(LadderSection& s, int32_t at, int32_t count) {
    const int32_t w = WordCount(s);
    // The regions overlap, hence memmove. The caller must have checked that the words plus the gap
    // fit the section's array, and it raises wordCount itself afterwards.
    std::memmove(&s.words[at + count], &s.words[at], sizeof(uint32_t) * static_cast<std::size_t>(w - at));
}

bool CurrentLineInSection(const LadderSection& s) {
    const LadderSectionHead& h = s.head;
    // The edits rely on this for their move lengths: with currentLast at most the last used word,
    // the tail after the line can be empty but never negative.
    return h.currentFirst >= 0 && h.currentFirst <= h.currentLast && h.currentLast <= WordCount(s) - 1;
}

// A section without a complete line: the record becomes its line 0, ahead of any words that belong to no
// line.
int16_t WriteFirstLine(LadderLineStore& store, LadderSection& s, const LadderLineRecord& record) {
    const int32_t count = record.count;
    const int32_t w = WordCount(s);
    // Two limits apply, one for both sections together and one for this section's array. Both are
    // tested before anything is moved, so a refusal leaves the store unchanged.
    if (store.totalWords + count > kMaxStoreWords || w + count > kSectionWords) return kErrStoreFull;
    OpenGap(s, 0, count);
    std::memcpy(&s.words[0], record.words, sizeof(uint32_t) * static_cast<std::size_t>(count));
    LadderSectionHead& h = s.head;
    h.wordCount = w + count;
    store.totalWords += count;
    h.lineCount = 1;
    store.totalLines += 1;
    h.currentFirst = 0;
    h.currentLast = count - 1;
    h.currentLine = 0;
    h.probeFirst = 0;
    // The record has passed IsSingleLine, so count is at least 2. For a record of six words the
    // current line spans words 0 to 5 and its last pair starts at 4.
    h.probeLastPair = count - 2;
    h.probeLine = 0;
    return 0;
}

int16_t ReadLine(const LadderSection& s, LadderLineRecord& record) {
    const LadderSectionHead& h = s.head;
    if (h.lineCount <= 0) {
        // An empty section reads as an empty line, never as the unused words of its array.
        record.count = 0;
        return 0;
    }
    if (!CurrentLineInSection(s)) return kErrLineNotFound;
    const int32_t count = h.currentLast - h.currentFirst + 1;
    if (count > kLineRecordWords)
        return kErrLineTooLong; // refused rather than cut: an edit or copy of a cut line would lose words
    record.count = static_cast<uint16_t>(count);
    std::memcpy(record.words, &s.words[h.currentFirst], sizeof(uint32_t) * static_cast<std::size_t>(count));
    return 0;
}

int16_t InsertLine(LadderLineStore& store, LadderSection& s, const LadderLineRecord& record, bool before) {
    // Only a record holding exactly one complete line gets in; otherwise adding one to the line
    // counts would no longer match the words.
    if (!IsSingleLine(record.words, record.count)) return kErrAddFailed;
    LadderSectionHead& h = s.head;
    if (h.lineCount <= 0) return WriteFirstLine(store, s, record);
    const int32_t count = record.count;
    const int32_t w = WordCount(s);
    if (store.totalWords + count > kMaxStoreWords || w + count > kSectionWords) return kErrStoreFull;
    // With the current line in words 4 to 7, inserting before puts the record at word 4 and
    // inserting after puts it at word 8.
    const int32_t at = before ? h.currentFirst : h.currentLast + 1;
    if (before ? (at < 0 || at > w) : (h.currentLast < 0 || h.currentLast > w - 1)) return kErrLineNotFound;
    OpenGap(s, at, count);
    std::memcpy(&s.words[at], record.words, sizeof(uint32_t) * static_cast<std::size_t>(count));
    h.wordCount = w + count;
    store.totalWords += count;
    h.lineCount += 1;
    store.totalLines += 1;
    h.currentLine += 1;
    // After an insert behind the current line, the new line becomes the current one and the probe
    // follows it. A six-word record at word 8 gives currentLast 13 and probeLastPair 12.
    if (!before) {
        h.currentFirst = at;
        h.currentLast = at + count - 1;
        h.probeFirst = at;
        h.probeLastPair = at + count - 2;
        h.probeLine = h.currentLine;
    }
    return 0;
}

int16_t DeleteLine(LadderLineStore& store, LadderSection& s) {
    LadderSectionHead& h = s.head;
    // The last remaining line cannot be deleted, so this operation never empties a section.
    if (h.lineCount < 2 || h.wordCount <= 1) return kErrDeleteRefused;
    if (!CurrentLineInSection(s)) return kErrLineNotFound;
    const uint8_t firstOp = OpCodeOf(s.words[h.currentFirst]);
    if (firstOp == kOpEnd || firstOp == kOpPart) return kErrDeleteRefused;
    const int32_t w = WordCount(s);
    const int32_t removed = h.currentLast - h.currentFirst + 1;
    std::memmove(&s.words[h.currentFirst], &s.words[h.currentLast + 1],
                 sizeof(uint32_t) * static_cast<std::size_t>(w - h.currentLast - 1));
    h.wordCount = w - removed;
    store.totalWords -= removed;
    h.lineCount -= 1;
    store.totalLines -= 1;
    h.currentLine = std::min(h.currentLine, h.lineCount - 1);
    // The old word range is meaningless after the move, so the line is looked up again by number
    // and the probe is committed as the current line.
    const int16_t r = GoToLine(s, h.currentLine);
    if (r == 0) CommitProbe(store);
    return r;
}

int16_t OverwriteLine(LadderLineStore& store, LadderSection& s, const LadderLineRecord& record) {
    if (!IsSingleLine(record.words, record.count)) return kErrChangeFailed;
    LadderSectionHead& h = s.head;
    if (h.lineCount <= 0) return WriteFirstLine(store, s, record);
    if (!CurrentLineInSection(s)) return kErrLineNotFound;
    const int32_t count = record.count;
    const int32_t w = WordCount(s);
    const int32_t old = h.currentLast - h.currentFirst + 1;
    // Only the difference counts against the limits, so a shorter or equally long record does not
    // increase the use of a full section.
    const int32_t delta = count - old;
    if (store.totalWords + delta > kMaxStoreWords || w + delta > kSectionWords) return kErrStoreFull;
    // The tail has to move before the record is copied, or a longer record would overwrite the
    // start of the next line. With 12 words and the current line in 4 to 7, a six-word record
    // shifts words 8 to 11 to 10 to 13, and currentLast becomes 9.
    std::memmove(&s.words[h.currentFirst + count], &s.words[h.currentLast + 1],
                 sizeof(uint32_t) * static_cast<std::size_t>(w - h.currentLast - 1));
    std::memcpy(&s.words[h.currentFirst], record.words, sizeof(uint32_t) * static_cast<std::size_t>(count));
    h.wordCount = w + delta;
    store.totalWords += delta;
    h.currentLast = h.currentFirst + count - 1;
    h.probeFirst = h.currentFirst;
    h.probeLastPair = h.currentLast - 1;
    h.probeLine = h.currentLine;
    return 0;
}

} // namespace

// The parts table decides what ends a line: any part with an output group bit does.
bool IsLineEnd(uint32_t opWord) { return (GetPartGroup(opWord) & kGroupOutput) != 0; }

bool HasOperandPair(uint32_t opWord) {
    const InstructionDesc* d = FindInstructionDesc(opWord);
    // An op word without a descriptor counts as a two-word instruction, so a walk still advances
    // past it.
    return d && d->operandCount > 1;
}

void ClearLineStore(LadderLineStore& store) {
    std::memset(&store, 0, sizeof store);
    store.searchValue = -1;
}

int16_t CheckLadderImage(const uint8_t* image, std::size_t imageBytes) {
    using namespace ladder_image;
    if (!image || imageBytes < kWordsOffset) return kErrImageFormat;
    const std::size_t count = ReadU16(image + kWordCountOffset);
    // Dividing the available bytes by four checks the claimed count without reading past the
    // buffer. An odd count is refused because everything is stored in pairs.
    if (count > (imageBytes - kWordsOffset) / 4 || count % 2 != 0) return kErrImageFormat;
    const uint8_t* words = image + kWordsOffset;
    int32_t sectionWords[2] = {0, 0};
    int target = 1;
    // Set while the next pair is the second half of a four-word instruction. That pair is operand
    // data and must not be taken for an op word or a section marker, even if its bits look like
    // one.
    bool pending = false;
    for (std::size_t i = 0; i < count; i += 2) {
        const uint32_t op = ReadU32(words + 4 * i);
        if (!pending && OpCodeOf(op) == kOpPart) {
            const uint32_t section = ReadU32(words + 4 * (i + 1)) & 0xF;
            if (section > 1) return kErrImageFormat; // the store has only the system and the user section
            target = static_cast<int>(section);
            // A repeated marker for a section starts that section over, and the loader resets its
            // counts in the same way, so only the words after the last marker count.
            sectionWords[target] = 0;
            continue;
        }
        if (!pending && OpCodeOf(op) == kOpEnd) continue;
        if (sectionWords[target] + 2 > kSectionWords) return kErrImageFormat;
        sectionWords[target] += 2;
        pending = !pending && HasOperandPair(op);
    }
    // An image that stops between the two halves of a four-word instruction is refused.
    return pending ? kErrImageFormat : 0;
}

// The whole image is checked before the store is touched, so a refused image leaves the old
// program in place. The loop then follows the same marker and pending rules as CheckLadderImage,
// which is why it needs no bounds tests of its own.
int16_t LoadImageIntoStore(LadderLineStore& store, const uint8_t* image, std::size_t imageBytes) {
    const int16_t check = CheckLadderImage(image, imageBytes);
    if (check != 0) return check;
    std::memset(&store, 0, sizeof store);
    for (LadderSection& s : store.sections) std::memset(s.words, 0xFF, sizeof s.words);
    store.currentSection = 1;

    const std::size_t count = ReadU16(image + ladder_image::kWordCountOffset);
    const uint8_t* words = image + ladder_image::kWordsOffset;
    // Words ahead of any section marker go to section 1.
    int target = 1;
    bool pending = false;
    for (std::size_t i = 0; i < count; i += 2) {
        const uint32_t op = ReadU32(words + 4 * i);
        LadderSectionHead& h = store.sections[target].head;
        if (!pending && OpCodeOf(op) == kOpPart) {
            target = static_cast<int>(ReadU32(words + 4 * (i + 1)) & 0xF);
            store.sections[target].head.wordCount = 0;
            store.sections[target].head.lineCount = 0;
            continue;
        }
        // End markers are dropped and take no room in the section.
        if (!pending && OpCodeOf(op) == kOpEnd) continue;
        LadderSection& s = store.sections[target];
        s.words[h.wordCount] = op;
        s.words[h.wordCount + 1] = ReadU32(words + 4 * (i + 1));
        h.wordCount += 2;
        // Lines are counted at the op word of their closing instruction; its operand pair is
        // skipped through pending.
        if (!pending && IsLineEnd(op)) h.lineCount += 1;
        pending = !pending && HasOperandPair(op);
    }
    for (LadderSection& s : store.sections) {
        store.totalWords += s.head.wordCount;
        store.totalLines += s.head.lineCount;
        StandOnFirstLine(s);
    }
    return 0;
}

// Moves only the probe, so a caller can look at other lines and leave the current one alone until
// CommitProbe. Stepping past the first or last line returns 0 and stays put.
int16_t ProbeLine(LadderLineStore& store, int32_t line, int mode) {
    LadderSection* s = CurrentSection(store);
    if (!s) return -1;
    LadderSectionHead& h = s->head;
    const int32_t p = h.probeLine;
    const int32_t l = h.lineCount;
    switch (mode) {
    case kProbeTop:
        if (p == 0) {
            h.probeFirst = h.currentFirst;
            h.probeLastPair = h.currentLast - 1;
            return 0;
        }
        return ScanForLine(*s, 0, 0, 0);
    case kProbeRemeasure:
        // Starts at the probe's own first word and finds only its end again, so probeFirst must
        // still be the start of a line.
        return ScanForLine(*s, p, h.probeFirst, p);
    case kProbeNext:
        if (p >= l - 1) return 0;
        // The next line begins two words after the last pair of this one, so only a single line is
        // walked.
        return ScanForLine(*s, p + 1, h.probeLastPair + 2, p + 1);
    case kProbeBack:
        if (p <= 0) return 0;
        // Words cannot be walked backward, since an instruction's length is known only from its op
        // word. Stepping back therefore uses the cache or scans from the top.
        return GoToLine(*s, p - 1);
    case kProbeLast:
        if (p >= l - 1) return 0;
        return ScanForLine(*s, l - 1, 0, 0);
    case kProbeGoTo:
        return GoToLine(*s, line);
    default:
        return kErrBadMode;
    }
}

void CommitProbe(LadderLineStore& store) {
    LadderSection* s = CurrentSection(store);
    if (!s) return;
    LadderSectionHead& h = s->head;
    h.currentFirst = h.probeFirst;
    h.currentLast = h.probeLastPair + 1;
    h.currentLine = h.probeLine;
}

// All modes work on the current line, not the probe. The before flag matters only for an insert,
// and a delete does not use the record.
int16_t TransferLineRecord(LadderLineStore& store, LadderLineRecord& record, int mode, bool before) {
    LadderSection* s = CurrentSection(store);
    if (!s) return -1;
    switch (mode) {
    case kTransferRead:
        return ReadLine(*s, record);
    case kTransferInsert:
        return InsertLine(store, *s, record, before);
    case kTransferDelete:
        return DeleteLine(store, *s);
    case kTransferOverwrite:
        return OverwriteLine(store, *s, record);
    default:
        return kErrBadMode;
    }
}

bool IsSingleLine(const uint32_t* words, int32_t count) {
    if (!words || count < 2 || count > kLineRecordWords) return false;
    int32_t i = 0;
    while (i < count) {
        const uint32_t op = words[i];
        const int32_t length = HasOperandPair(op) ? 4 : 2;
        if (i + length > count) return false;
        // Section markers inside a line would cut the compiled image apart.
        if (OpCodeOf(op) == kOpPart || OpCodeOf(op) == kOpEnd) return false;
        i += length;
        // The line end must close the record exactly. A two-word contact and a four-word output
        // make a valid record of 6 words; with a count of 8 the two left over make it fail.
        if (IsLineEnd(op)) return i == count;
    }
    return false;
}

int32_t LineOfWord(const LadderLineStore& store, int32_t word) {
    const LadderSection* s = CurrentSection(store);
    if (!s) return -1;
    const int32_t w = WordCount(*s);
    int32_t lines = 0;
    for (int32_t i = 0; i <= word && i < w;) {
        const uint32_t op = s->words[i];
        if (IsLineEnd(op) && i != word) ++lines;
        i += HasOperandPair(op) ? 4 : 2;
    }
    return lines;
}

int16_t LineInstructionRange(const LadderLineStore& store, int32_t line, int32_t& first, int32_t& last) {
    const LadderSection* s = CurrentSection(store);
    if (!s) return -1;
    const int32_t w = WordCount(*s);
    int32_t c = 0;
    int32_t number = 0;
    int32_t found = -1;
    for (int32_t i = 0; i < w; ++number) {
        const uint32_t op = s->words[i];
        if (c == line && found < 0) found = number;
        if (IsLineEnd(op)) {
            if (found >= 0) {
                first = found;
                last = number;
                return 0;
            }
            ++c;
        }
        i += HasOperandPair(op) ? 4 : 2;
    }
    return kErrLineNotFound;
}

void CacheLineRanges(const LadderLineStore& store, int32_t line) {
    for (LineRange& e : g_cache.entries) e = {-1, -1, -1};
    // Valid is set even if no entry gets filled; lookups then find no match and scan as usual.
    g_cache.valid = true;
    const LadderSection* s = CurrentSection(store);
    if (!s) return;
    int32_t i = 0;
    int filled = 0;
    for (int32_t n = 0; filled < kCachedLineRanges; ++n) {
        int32_t lastPair, next;
        if (!NextLine(*s, i, lastPair, next)) break;
        // Lines ahead of the requested one are walked but not stored, because their lengths are
        // needed to find where it starts.
        if (n >= line) g_cache.entries[filled++] = {n, i, lastPair};
        i = next;
    }
}

void ClearLineRangeCache() { g_cache.valid = false; }

int32_t GetTotalStepNum(const LadderLineStore& store) {
    const LadderSection* s = CurrentSection(store);
    // A step here is a word, not an instruction, so a four-word instruction counts as four.
    return s ? s->head.wordCount : -1;
}

int32_t GetTotalLineNum(const LadderLineStore& store) {
    const LadderSection* s = CurrentSection(store);
    return s ? s->head.lineCount : -1;
}

int32_t GetCurrentStepNo(const LadderLineStore& store) {
    const LadderSection* s = CurrentSection(store);
    // The step number is the index of the current line's first word in the section.
    return s ? s->head.currentFirst : -1;
}

int32_t GetCurrentLineNo(const LadderLineStore& store) {
    const LadderSection* s = CurrentSection(store);
    return s ? s->head.currentLine : -1;
}
