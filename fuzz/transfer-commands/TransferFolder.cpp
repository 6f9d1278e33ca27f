/*
 * Carries out the transfer file operations on a scratch folder of the host and aborts the run when
 * a caller breaks their rules. Backslash paths pass through Resolve, which stops on any form that
 * could leave the root and otherwise gives a host path below this process's own PC-HDD folder.
 * Open files and searches are heap objects whose addresses stay in g_open until closed, so a stale
 * handle or a leak is noticed. The tree exists only after ResetTransferFolder, and the language
 * must be set before paths with two-byte characters are used. Most operations answer 0 or an error
 * key.
 */
#include "TransferFolder.h"

#include "VpxMain/transfer/portable/TransferFileOps.h"
#include "VpxMain/transfer/portable/TransferPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr int kKeyNotFound = 2;
constexpr int kKeyOther = 31;

int g_language = 0;
// Holds files and searches alike. An address is erased before its object is deleted, so a later
// allocation at the same address counts as a new handle.
std::set<void*> g_open;

constexpr char kPrefix[] = "vpx-transfer-fuzz-";

// libFuzzer may end the process without running exit handlers: folders of runs that are gone are
// removed by the next one.
void RemoveLeftFolders(const fs::path& base) {
    std::error_code error;
    for (const fs::directory_entry& e : fs::directory_iterator(base, error)) {
        std::string name = e.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) continue;
        // sizeof counts the terminating zero, so the minus one lands on the first digit of the
        // process id. A name without digits there gives 0 and is left alone.
        long pid = std::strtol(name.c_str() + sizeof kPrefix - 1, nullptr, 10);
        // Signal 0 only asks whether the process exists. A refusal for lack of permission means it
        // does, so just ESRCH lets the folder go; ids of 0 or below would address process groups.
        if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            fs::remove_all(e.path(), error);
    }
}

const fs::path& Top() {
    // Never destroyed, so that the exit handler can still remove it.
    static const fs::path& top = *new fs::path([] {
        // /dev/shm is held in memory, which keeps the constant creating and deleting off the disk.
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        RemoveLeftFolders(base);
        fs::path p = base / (kPrefix + std::to_string(getpid()));
        fs::create_directories(p);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Top(), ignored);
        });
        return p;
    }());
    return top;
}

void Require(bool ok, const char* what, const std::string& path) {
    if (ok) return;
    std::fprintf(stderr, "transfer folder: %s: \"%s\"\n", what, path.c_str());
    std::abort();
}

// True for dots mixed with blanks, such as "..", ". ." or ".. "; false for an empty part, for
// blanks alone and for "..a".
bool DotsOnly(const std::string& part) {
    bool dot = false;
    for (char c : part) {
        if (c == '.')
            dot = true;
        else if (c != ' ')
            return false;
    }
    return dot;
}

// The parts of a relative path, split at backslashes that are not the second byte of a two-byte
// character. Stops the run for any form that could leave the root: "/", ":", a network prefix, a part
// the system reads as the folder itself or its parent.
std::vector<std::string> ConfinedParts(const std::string& relative) {
    Require(relative.find('/') == std::string::npos, "slash", relative);
    Require(relative.find(':') == std::string::npos, "colon", relative);
    // Only a leading pair is refused here; a doubled backslash further on merely makes an empty
    // part, which is dropped below.
    Require(relative.compare(0, 2, "\\\\") != 0, "network form", relative);
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < relative.size(); ++i) {
        uint8_t c = static_cast<uint8_t>(relative[i]);
        // A lead byte at the very end has no second byte and is kept as a single one.
        if (IsPathLeadByte(c, g_language) && i + 1 < relative.size()) {
            parts.back() += relative[i];
            parts.back() += relative[++i];
        } else if (c == '\\') {
            parts.emplace_back();
        } else {
            parts.back() += relative[i];
        }
    }
    for (const std::string& part : parts) Require(!DotsOnly(part), "dot part", relative);
    // Leading, trailing and doubled backslashes thus change nothing: "\SUB\\DEEP\" gives SUB and
    // DEEP. An empty path or a lone backslash gives no parts and so names the root itself, which
    // callers must handle.
    std::vector<std::string> kept;
    for (std::string& part : parts)
        if (!part.empty()) kept.push_back(std::move(part));
    return kept;
}

// The host path of `relative` below `root` (".\PC-HDD" as the connection gives it). 31 when the path is
// too long, as the program's resolution answers.
int Resolve(const std::string& root, const std::string& relative, fs::path& out) {
    Require(root == ".\\PC-HDD", "root", root);
    // Tested before the form checks, so an overlong path is answered with 31 even if it holds a
    // slash or a colon.
    if (relative.size() >= kMaxPathChars) return kKeyOther;
    out = Top() / "PC-HDD";
    // Appending an absolute path would replace everything before it; the ban on "/" in
    // ConfinedParts keeps each part relative.
    for (const std::string& part : ConfinedParts(relative)) out /= part;
    return 0;
}

bool HasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

// The system's wildcard match, case-blind: '*' any run, '?' any one character. Each '*' is tried at one
// place after another, going back only to the last one: a pattern of many stars stays linear in the name
// (trying every split of every star took minutes on one fuzzer input).
bool Matches(const char* pattern, const char* name) {
    // Folds a to z only; bytes of two-byte characters are compared as they are.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        // Tested before the literal comparison, so a star in the pattern stays a wildcard even
        // where the host name itself holds a star.
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern && (*pattern == '?' || upper(*pattern) == upper(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            // The last star takes one more character and the rest of the pattern starts over:
            // "*.JBI" on "A.JBI" fails at the A, then matches from the dot.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') ++pattern;
    return *pattern == 0;
}

// The whole listing is taken when the search opens, so files made or deleted later do not change
// it. next is the first entry not yet looked at.
struct Search {
    std::vector<TransferEntry> entries;
    size_t next = 0;
    uint32_t mask = 0;
};

struct File {
    int fd = -1;
};

// List marks folders 0x10 and files 0x20, so mask 0x20 passes files only, 0x30 both and 0 neither.
bool Passes(const TransferEntry& e, uint32_t mask) { return e.attributes == 0 || (e.attributes & mask) != 0; }

// The entries of `path`'s folder that its last part matches ("*.*" matches every name), as the system's
// search gives them: "." and ".." in a folder below the root.
int List(const fs::path& path, bool below, std::vector<TransferEntry>& out) {
    std::string pattern = path.filename().string();
    // Taken literally, "*.*" would demand a dot and miss a name such as SUB.
    if (pattern == "*.*") pattern = "*";
    DIR* dir = opendir(path.parent_path().c_str());
    if (!dir) return 3;
    while (dirent* d = readdir(dir)) {
        std::string name = d->d_name;
        if (!below && (name == "." || name == "..")) continue;
        if (!Matches(pattern.c_str(), name.c_str())) continue;
        struct stat st {};
        // An entry that cannot be examined, for instance a dangling link, is left out rather than
        // failing the whole listing.
        if (fstatat(dirfd(dir), d->d_name, &st, 0) != 0) continue;
        bool folder = S_ISDIR(st.st_mode);
        out.push_back({name, folder ? 0x10u : 0x20u, folder ? 0 : static_cast<uint64_t>(st.st_size)});
    }
    closedir(dir);
    return out.empty() ? kKeyNotFound : 0;
}

// The bytes repeat A to Z, so the contents follow from the size alone: 28 bytes end in "AB".
void Write(const fs::path& path, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    for (size_t i = 0; i < size; ++i) std::fputc('A' + static_cast<int>(i % 26), f);
    std::fclose(f);
}
} // namespace

void SetTransferFolderLanguage(int language) { g_language = language; }

// Removes whatever the last run left, so each input meets the same tree. The language and g_open
// are not reset.
void ResetTransferFolder() {
    fs::path root = Top() / "PC-HDD";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "SUB" / "DEEP");
    Write(root / "A.JBI", 300);
    Write(root / "B.JBR", 10);
    Write(root / "C.TXT", 0);
    Write(root / "SUB" / "D.JBI", 5);
    Write(root / "SUB" / "DEEP" / "E.JBR", 1);
}

void RequireAllClosed() { Require(g_open.empty(), "left open", std::to_string(g_open.size())); }

int MakeFolder(const std::string& root, const std::string& relative) {
    fs::path p;
    if (int key = Resolve(root, relative, p)) return key;
    if (p == Top() / "PC-HDD") return kKeyOther;
    // mkdir makes the last part only, so a missing parent gives 31, as does a name already taken.
    return mkdir(p.c_str(), 0700) == 0 ? 0 : kKeyOther;
}

int RemoveFolder(const std::string& root, const std::string& relative) {
    fs::path p;
    if (int key = Resolve(root, relative, p)) return key;
    // The system refuses to remove the folder that holds the transfer root's files.
    if (p == Top() / "PC-HDD") return kKeyOther;
    // rmdir takes empty folders only: SUB is refused while it still holds D.JBI or DEEP.
    return rmdir(p.c_str()) == 0 ? 0 : kKeyOther;
}

int DeleteFileAt(const std::string& root, const std::string& relative) {
    fs::path p;
    if (int key = Resolve(root, relative, p)) return key;
    // The host would accept "*" and "?" as ordinary characters of a name, so they are refused
    // here.
    if (HasWildcard(p.filename().string()) || fs::is_directory(p)) return kKeyOther;
    if (unlink(p.c_str()) == 0) return 0;
    // ENOTDIR comes from a path that runs through a file, such as "A.JBI\X", and counts as not
    // found.
    return errno == ENOENT || errno == ENOTDIR ? kKeyNotFound : kKeyOther;
}

int RenameFile(const std::string& root, const std::string& from, const std::string& to) {
    fs::path a, b;
    if (int key = Resolve(root, from, a)) return key;
    if (int key = Resolve(root, to, b)) return key;
    if (a == Top() / "PC-HDD" || b == Top() / "PC-HDD") return kKeyOther;
    if (HasWildcard(a.filename().string()) || HasWildcard(b.filename().string())) return kKeyOther;
    struct stat st {};
    if (lstat(a.c_str(), &st) != 0) return kKeyNotFound;
    // The system's move never replaces what is there.
    if (lstat(b.c_str(), &st) == 0) return kKeyOther;
    // Refuses to move a folder into itself, as in SUB to "SUB\X". The added "/" keeps SUB to SUB2
    // allowed.
    if (b.string().rfind(a.string() + "/", 0) == 0) return kKeyOther;
    return rename(a.c_str(), b.c_str()) == 0 ? 0 : kKeyOther;
}

bool FolderExists(const std::string& root, const std::string& relative) {
    fs::path p;
    if (Resolve(root, relative, p)) return false;
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int FindFirstEntry(const std::string& root, const std::string& pattern, uint32_t mask, TransferSearch& search,
                   TransferEntry& entry) {
    search = TransferSearch{};
    fs::path p;
    if (int key = Resolve(root, pattern, p)) return key;
    if (p == Top() / "PC-HDD") return kKeyNotFound;
    auto* s = new Search;
    s->mask = mask;
    int key = List(p, p.parent_path() != Top() / "PC-HDD", s->entries);
    while (key == 0 && s->next < s->entries.size() && !Passes(s->entries[s->next], mask)) ++s->next;
    // 18 says that names matched but none passed the mask; when no name matched, the key from List
    // stands.
    if (key == 0 && s->next == s->entries.size()) key = 18;
    if (key != 0) {
        delete s;
        return key;
    }
    entry = s->entries[s->next++];
    search.handle = s;
    search.mask = mask;
    // Only a search that found something is registered; a failed one has been deleted above and
    // needs no close.
    g_open.insert(s);
    return 0;
}

int FindNextEntry(TransferSearch& search, TransferEntry& entry) {
    Require(g_open.count(search.handle) == 1, "search not open", "");
    auto* s = static_cast<Search*>(search.handle);
    while (s->next < s->entries.size() && !Passes(s->entries[s->next], s->mask)) ++s->next;
    // A search that has run out stays open, so the caller must still close it.
    if (s->next == s->entries.size()) return 18;
    entry = s->entries[s->next++];
    return 0;
}

int CloseSearch(TransferSearch& search) {
    if (search.handle == NoTransferHandle()) return 0;
    // Closing clears the caller's handle, so a repeat through the same variable returns early
    // above; this catches a second close through a copy.
    Require(g_open.erase(search.handle) == 1, "search closed twice", "");
    delete static_cast<Search*>(search.handle);
    search.handle = NoTransferHandle();
    return 0;
}

int OpenForRead(const std::string& root, const std::string& relative, TransferHandle& file) {
    // Cleared first, so that after a failed open CloseFile has nothing to do.
    file = NoTransferHandle();
    fs::path p;
    if (int key = Resolve(root, relative, p)) return key;
    if (HasWildcard(p.filename().string()) || fs::is_directory(p)) return kKeyOther;
    int fd = open(p.c_str(), O_RDONLY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kKeyNotFound : kKeyOther;
    auto* f = new File{fd};
    g_open.insert(f);
    file = f;
    return 0;
}

int CreateForWrite(const std::string& root, const std::string& relative, TransferHandle& file) {
    file = NoTransferHandle();
    fs::path p;
    if (int key = Resolve(root, relative, p)) return key;
    if (p == Top() / "PC-HDD" || HasWildcard(p.filename().string())) return kKeyOther;
    // O_EXCL makes an existing name fail, which ends as 31, so no file is ever overwritten.
    int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // As the file would be created, ENOENT here points at a missing folder, hence a different key
    // from OpenForRead's.
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kKeyBadPath : kKeyOther;
    auto* f = new File{fd};
    g_open.insert(f);
    file = f;
    return 0;
}

int CloseFile(TransferHandle& file) {
    if (file == NoTransferHandle()) return 0;
    Require(g_open.erase(file) == 1, "file closed twice", "");
    auto* f = static_cast<File*>(file);
    close(f->fd);
    delete f;
    file = NoTransferHandle();
    return 0;
}

int ReadFileAt(TransferHandle file, uint8_t* buffer, size_t capacity, size_t& got) {
    Require(g_open.count(file) == 1, "read of a file not open", "");
    got = 0;
    // There is no offset: each read goes on where the last one ended. At the end of the file the
    // answer is 0 with got at 0.
    ssize_t n = read(static_cast<File*>(file)->fd, buffer, capacity);
    if (n < 0) return kKeyOther;
    got = static_cast<size_t>(n);
    return 0;
}

int WriteFileAt(TransferHandle file, const uint8_t* data, size_t size) {
    Require(g_open.count(file) == 1, "write to a file not open", "");
    ssize_t n = write(static_cast<File*>(file)->fd, data, size);
    // A short write counts as a failure, though the bytes already written stay in the file.
    return n == static_cast<ssize_t>(size) ? 0 : kKeyOther;
}

int GetFileSizeAt(const std::string& root, const std::string& relative, uint64_t& size) {
    size = 0;
    fs::path p;
    if (int key = Resolve(root, relative, p)) return key;
    if (p == Top() / "PC-HDD") return kKeyNotFound;
    std::vector<TransferEntry> entries;
    // The size comes from a search, so case is ignored and wildcards work: "a.jbi" gives 300. A
    // folder gives 0, and with several matches the first one listed counts.
    if (List(p, p.parent_path() != Top() / "PC-HDD", entries) != 0) return kKeyNotFound;
    size = entries.front().size;
    return 0;
}

int GetFreeSpace(const std::string& root, const std::string& relative, uint64_t& bytes) {
    fs::path p;
    if (Resolve(root, relative, p)) return -1;
    // A fixed figure keeps runs independent of the host's real disk.
    bytes = 123456789012ull;
    return 0;
}
