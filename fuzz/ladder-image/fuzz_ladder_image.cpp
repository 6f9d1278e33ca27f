// Feeds any bytes to the ladder image loader as an image of that size. A refused image must leave the store
// untouched; a loaded one must have consistent counts, every counted line must be found by the probe and
// read back inside its section, and the line transfers must keep the counts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderErrors.h"
#include "Rqd32/model/LadderLineStore.h"

namespace {

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

void RequireCounts(const LadderLineStore& s) {
    const LadderSectionHead& h0 = s.sections[0].head;
    const LadderSectionHead& h1 = s.sections[1].head;
    Require(s.totalWords == h0.wordCount + h1.wordCount && s.totalLines == h0.lineCount + h1.lineCount);
    Require(h0.wordCount >= 0 && h0.wordCount <= kSectionWords && h1.wordCount >= 0 &&
            h1.wordCount <= kSectionWords);
}

void WalkSection(LadderLineStore& s, int section) {
    s.currentSection = static_cast<uint16_t>(section);
    const LadderSectionHead& h = s.sections[section].head;
    LadderLineRecord record;
    for (int32_t line = 0; line < h.lineCount; ++line) {
        Require(ProbeLine(s, line, line == 0 ? kProbeTop : kProbeNext) == 0);
        CommitProbe(s);
        Require(h.currentLine == line && h.currentFirst >= 0 && h.currentLast < h.wordCount);
        const int16_t r = TransferLineRecord(s, record, kTransferRead, false);
        Require(r == 0 || r == kErrLineTooLong);
        if (r == 0 && line < 64) {
            Require(record.count == h.currentLast - h.currentFirst + 1);
            LadderMatrix m;
            InstructionListToGrid(m, record);
            CheckDrawable(record.count, record.words);
        }
    }
    Require(ProbeLine(s, h.lineCount, kProbeGoTo) == kErrLineNotFound);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static LadderLineStore* store = [] {
        auto* s = new LadderLineStore;
        ClearLineStore(*s);
        return s;
    }();
    static LadderLineStore* before = new LadderLineStore;
    std::memcpy(before, store, sizeof(LadderLineStore));
    const int16_t r = LoadImageIntoStore(*store, data, size);
    if (r != 0) {
        Require(r == kErrImageFormat);
        Require(std::memcmp(before, store, sizeof(LadderLineStore)) == 0);
        return 0;
    }
    RequireCounts(*store);
    WalkSection(*store, 0);
    WalkSection(*store, 1);

    // Copy the first line of the user ladder after itself, overwrite it with itself, delete the copy.
    store->currentSection = 1;
    if (store->sections[1].head.lineCount > 0 && ProbeLine(*store, 0, kProbeGoTo) == 0) {
        CommitProbe(*store);
        LadderLineRecord record;
        if (TransferLineRecord(*store, record, kTransferRead, false) == 0) {
            const int16_t inserted = TransferLineRecord(*store, record, kTransferInsert, false);
            Require(inserted == 0 || inserted == kErrStoreFull || inserted == kErrAddFailed);
            RequireCounts(*store);
            const int16_t over = TransferLineRecord(*store, record, kTransferOverwrite, false);
            Require(over == 0 || over == kErrStoreFull || over == kErrChangeFailed);
            RequireCounts(*store);
            LadderLineRecord unused;
            const int16_t deleted = TransferLineRecord(*store, unused, kTransferDelete, false);
            Require(deleted == 0 || deleted == kErrDeleteRefused);
            RequireCounts(*store);
            WalkSection(*store, 1);
        }
    }
    return 0;
}
