#include "VpxMain/base/PendantHelpers.h"

#include "VpxMain/base/portable/ControllerText.h"
#include "VpxMain/base/portable/ProfileText.h"
#include "classlib/CDC.h"
#include "ui/base/CQvLanguage.h"

#include <array>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Settings files are small; anything larger is not a settings file of ours.
constexpr uint64_t kMaxSettingsBytes = 8u << 20;

// The rest of an open file from its position; false when it cannot be read or is too large.
bool ReadRest(CFile& file, std::string& bytes) {
    uint64_t length = file.GetLength(), position = file.GetPosition();
    if (position > length || length - position > kMaxSettingsBytes) return false;
    bytes.resize(static_cast<size_t>(length - position));
    if (bytes.empty()) return true;
    unsigned got = file.Read(bytes.data(), static_cast<unsigned>(bytes.size()));
    bytes.resize(got);
    return true;
}

std::string Ansi(const wchar_t* text) { return CString(text).ToCodePage(CP_ACP); }

MoveFileCall g_moveFile = &::MoveFileExW;
PauseCall g_pause = &::Sleep;

// Another program (a virus scanner, the search indexer, a backup) may hold the settings file for a moment
// just after it changed, and Windows then refuses to open or replace it: the step is tried again a few
// times, 50 ms apart, before it counts as failed. `attempt` returns 0 on success, else the system's error.
template <class Attempt> bool TryWhileHeld(Attempt attempt) {
    constexpr int kTries = 5;
    constexpr DWORD kPauseMs = 50;
    for (int tried = 1;; ++tried) {
        const DWORD error = attempt();
        if (error == 0) return true;
        const bool held =
            error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
        if (!held || tried == kTries) return false;
        g_pause(kPauseMs);
    }
}

// Puts the complete new file in the old one's place.
bool ReplaceWith(const wchar_t* temporary, const wchar_t* path) {
    return TryWhileHeld([&]() -> DWORD {
        return g_moveFile(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    });
}

// Opens the old file for reading while nobody writes it; false with the system's error in *error.
bool OpenForRewrite(CFile& file, const wchar_t* path, DWORD* error) {
    return TryWhileHeld([&]() -> DWORD {
        CFileException failure;
        if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &failure)) return 0;
        *error = failure.m_lOsError ? failure.m_lOsError : ERROR_GEN_FAILURE;
        return *error;
    });
}

} // namespace

int WriteProfileEntry(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* value,
                      bool sectionLineEquals) {
    SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
    std::string content;
    CFile in;
    DWORD error = 0;
    if (OpenForRewrite(in, path, &error)) {
        if (!ReadRest(in, content)) return -1;
        in.Close();
    } else if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        // The file exists but cannot be read now (locked, denied): writing would lose its other lines.
        return -1;
    }
    std::string rewritten =
        RewriteProfile(content, Ansi(section), Ansi(key), Ansi(value),
                       sectionLineEquals ? ProfileSectionMatch::Equals : ProfileSectionMatch::Contains);
    // A new file beside the old one replaces it only when complete: an interrupted write leaves the
    // old settings in place.
    CString temporary = CString(path) + L".tmp";
    CFile out;
    if (!out.Open(temporary, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive)) return -1;
    bool written = out.Write(rewritten.data(), static_cast<unsigned>(rewritten.size())) && out.Flush();
    out.Close();
    if (!written || !ReplaceWith(temporary, path)) {
        DeleteFileW(temporary);
        return -1;
    }
    return 0;
}

MoveFileCall SetMoveFileSeam(MoveFileCall call) {
    MoveFileCall before = g_moveFile;
    g_moveFile = call ? call : &::MoveFileExW;
    return before;
}

PauseCall SetRetryPauseSeam(PauseCall call) {
    PauseCall before = g_pause;
    g_pause = call ? call : &::Sleep;
    return before;
}

void WriteProfileValue(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    CreateDirectoryW(L"DiskOnChip", nullptr);
    CreateDirectoryW(kPendantSettingsFolder, nullptr);
    WriteProfileEntry(kPendantSettingsFile, section, key, value, false);
}

CString ReadProfileValue(CFile& file, const wchar_t* section, const wchar_t* key) {
    std::string bytes;
    if (!ReadRest(file, bytes)) return {};
    std::vector<std::u16string> lines;
    for (const std::string& part : SplitProfileParts(bytes))
        lines.push_back(CString::FromCodePage(part.data(), static_cast<int>(part.size()), CP_ACP).ToUtf16());
    return CString::FromUtf16(FindProfileValue(lines, CString(section).ToUtf16(), CString(key).ToUtf16()));
}

int ParseProfileLine(const CString& line, const CString& key, CString& value) {
    std::u16string found;
    if (::ParseProfileLine(line.ToUtf16(), key.ToUtf16(), found) != 0) return -1;
    value = CString::FromUtf16(found);
    return 0;
}

void RgbToHsv(int& hue, int& saturation, int& value, COLORREF colour) {
    ::RgbToHsv(hue, saturation, value, static_cast<uint32_t>(colour));
}

void HsvToRgb(COLORREF& colour, int hue, int saturation, int value) {
    uint32_t rgb = 0;
    ::HsvToRgb(rgb, hue, saturation, value);
    colour = rgb;
}

void GetKindTextColor(uint8_t kind, COLORREF& colour) {
    uint32_t rgb = 0;
    ::GetKindTextColor(kind, rgb);
    colour = rgb;
}

int AreAllPendantKeysUp() {
    static const int kKeys[] = {
        VK_UP,     VK_DOWN, VK_LEFT, VK_RIGHT, VK_SPACE, VK_ESCAPE, VK_RETURN, VK_TAB,        VK_LSHIFT,
        VK_RSHIFT, 0x30,    0x31,    0x32,     0x33,     0x34,      0x35,      0x36,          0x37,
        0x38,      0x39,    0x8004,  0x8005,   0x8006,   0x8007,    0x8008,    0x8009,        0x800A,
        0x800B,    0x800C,  0x800D,  0x800E,   0x800F,   0x8010,    0x8011,    0x8012,        0x8013,
        0x8014,    0x802A,  0x98,    0x99,     0x9A,     0x9C,      0x9D,      VK_OEM_PERIOD, VK_OEM_MINUS,
        0x801A,    0x801D,  0x801B,  0x801E,   0x801C,   0x801F,    0x8020,    0x8027,        0x8021,
        0x8028,    0x8022,  0x8029,  0x9C,     0x9D,     0x9E,      0x9F,
    };
    for (int key : kKeys)
        if (GetAsyncKeyState(key) & 0x8000) return 0;
    return 1;
}

int ControllerTextToWide(char* text, int capacity, int language, wchar_t* out, int flag,
                         uint8_t* attributes) {
    if (capacity < 0) return 0;
    long length =
        PrepareControllerText(text, static_cast<size_t>(capacity), language, flag ? attributes : nullptr);
    if (length < 0) return 0;
    if (length > 0) MultiByteToWideChar(932, MB_PRECOMPOSED, text, static_cast<int>(length), out, capacity);
    return 1;
}

int WideToControllerText(const wchar_t* text, int capacity, int language, char* out) {
    // The conversion runs through a scratch buffer of two bytes per character; a larger capacity would
    // overrun it.
    if (capacity < 0 || static_cast<size_t>(capacity) > kMaxWideToControllerChars) return 0;
    size_t length = wcsnlen(text, static_cast<size_t>(capacity) + 1);
    if (length > static_cast<size_t>(capacity)) return 0;
    std::array<uint8_t, kControllerScratchBytes> scratch{};
    int bytes = 0;
    if (length > 0)
        bytes = WideCharToMultiByte(932, 0, text, static_cast<int>(length),
                                    reinterpret_cast<char*>(scratch.data()), 2 * capacity, nullptr, nullptr);
    size_t converted = static_cast<size_t>(bytes > 0 ? bytes : 0);
    RestoreControllerText(scratch.data(), converted, converted, language, out);
    return 1;
}
