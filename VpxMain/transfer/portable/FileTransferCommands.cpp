/*
 * Carries out the file-transfer commands once the server has dispatched them, and drives the rest
 * of each exchange with the controller. A handler takes its arguments from the received frame,
 * turns names into paths below the transfer root, calls the file operations and answers, then
 * stays in its loop while requests of the same command follow. Every wait replaces the received
 * frame, so names and flags are copied out of it before the next wait. File operations report a
 * key, 0 for success, which goes back to the controller through ReplyError. The current folder is
 * shared by all handlers and outlives a single command.
 */
#include "VpxMain/transfer/portable/FileTransferCommands.h"

#include "VpxMain/transfer/portable/FileTransferConnection.h"
#include "VpxMain/transfer/portable/TransferFileOps.h"
#include "VpxMain/transfer/portable/TransferPath.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// One first sending and 16 retries; FollowUp and AfterClose use the same number as their limit for
// waits that bring nothing useful.
constexpr int kSends = 17;
// Failed waits in a row that end a file write.
constexpr int kSilentWaits = 16;
// Lies above 9999 on purpose of the count checks: a search cut off here still yields too many
// names for a four-digit count, so a shortened list is never sent as a complete one.
constexpr size_t kMaxNames = 10240;
constexpr size_t kFieldsPerFrame = 7;
constexpr size_t kReadChunk = 256;
constexpr size_t kWriteBatch = 4096;
constexpr size_t kMaxFolderName = 12;

using NameField = std::array<uint8_t, kNameFieldSize>;

// How an exchange ended. Finish turns each value but Expected into the closing steps.
enum class Answer { Expected, Eot, Can, UsedUp };

// WaitCommand, waiting again while only repetitions come.
int WaitNew() {
    // WaitCommand has already answered a repeated command itself, so skipping it here leaves no
    // request open and keeps it from being carried out twice.
    int result;
    do result = WaitCommand();
    while (result == kRepeatedFrame);
    // Still non-zero after a time-out or a bad frame: only repetitions are waited out here.
    return result;
}

// A failed wait becomes FTC_NONE, so that callers compare commands only and treat silence like any
// other unexpected answer.
uint8_t NewCommand(int result) { return result == 0 ? ReceivedFrame().command : uint8_t(FTC_NONE); }

// Sends a frame, then up to 16 retries, until WaitCommand brings `expected` (FTC_NONE: nothing is
// expected), EOT or CAN.
Answer SendUntil(uint8_t command, const uint8_t* data, size_t length, uint8_t expected) {
    for (int i = 0; i < kSends; ++i) {
        // A retry keeps the sequence number of the first sending. If the frame went out as 8 and
        // is sent again as 8, a late ACK 8 for the first one still matches.
        SendFrame(command, data, length, i > 0);
        uint8_t got = NewCommand(WaitNew());
        // Without the test for FTC_NONE, a wait that timed out would count as the expected answer
        // when nothing is expected.
        if (expected != FTC_NONE && got == expected) return Answer::Expected;
        if (got == FTC_EOT) return Answer::Eot;
        if (got == FTC_CAN) return Answer::Can;
    }
    return Answer::UsedUp;
}

Answer SendUntil(uint8_t command, const std::string& text, uint8_t expected) {
    return SendUntil(command, reinterpret_cast<const uint8_t*>(text.data()), text.size(), expected);
}

// Closes an exchange that did not go as expected. It may wait for further frames (the cancel and
// the error reply both do), so handlers close their files before calling it.
void Finish(Answer answer) {
    switch (answer) {
    case Answer::Eot:
        EndConnection();
        break;
    case Answer::Can:
        CancelConnection();
        break;
    case Answer::UsedUp:
        ReplyFixedError(3);
        break;
    case Answer::Expected:
        break;
    }
}

std::string Name(size_t offset = 0) {
    const FileTransferFrame& f = ReceivedFrame();
    // A frame too short to hold this field gives an empty name instead of a read past its data.
    if (offset >= f.dataLength) return {};
    return ReadNameField(f.data + offset, f.dataLength - offset);
}

// Text of the request data up to its terminating zero.
std::string Text(size_t offset = 0) {
    const FileTransferFrame& f = ReceivedFrame();
    if (offset >= f.dataLength) return {};
    const char* text = reinterpret_cast<const char*>(f.data + offset);
    // The data length bounds the scan, so a text without its terminating zero ends with the frame.
    size_t n = 0;
    while (offset + n < f.dataLength && text[n]) ++n;
    return std::string(text, n);
}

// The path of a name below the root; key 3 when it is not usable or the current folder is gone.
int PathOf(const std::string& name, bool strict, std::string& path) {
    if (BuildTransferPath(CurrentFolder(), name, strict, TransferLanguage(), path) != 0) return kKeyBadPath;
    const std::string& current = CurrentFolder();
    // The current folder outlives the command that set it and may have been removed since. Empty
    // and "\" both mean the root, which is not checked.
    if (!current.empty() && current != "\\" && !FolderExists(TransferRoot(), current)) return kKeyBadPath;
    return 0;
}

// After a simple command succeeded: true when the same command came with a new request.
bool FollowUp(uint8_t command, bool endAfterEof) {
    // Acknowledges the command just carried out; the controller then sends EOF, EOT, CAN or the
    // next request.
    SendAck();
    // Counts time-outs and unexpected commands together; the 17th ends the exchange with error 3.
    int others = 0;
    for (;;) {
        uint8_t got = NewCommand(WaitNew());
        if (got == FTC_EOT) {
            EndConnection();
            return false;
        }
        // The new request stays in the received frame, where the caller's next round reads its
        // names.
        if (got == command) return true;
        if (got == FTC_CAN) {
            CancelConnection();
            return false;
        }
        if (got == FTC_EOF) {
            SendAck();
            if (endAfterEof) {
                // The result does not matter: whatever this wait brings, the connection ends.
                WaitNew();
                EndConnection();
                return false;
            }
            continue;
        }
        if (++others >= kSends) {
            ReplyFixedError(3);
            return false;
        }
    }
}

// The field is zero-filled behind a short name. A longer name is cut, and one that fills the field
// has no terminating zero.
NameField Field(const std::string& name) {
    NameField field{};
    std::memcpy(field.data(), name.data(), std::min(name.size(), field.size()));
    return field;
}

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

// The names the search of `pattern` finds; 0, or the key of a failure other than "not found" and
// "no more files".
int CollectNames(const std::string& pattern, uint32_t mask, bool exactFolders,
                 std::vector<NameField>& names) {
    TransferSearch search;
    TransferEntry entry;
    // The search runs on keys: 0 means that `entry` holds a find, anything else ends the loop. The
    // search is closed on every way out.
    int key = FindFirstEntry(TransferRoot(), pattern, mask, search, entry);
    while (key == 0 && names.size() < kMaxNames) {
        // Listings never show "." and "..": a controller that followed them would leave the folder.
        if (!exactFolders)
            names.push_back(Field(entry.name));
        else if (entry.attributes == kFolderAttributes && !IsDotEntry(entry.name) &&
                 entry.name.size() <= kMaxFolderName)
            names.push_back(Field(entry.name));
        key = FindNextEntry(search, entry);
    }
    CloseSearch(search);
    // Keys 2 and 18 are the normal end of a search, so an empty folder gives an empty list and no
    // error.
    return key == 2 || key == 18 ? 0 : key;
}

// Adds the files of one folder, then calls itself for each subfolder. `sub` is the way down from
// `base` and is either empty or ends in a backslash.
int CollectMatchingFiles(const std::string& base, const std::string& sub, const char* pattern,
                         std::vector<NameField>& entries) {
    size_t patternLength = std::strlen(pattern);
    // A folder too deep for its files to fit in a field or a path is skipped with 0, so that the
    // rest of the list is still sent. As `sub` grows with each level, this also bounds the
    // recursion.
    if (sub.size() + patternLength > kNameFieldSize ||
        base.size() + sub.size() + patternLength >= kMaxPathChars)
        return 0;
    TransferSearch search;
    TransferEntry entry;
    int key = FindFirstEntry(TransferRoot(), base + sub + pattern, kFileMask, search, entry);
    while (key == 0 && entries.size() < kMaxNames) {
        // A file directly in `base` is listed as "X.JBI", one in its subfolder A as "\A\X.JBI".
        std::string name = sub.empty() ? entry.name : "\\" + sub + entry.name;
        // A name that does not fit is left out, because Field would cut it into the name of
        // another file.
        if (name.size() <= kNameFieldSize) entries.push_back(Field(name));
        key = FindNextEntry(search, entry);
    }
    CloseSearch(search);
    if (key != 0 && key != 2 && key != 18) return key;

    // The folder names are gathered first and the search closed before going down, so that the
    // recursion holds no more than one search open at a time.
    std::vector<std::string> folders;
    key = FindFirstEntry(TransferRoot(), base + sub + "*", kFolderMask, search, entry);
    while (key == 0) {
        // The attributes must equal the folder value exactly: a folder with any further attribute
        // bit is passed over. The extra 1 in the length test is the backslash added behind the
        // name.
        if (entry.attributes == kFolderAttributes && !IsDotEntry(entry.name) &&
            entry.name.size() <= kMaxFolderName &&
            sub.size() + entry.name.size() + 1 + patternLength <= kNameFieldSize)
            folders.push_back(entry.name);
        key = FindNextEntry(search, entry);
    }
    CloseSearch(search);
    if (key != 0 && key != 2 && key != 18) return key;
    for (const std::string& folder : folders) {
        if (entries.size() >= kMaxNames) break;
        // The first real failure ends the whole walk, and its key reaches the controller instead
        // of a partial list.
        if (int failed = CollectMatchingFiles(base, sub + folder + "\\", pattern, entries)) return failed;
    }
    return 0;
}

enum class ListEnd { Done, NewRequest };

// Sends `fields` in frames of up to 7, the first after `firstPrefix` and the others after
// `nextPrefix`, each until its ACK; then EOF until a new request of `command` or EOT.
ListEnd SendList(uint8_t command, const std::string& firstPrefix, const std::string& nextPrefix,
                 const std::vector<NameField>& fields) {
    size_t at = 0;
    bool first = true;
    // The body runs at least once, so an empty list still sends one frame with its prefix and
    // count. Sixteen fields go out as 7, 7 and 2.
    do {
        std::vector<uint8_t> frame(first ? firstPrefix.begin() : nextPrefix.begin(),
                                   first ? firstPrefix.end() : nextPrefix.end());
        size_t count = std::min(kFieldsPerFrame, fields.size() - at);
        for (size_t i = 0; i < count; ++i)
            frame.insert(frame.end(), fields[at + i].begin(), fields[at + i].end());
        at += count;
        first = false;
        Answer answer = SendUntil(command, frame.data(), frame.size(), FTC_ACK);
        if (answer != Answer::Expected) {
            Finish(answer);
            return ListEnd::Done;
        }
    } while (at < fields.size());
    // The next request of the same command also serves as the answer to EOF; the caller finds it
    // in the received frame.
    Answer answer = SendUntil(FTC_EOF, nullptr, 0, command);
    if (answer == Answer::Expected) return ListEnd::NewRequest;
    Finish(answer);
    return ListEnd::Done;
}

// `format` must take one unsigned value: "%04u" with 12 gives "0012". Callers check the count
// first, so that the width of the digits holds.
std::string Digits(const char* format, size_t value) {
    char text[16];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(value));
    return text;
}

// Makes the folders a rooted FWT name passes through, below the current folder.
int MakeParentFolders(const std::string& name) {
    // Starts behind the leading backslash. "\A\B\F.JBI" makes "\A" and then "\A\B"; the last part
    // has no backslash after it and is left to the file creation.
    for (size_t i = 1; i < name.size(); ++i) {
        // The second byte of a two-byte character can have the value of a backslash, so both bytes
        // are stepped over; otherwise the name would be split inside a character.
        if (IsPathLeadByte(static_cast<uint8_t>(name[i]), TransferLanguage()) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (name[i] != '\\') continue;
        std::string folder;
        if (BuildTransferPath(CurrentFolder(), name.substr(0, i), true, TransferLanguage(), folder) != 0)
            return kKeyBadPath;
        // Parents must be made from the top down, each before the one inside it. Those made here
        // stay even if the write is refused later.
        if (!FolderExists(TransferRoot(), folder) && MakeFolder(TransferRoot(), folder) != 0)
            return kKeyBadPath;
    }
    return 0;
}

// What the write loop of FWT ended with.
enum class WriteEnd { NewRequest, Done };

// After the file was written out and closed: EOF is acknowledged and the write is over; EOT keeps the
// file, CAN deletes it. Data frames for the closed file cannot be stored any more: they are refused and
// the incomplete file is deleted, so that the controller never takes a partial file for a whole one.
WriteEnd AfterClose(const std::string& path, bool acknowledgedEof) {
    int others = 0;
    // Tells the two meanings of FWT apart: before EOF it is more data for the closed file, after
    // EOF it is a new request.
    bool eof = acknowledgedEof;
    for (;;) {
        uint8_t got = NewCommand(WaitNew());
        if (got == FTC_EOT) {
            EndConnection();
            return WriteEnd::Done;
        }
        if (got == FTC_CAN) {
            DeleteFileAt(TransferRoot(), path);
            CancelConnection();
            return WriteEnd::Done;
        }
        if (got == FTC_FWT) {
            if (eof) return WriteEnd::NewRequest;
            DeleteFileAt(TransferRoot(), path);
            ReplyFixedError(3);
            return WriteEnd::Done;
        }
        if (got == FTC_EOF && !eof) {
            SendAck();
            eof = true;
            continue;
        }
        // Counts time-outs as well, and applies after EOF too: the file stays only if EOT or a new
        // FWT follows.
        if (++others >= kSends) {
            DeleteFileAt(TransferRoot(), path);
            ReplyFixedError(3);
            return WriteEnd::Done;
        }
    }
}

// Handles one FWT request: checks the name, creates the file, collects data frames until something
// else comes, writes the rest, closes, and then answers the frame that ended the data.
WriteEnd WriteOne() {
    std::string name = Name();
    // A name with a leading backslash is built strictly and gets its missing parent folders; any
    // other name is placed without making folders.
    bool rooted = !name.empty() && name.front() == '\\';
    std::string path;
    if (PathOf(name, rooted, path) != 0 || (rooted && MakeParentFolders(name) != 0)) {
        ReplyError(kKeyBadPath);
        return WriteEnd::Done;
    }
    uint64_t size = 0;
    int key = GetFileSizeAt(TransferRoot(), path, size);
    // Key 0 means that the file exists. FWT does not overwrite: only "not found" (2 or 18) lets it
    // go on.
    if (key == 0) {
        ReplyFixedError(13);
        return WriteEnd::Done;
    }
    if (key != 2 && key != 18) {
        ReplyError(key);
        return WriteEnd::Done;
    }
    TransferHandle file;
    if ((key = CreateForWrite(TransferRoot(), path, file)) != 0) {
        ReplyError(key);
        return WriteEnd::Done;
    }

    std::vector<uint8_t> pending;
    // Tells the controller to start sending data; the request frame itself supplied only the name.
    SendAck();
    int silent = 0;
    uint8_t ending = FTC_NONE;
    for (;;) {
        int result = WaitCommand();
        // The data of a repeated frame is already in `pending` or on the disk and has been
        // acknowledged again by WaitCommand; adding it would store it twice.
        if (result == kRepeatedFrame) continue;
        if (result == 0 && ReceivedFrame().command == FTC_FWT) {
            const FileTransferFrame& f = ReceivedFrame();
            pending.insert(pending.end(), f.data, f.data + f.dataLength);
            // Frames are not split between batches, so a batch may exceed 4096 bytes. With
            // 256-byte frames every 16th one causes a write.
            if (pending.size() >= kWriteBatch) {
                if ((key = WriteFileAt(file, pending.data(), pending.size())) != 0) {
                    // The file is closed before the deletion, so that this handle does not stand
                    // in its way.
                    CloseFile(file);
                    DeleteFileAt(TransferRoot(), path);
                    ReplyError(key);
                    return WriteEnd::Done;
                }
                pending.clear();
            }
            // Only failed waits in a row count, so a slow transfer with single gaps goes on.
            silent = 0;
            SendAck();
            continue;
        }
        // The first 15 failed waits just wait again; the 16th falls through and leaves `ending` at
        // FTC_NONE.
        if (result != 0 && ++silent < kSilentWaits) continue;
        ending = result == 0 ? ReceivedFrame().command : uint8_t(FTC_NONE);
        break;
    }

    key = pending.empty() ? 0 : WriteFileAt(file, pending.data(), pending.size());
    // Closes even when the last write failed. The key of the write is reported before that of the
    // close, and either one deletes the file.
    int closed = CloseFile(file);
    if (key || closed) {
        DeleteFileAt(TransferRoot(), path);
        ReplyError(key ? key : closed);
        return WriteEnd::Done;
    }
    for (int i = 0; i < 10; ++i) {
        TransferHandle check;
        if (OpenForRead(TransferRoot(), path, check) == 0) {
            CloseFile(check);
            break;
        }
    }

    switch (ending) {
    case FTC_EOF:
        SendAck();
        return AfterClose(path, true);
    case FTC_EOT:
        // An end before EOF keeps what arrived: the controller decided to stop there.
        EndConnection();
        return WriteEnd::Done;
    case FTC_CAN:
        DeleteFileAt(TransferRoot(), path);
        CancelConnection();
        return WriteEnd::Done;
    // The controller fell silent before EOF, so the file counts as incomplete and is deleted.
    case FTC_NONE:
        DeleteFileAt(TransferRoot(), path);
        ReplyFixedError(3);
        return WriteEnd::Done;
    // Another command came before EOF. The file is already closed, so AfterClose waits for the end
    // without taking more data.
    default:
        return AfterClose(path, false);
    }
}

// FRD and FSZ: the size answer. False when the handler has answered or must stay silent.
bool AnswerSize(std::string& path) {
    if (PathOf(Name(), false, path) != 0) {
        ReplyError(kKeyBadPath);
        return false;
    }
    uint64_t size = 0;
    if (int key = GetFileSizeAt(TransferRoot(), path, size)) {
        ReplyError(key);
        return false;
    }
    std::string text;
    // A size of 9 digits or more gets no answer (the controller's time-out covers it).
    if (!FormatFileSize(size, text)) return false;
    Answer answer = SendUntil(FTC_FSZ, text, FTC_ACK);
    // True only once the controller has acknowledged the size; FRD may then send data, FSZ its
    // EOF.
    if (answer == Answer::Expected) return true;
    Finish(answer);
    return false;
}

// Runs `operation` once for each request. It must read its names from the received frame on each
// call, because FollowUp leaves the next request there.
template <typename Operation> void SimpleCommand(uint8_t command, bool endAfterEof, Operation operation) {
    do {
        int key = operation();
        if (key != 0) {
            ReplyError(key);
            return;
        }
    } while (FollowUp(command, endAfterEof));
}
} // namespace

void HandleRename() {
    SimpleCommand(FTC_REN, true, [] {
        std::string from, to;
        // The old name fills the first field of the data and the new name the second. Both must be
        // usable before anything is renamed.
        if (PathOf(Name(0), false, from) || PathOf(Name(kNameFieldSize), false, to)) return kKeyBadPath;
        return RenameFile(TransferRoot(), from, to);
    });
}

void HandleDelete() {
    SimpleCommand(FTC_DEL, true, [] {
        std::string path;
        if (PathOf(Name(), false, path)) return kKeyBadPath;
        return DeleteFileAt(TransferRoot(), path);
    });
}

void HandleMakeFolder() {
    SimpleCommand(FTC_MDR, false, [] {
        std::string path;
        if (PathOf(Name(), true, path)) return kKeyBadPath;
        return MakeFolder(TransferRoot(), path);
    });
}

void HandleRemoveFolder() {
    SimpleCommand(FTC_DDR, false, [] {
        std::string name = Name(), path;
        // An empty name is refused before a path is built, so that a request without a name never
        // reaches RemoveFolder.
        if (name.empty() || PathOf(name, true, path)) return kKeyBadPath;
        return RemoveFolder(TransferRoot(), path);
    });
}

void HandleChangeFolder() {
    do {
        std::string next;
        switch (ChangeFolderText(CurrentFolder(), Text(), TransferLanguage(), next)) {
        // This result leaves the current folder as it was, while a refused or missing folder sets
        // it back to the root.
        case ChangeFolderResult::FixedError:
            ReplyFixedError(3);
            return;
        case ChangeFolderResult::Refused:
            CurrentFolder() = "\\";
            ReplyError(kKeyBadPath);
            return;
        case ChangeFolderResult::Changed:
            break;
        }
        // The former folder is not restored when the new one does not exist: the failure below
        // continues from the root.
        CurrentFolder() = next;
        if (!FolderExists(TransferRoot(), next)) {
            CurrentFolder() = "\\";
            ReplyError(kKeyBadPath);
            return;
        }
    } while (FollowUp(FTC_CDR, false));
}

void HandleDiskSize() {
    for (;;) {
        uint64_t free = 0;
        if (GetFreeSpace(TransferRoot(), "\\", free) != 0) return ReplyFixedError(33);
        Answer answer = SendUntil(FTC_DSZ, FormatFreeSpace(free), FTC_ACK);
        // EOF is sent only after the size was acknowledged. A further DSZ starts the loop again,
        // and the free space is measured afresh.
        if (answer == Answer::Expected) answer = SendUntil(FTC_EOF, nullptr, 0, FTC_DSZ);
        if (answer == Answer::Expected) continue;
        return Finish(answer);
    }
}

void HandleFileSize() {
    for (;;) {
        std::string path;
        if (!AnswerSize(path)) return;
        Answer answer = SendUntil(FTC_EOF, nullptr, 0, FTC_FSZ);
        if (answer == Answer::Expected) continue;
        return Finish(answer);
    }
}

void HandleFileRead() {
    for (;;) {
        std::string path;
        if (!AnswerSize(path)) return;
        TransferHandle file;
        // The file is opened only after its size was acknowledged, so a failure here reaches the
        // controller as an error in place of the first data frame.
        if (int key = OpenForRead(TransferRoot(), path, file)) return ReplyError(key);
        uint8_t chunk[kReadChunk];
        for (;;) {
            size_t got = 0;
            if (int key = ReadFileAt(file, chunk, sizeof chunk, got)) {
                CloseFile(file);
                return ReplyError(key);
            }
            // Nothing read means the end of the file. An empty file goes straight to EOF; one of
            // 600 bytes is sent as 256, 256 and 88.
            if (got == 0) break;
            // The next chunk is read only after this one was acknowledged, because a retry sends
            // the same buffer again.
            Answer answer = SendUntil(FTC_FRD, chunk, got, FTC_ACK);
            if (answer != Answer::Expected) {
                // Closed before Finish, which may wait for the controller for some time. A failed
                // close is reported in place of the normal ending.
                if (int key = CloseFile(file)) return ReplyError(key);
                return Finish(answer);
            }
        }
        if (int key = CloseFile(file)) return ReplyError(key);
        Answer answer = SendUntil(FTC_EOF, nullptr, 0, FTC_FRD);
        if (answer == Answer::Expected) continue;
        return Finish(answer);
    }
}

void HandleFileWrite() {
    // On NewRequest the next FWT is already in the received frame, and the next round reads its
    // name from there.
    while (WriteOne() == WriteEnd::NewRequest) {
    }
}

void HandleList() {
    for (;;) {
        std::string pattern;
        if (PathOf("*.*", false, pattern)) return ReplyError(kKeyBadPath);
        std::vector<NameField> names;
        if (int key = CollectNames(pattern, kFileMask, false, names)) return ReplyError(key);
        // A count of more than four digits gets no answer.
        if (names.size() > 9999) return;
        // With 12 files the first frame holds "0012" and seven names, the second the other five
        // without a count.
        if (SendList(FTC_LST, Digits("%04u", names.size()), "", names) == ListEnd::Done) return;
    }
}

void HandleFolderList() {
    for (;;) {
        // Copied now, since the frame is replaced by the first wait. A request without data has
        // form 0, which takes the listing branch and is echoed as a zero byte.
        uint8_t form = ReceivedFrame().dataLength ? ReceivedFrame().data[0] : 0;
        std::string current = CurrentFolder().empty() ? "\\" : CurrentFolder();
        if (form == '0') {
            // Form '0' asks only for the current folder, for example "0C:\JOBS". No new request is
            // accepted after it: the EOF is repeated until EOT, CAN or the last retry.
            Answer answer = SendUntil(FTC_RDR, "0C:" + current, FTC_ACK);
            if (answer == Answer::Expected) answer = SendUntil(FTC_EOF, nullptr, 0, FTC_NONE);
            return Finish(answer);
        }
        std::string pattern;
        if (PathOf("*.*", false, pattern)) {
            // Unlike LST, this falls back to the root, so that the next request does not fail on
            // the same folder.
            CurrentFolder() = "\\";
            return ReplyError(kKeyBadPath);
        }
        std::vector<NameField> names;
        if (int key = CollectNames(pattern, kFolderMask, true, names)) return ReplyError(key);
        // Like LST: a count that does not fit in its three digits gets no answer.
        if (names.size() > 999) return;

        std::vector<NameField> fields;
        // The first field names the folder itself: "B" for "\A\B", all blanks for the root. Below
        // the root "[..]" follows as the way up.
        NameField own;
        own.fill(' ');
        if (current != "\\") {
            own = Field(current.substr(LastSeparator(current, TransferLanguage()) + 1));
            fields.push_back(own);
            fields.push_back(Field("[..]"));
        } else {
            fields.push_back(own);
        }
        fields.insert(fields.end(), names.begin(), names.end());
        std::string formText(1, static_cast<char>(form));
        // The count covers the subfolders alone. Three of them below "\JOBS" with form '1' give
        // the prefix "1003" and five fields; later frames repeat only the form.
        if (SendList(FTC_RDR, formText + Digits("%03u", names.size()), formText, fields) == ListEnd::Done)
            return;
    }
}

void HandleKindList() {
    // The order is part of the protocol: bit 0 of the request's mask selects the first pattern,
    // bit 1 the second.
    static const char* const kKinds[] = {"*.JBI", "*.JBR"};
    for (;;) {
        const FileTransferFrame& f = ReceivedFrame();
        uint32_t mask = 0;
        // The mask is four bytes, lowest first, behind the first data byte: 3, 0, 0, 0 selects
        // both kinds. A shorter request keeps mask 0 and gets an empty list.
        if (f.dataLength >= 5)
            mask = f.data[1] | (f.data[2] << 8) | (f.data[3] << 16) | (uint32_t(f.data[4]) << 24);
        std::string text = Text(5), base;
        // The start folder lies below the root: its text is taken relative to the root, never as a path
        // of its own.
        if (!KindListBase(CurrentFolder(), text, TransferLanguage(), base)) return ReplyError(kKeyBadPath);
        if (text.empty()) {
            std::string checked;
            // Called only for its check that the current folder still exists; the path it builds
            // is not used.
            if (PathOf("", false, checked)) return ReplyError(kKeyBadPath);
        }
        std::vector<NameField> entries;
        for (size_t kind = 0; kind < sizeof kKinds / sizeof kKinds[0]; ++kind) {
            if (!(mask & (1u << kind))) continue;
            // Both kinds go into one list, so the name limit and the four-digit count apply to
            // their sum.
            if (int key = CollectMatchingFiles(base, "", kKinds[kind], entries)) return ReplyError(key);
        }
        if (entries.size() > 9999) return;
        if (SendList(FTC_LFP, Digits("%04u", entries.size()), "", entries) == ListEnd::Done) return;
    }
}
