// Names and paths of the file-transfer server: the name fields of requests, the current folder, the
// paths below the transfer root and the texts of the size answers.
//
// Paths are 8-bit text in the controller's code page, relative to the transfer root and beginning with a
// backslash ("\" is the root itself). Every path that comes from the controller is confined: it may
// name nothing outside the root.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr size_t kNameFieldSize = 36;  // name fields of requests and answers
inline constexpr size_t kNameReadChars = 43;  // a request name is read up to this many characters
inline constexpr size_t kMaxFolderChars = 42; // current folder; paths of the strict check
inline constexpr size_t kMaxPathChars = 80;   // a path below the root

// Failure key of a path that cannot be used (ERR 11 through the error table).
inline constexpr int kKeyBadPath = 3;

// A request name: read up to its terminating zero (or the end of `size`), at most 43 characters,
// without its trailing blanks, then cut to 36 characters.
std::string ReadNameField(const uint8_t* data, size_t size);

// True when `byte` opens a two-byte character in the code page of `language` (0 and 1: Shift-JIS;
// 9 and 10: their double-byte code pages; others have none).
bool IsPathLeadByte(uint8_t byte, int language);

// Position of the last backslash that is not the second byte of a two-byte character; 0 when there is
// none.
size_t LastSeparator(std::string_view path, int language);

// Stops a controller's name from reaching outside the transfer root: refuses "/", ":" (drive forms,
// streams), a leading "\\" (network paths) and any part made only of dots and blanks ("." and ".."
// and the forms the system reduces to them). Parts are split at backslashes that are not the second
// byte of a two-byte character.
bool IsConfinedName(std::string_view name, int language);

// The path of `name` below the root: the current folder ("\" when empty), a backslash unless the folder
// is the root or the name begins with one, then the name. With `strict`, a name without a leading
// backslash fails when the path exceeds 42 characters, and one with it when the current folder does.
// 0, or kKeyBadPath for a name that is not confined or too long. (That a current folder other than the
// root exists is checked by the caller.)
int BuildTransferPath(std::string_view current, std::string_view name, bool strict, int language,
                      std::string& path);

// Outcome of a CDR text.
enum class ChangeFolderResult {
    Changed,    // `next` is the new current folder (its existence is checked by the caller)
    FixedError, // answered with the fixed error 3: empty or too long
    Refused,    // names something outside the root: answered like a folder that does not exist
};

// The new current folder of a CDR text: a drive form ("C:\JOB") keeps its path part, "[" goes to the
// parent, anything else is appended below the current folder.
ChangeFolderResult ChangeFolderText(std::string_view current, std::string_view text, int language,
                                    std::string& next);

// The start folder of an LFP request, taken below the root whether or not it begins with a backslash,
// with a trailing backslash; an empty text gives the current folder with a trailing backslash. False
// when it is not confined or does not fit in 79 characters.
bool KindListBase(std::string_view current, std::string_view text, int language, std::string& base);

// The DSZ answer: 8 characters, "%08ld" up to 99,999,999 bytes, then thousands ("K"), millions ("M")
// or thousand millions ("G") in 7 digits.
std::string FormatFreeSpace(uint64_t bytes);

// The FSZ answer: 8 digits; false for a size of 9 digits or more (no answer is sent).
bool FormatFileSize(uint64_t size, std::string& text);
