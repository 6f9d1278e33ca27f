// The line store of the ladder core: the system ladder (section 0) and the user ladder (section 1) as arrays
// of instruction words cut into lines, the line probe every other operation walks the lines with, and the
// transfer of one line in and out through a line record. The store is a plain block of fixed size that is
// never reallocated, so that a full copy of it is one assignment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/LadderImageLayout.h"

inline constexpr int32_t kSectionWords = static_cast<int32_t>(ladder_image::kMaxSectionWords);
inline constexpr int32_t kMaxStoreWords = 39994; // both sections together
inline constexpr int32_t kLineRecordWords = 1032;

struct LadderSectionHead {
    int32_t wordCount;     // GetTotalStepNum
    int32_t lineCount;     // complete lines, GetTotalLineNum
    int32_t currentFirst;  // GetCurrentStepNo
    int32_t currentLast;   // last word of the current line
    int32_t currentLine;   // GetCurrentLineNo
    int32_t probeFirst;    // first word of the line the probe stands on
    int32_t probeLastPair; // first word of the last pair of that line
    int32_t probeLine;
    int32_t searchScratch[3];
    int32_t matchWord;
};

struct LadderSection {
    LadderSectionHead head;
    uint32_t words[kSectionWords];
};

struct LadderLineStore {
    int32_t totalWords; // GetTotalStepNumEx
    int32_t totalLines;
    int32_t searchValue;
    int16_t searchKind;
    uint16_t currentSection; // 0 system ladder, 1 user ladder
    LadderSection sections[2];
};

struct LadderLineRecord {
    uint16_t count;
    uint32_t words[kLineRecordWords];
};

enum LadderProbeMode : int {
    kProbeTop = 0,
    kProbeRemeasure = 1,
    kProbeNext = 2,
    kProbeBack = 3,
    kProbeLast = 4,
    kProbeGoTo = 5,
};

enum LadderTransferMode : int {
    kTransferRead = 0,
    kTransferInsert = 1,
    kTransferDelete = 2,
    kTransferOverwrite = 3,
};

// The two queries that carry the line structure; both look at bits 24-31 only.
bool IsLineEnd(uint32_t opWord);      // OUT, GOUT, the operator boxes, PLS, PLF (and PART)
bool HasOperandPair(uint32_t opWord); // a four-word instruction

// The state of a new core: all zero, search value -1, section 0.
void ClearLineStore(LadderLineStore& store);

// Checks that an image can be loaded: the header fits, the word count fits the bytes given and is even, every
// PART names section 0 or 1, no section passes 60,000 words and the last instruction is complete.
// 0 or kErrImageFormat; the image is only read.
int16_t CheckLadderImage(const uint8_t* image, std::size_t imageBytes);

// Splits an image into the store (sections, line counts, current line 0 of each section, current section 1).
// An image that fails CheckLadderImage gives kErrImageFormat and leaves the store as it was.
int16_t LoadImageIntoStore(LadderLineStore& store, const uint8_t* image, std::size_t imageBytes);

// Moves the probe of the current section; 0, kErrLineNotFound (probe unchanged), kErrBadMode, or -1 when the
// current section is neither 0 nor 1.
int16_t ProbeLine(LadderLineStore& store, int32_t line, int mode);
// Makes the probe's line the current line.
void CommitProbe(LadderLineStore& store);

// Mode 0 reads the current line into the record, 1 inserts the record as a new line (before the current line
// when `before` is set, else after it), 2 deletes the current line, 3 overwrites it with the record.
int16_t TransferLineRecord(LadderLineStore& store, LadderLineRecord& record, int mode, bool before);

// True when the words hold exactly one complete line: whole instructions, ending with the only line end, and
// no PART or END among them.
bool IsSingleLine(const uint32_t* words, int32_t count);

// The line of the current section that holds a word; -1 when the current section is neither 0 nor 1.
int32_t LineOfWord(const LadderLineStore& store, int32_t word);
// The first and last instruction of a line, counted in instructions from the start of the current section.
int16_t LineInstructionRange(const LadderLineStore& store, int32_t line, int32_t& first, int32_t& last);

// The line-range cache of the preview painting (one for the module): while valid, probe mode 5 reads from it.
// It holds the ranges of kCachedLineRanges consecutive lines.
inline constexpr int kCachedLineRanges = 10;
void CacheLineRanges(const LadderLineStore& store, int32_t line);
void ClearLineRangeCache();

// Queries of the current section; -1 when the current section is neither 0 nor 1.
int32_t GetTotalStepNum(const LadderLineStore& store);
int32_t GetTotalLineNum(const LadderLineStore& store);
int32_t GetCurrentStepNo(const LadderLineStore& store);
int32_t GetCurrentLineNo(const LadderLineStore& store);
inline int32_t GetTotalStepNumEx(const LadderLineStore& store) { return store.totalWords; }
inline int32_t GetMaxStepNum() { return kSectionWords; }
inline int32_t GetCurrentLadderType(const LadderLineStore& store) { return store.currentSection; }
inline bool IsSystemLadType(const LadderLineStore& store) { return store.currentSection == 0; }
inline bool IsUserLadType(const LadderLineStore& store) { return store.currentSection == 1; }
