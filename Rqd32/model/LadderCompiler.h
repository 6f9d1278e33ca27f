// Compiling the ladder: both sections of the line store joined into one work image (the system section
// behind its PART pair, the user section behind its own, then END), checked against the controller's rules,
// and copied into the shared ladder image only when the check passes. A failure is described by the code,
// the section and line of the failing instruction and its mnemonic text, from which the report is built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Rqd32/model/LadderLineStore.h"

class CLadderFile;

// Both sections and their framing (two PART pairs and the END pair) above the 60,000 words of a work image,
// or a shared image that cannot take the compiled words: "ladder program too long".
inline constexpr int16_t kErrProgramTooLong = 132;
// The work image cannot be allocated: "memory allocation failed".
inline constexpr int16_t kErrNoMemory = 103;

inline constexpr int32_t kWorkImageWords = 60000;
inline constexpr std::size_t kWorkImageBytes = 212 + 4 * static_cast<std::size_t>(kWorkImageWords);

// The work image of one compile (also what the current line's mnemonic text is read from).
struct LadderWorkImage {
    std::unique_ptr<uint8_t[]> bytes; // kWorkImageBytes, in the ladder image format
    int32_t systemWords = 0;          // the system section's words (without its PART pair)
    int32_t userWords = 0;
};

// Fills a work image from the store: PART 0 and the system words when there are any, PART 1 and the user
// words when there are any, then END. 0, kErrProgramTooLong when it would pass 60,000 words, or kErrNoMemory.
int16_t FillWorkImage(const LadderLineStore& store, LadderWorkImage& work);

// Where and why a compile failed. `section` and `line` are -1 when not known.
struct CompileFailure {
    int code = 0; // a check code (-1 to -19), kErrProgramTooLong or kErrNoMemory
    int32_t section = -1;
    int32_t line = -1;          // the line of the failing word, counted within its section
    int32_t wordInSection = -1; // the failing word's index within its section
    std::string instruction;    // the failing instruction's mnemonic text; empty when not found
};

// Compiles the store into the ladder image (`imageBytes` from its start). On success the image's word count
// and words are replaced (name, flags and registers stay) and the result is 0. On failure the result is -1,
// `failure` says where, and the image is left exactly as it was; the store is never changed.
int16_t CompileLadder(const LadderLineStore& store, uint8_t* image, std::size_t imageBytes,
                      CompileFailure& failure);

// The same for the control's ladder: the store into the image set with CLadderFile::SetImage; a success sets
// the compile change flag. The caller shows the report (FormatCompileReport) and records the error position.
int16_t CompileLadder(CLadderFile& ladder, CompileFailure& failure);

// The language text of an id (empty when it has none).
using LadderTextLookup = std::function<std::u16string(int id)>;

// Message id of a code: 4000 + n for a check code -n, code + 2900 for an error number of 100 and above.
int CompileMessageId(int code);

// The report of a failed compile: the message of the code (text 3001 when it has none), then the section's
// name, the line and "Err MidCode : " with the instruction. With `askJump` the question whether to go to the
// error line (text 3064) follows.
std::u16string FormatCompileReport(const CompileFailure& failure, bool askJump, const LadderTextLookup& text);
// The alert style of the report: warning with OK, or warning with Yes and No when asking.
inline int CompileReportStyle(bool askJump) { return askJump ? 0x34 : 0x30; }
