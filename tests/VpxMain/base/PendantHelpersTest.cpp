// The pendant's helpers at the Win32 edge: the settings file on disk (and the system's own profile reader
// as the oracle where the rules coincide) and the controller-text conversions against code page 932 of
// the system.
#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/ControllerText.h"
#include "classlib/CDC.h"
#include "tests/VpxMain/WinTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const std::wstring kIni = L"DiskOnChip\\PP_Sys\\VpxMain.ini";

std::wstring From932(const std::string& bytes) {
    int n =
        MultiByteToWideChar(932, MB_PRECOMPOSED, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(932, MB_PRECOMPOSED, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

TEST(SettingsFile, WriterMakesTheFolderAndKeepsEveryOtherLine) {
    ScratchFolder folder;
    WriteProfileValue(L"[S]", L"B", L"2");
    EXPECT_EQ(ReadBytes(kIni), "[S]\r\nB=2\r\n");

    const std::string hundred(100, 'x');
    WriteBytes(kIni, "[T]\r\n" + hundred + "\r\n[S]\r\nA=1\r\n[U]\r\nZ=1\r\n");
    WriteProfileValue(L"[S]", L"B", L"2");
    EXPECT_EQ(ReadBytes(kIni), "[T]\r\n" + hundred + "\r\n[S]\r\nA=1\r\nB=2\r\n[U]\r\nZ=1\r\n");
    WriteProfileValue(L"[S]", L"A", L"\"a b\"");
    EXPECT_EQ(ReadBytes(kIni), "[T]\r\n" + hundred + "\r\n[S]\r\nA=\"a b\"\r\nB=2\r\n[U]\r\nZ=1\r\n");
    EXPECT_EQ(GetFileAttributesW((kIni + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES)
        << "no scratch file left";
}

TEST(SettingsFile, AReadOnlyFileIsWrittenAndALockedOneIsLeftAlone) {
    ScratchFolder folder;
    WriteProfileValue(L"[S]", L"A", L"1");
    SetFileAttributesW(kIni.c_str(), FILE_ATTRIBUTE_READONLY);
    WriteProfileValue(L"[S]", L"A", L"2");
    EXPECT_EQ(ReadBytes(kIni), "[S]\r\nA=2\r\n");

    // Another program holds the file open without sharing: nothing may be lost by writing blind.
    HANDLE held = CreateFileW(kIni.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteProfileEntry(kIni.c_str(), L"[S]", L"B", L"3", false), -1);
    CloseHandle(held);
    EXPECT_EQ(ReadBytes(kIni), "[S]\r\nA=2\r\n");
}

// The replacement meets a file another program holds for a moment (the system's refusals chosen through
// the seam, the real move once they are spent): a short hold is waited out, a long one or another error
// fails, and the old file and no scratch file stay.
struct MoveAnswers {
    int refusals = 0;
    DWORD error = 0;
    int calls = 0;
} g_move;

BOOL WINAPI RefuseThenMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    ++g_move.calls;
    if (g_move.refusals > 0) {
        --g_move.refusals;
        SetLastError(g_move.error);
        return FALSE;
    }
    return MoveFileExW(from, to, flags);
}

TEST(SettingsFile, AReplacementRefusedForAMomentIsTriedAgain) {
    struct Case {
        const char* name;
        int refusals;
        DWORD error;
        int result, calls;
    } cases[] = {
        {"held twice", 2, ERROR_SHARING_VIOLATION, 0, 3},
        {"locked once", 1, ERROR_LOCK_VIOLATION, 0, 2},
        {"held throughout", 100, ERROR_SHARING_VIOLATION, -1, 5},
        {"another error", 1, ERROR_NOT_SAME_DEVICE, -1, 1},
    };
    MoveFileCall before = SetMoveFileSeam(&RefuseThenMove);
    for (const Case& c : cases) {
        ScratchFolder folder;
        g_move = {};
        WriteProfileValue(L"[S]", L"A", L"1");
        g_move = {c.refusals, c.error, 0};
        EXPECT_EQ(WriteProfileEntry(kIni.c_str(), L"[S]", L"A", L"2", false), c.result) << c.name;
        EXPECT_EQ(g_move.calls, c.calls) << c.name;
        EXPECT_EQ(ReadBytes(kIni), c.result == 0 ? "[S]\r\nA=2\r\n" : "[S]\r\nA=1\r\n") << c.name;
        EXPECT_EQ(GetFileAttributesW((kIni + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    }
    SetMoveFileSeam(before);
}

// The old file's open meets another program's hold (a real one, without sharing): the hold ends in the
// pause after the given try, or never. A short hold is waited out and the new value written with every
// other line kept; a long one leaves the file as it was.
struct Hold {
    HANDLE handle = INVALID_HANDLE_VALUE;
    int releaseAtPause = 0; // 0: never
    int pauses = 0;
} g_hold;

void WINAPI PauseThenRelease(DWORD) {
    if (++g_hold.pauses == g_hold.releaseAtPause && g_hold.handle != INVALID_HANDLE_VALUE) {
        CloseHandle(g_hold.handle);
        g_hold.handle = INVALID_HANDLE_VALUE;
    }
}

TEST(SettingsFile, AnOpenRefusedForAMomentIsTriedAgain) {
    struct Case {
        const char* name;
        int releaseAtPause;
        int result, pauses;
    } cases[] = {
        {"held for the first try", 1, 0, 1},
        {"held for four tries", 4, 0, 4},
        {"held throughout", 0, -1, 4},
    };
    PauseCall before = SetRetryPauseSeam(&PauseThenRelease);
    for (const Case& c : cases) {
        ScratchFolder folder;
        WriteProfileValue(L"[S]", L"A", L"1");
        WriteProfileValue(L"[T]", L"B", L"1");
        g_hold = {CreateFileW(kIni.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  c.releaseAtPause, 0};
        ASSERT_NE(g_hold.handle, INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(WriteProfileEntry(kIni.c_str(), L"[S]", L"A", L"2", false), c.result) << c.name;
        EXPECT_EQ(g_hold.pauses, c.pauses) << c.name;
        if (g_hold.handle != INVALID_HANDLE_VALUE) CloseHandle(g_hold.handle);
        EXPECT_EQ(ReadBytes(kIni),
                  c.result == 0 ? "[S]\r\nA=2\r\n[T]\r\nB=1\r\n" : "[S]\r\nA=1\r\n[T]\r\nB=1\r\n")
            << c.name;
        EXPECT_EQ(GetFileAttributesW((kIni + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES) << c.name;
    }
    SetRetryPauseSeam(before);
}

TEST(SettingsFile, ReaderAgreesWithTheSystemWhereTheRulesCoincide) {
    ScratchFolder folder;
    CreateDirectoryW(L"DiskOnChip", nullptr);
    CreateDirectoryW(L"DiskOnChip\\PP_Sys", nullptr);
    WriteBytes(kIni, "[MultiWnd]\r\nFONT_SIZE=2\r\nLAYOUT=7\r\nNAME=\"a b\"\r\n"
                     "[Other]\r\nWIDTH=640\r\n\r\nHEIGHT=0x1E0\r\n[Empty]\r\n");
    struct {
        const wchar_t* section;
        const wchar_t* key;
    } cases[] = {{L"MultiWnd", L"FONT_SIZE"}, {L"MultiWnd", L"LAYOUT"}, {L"MultiWnd", L"NAME"},
                 {L"Other", L"WIDTH"},        {L"Other", L"HEIGHT"},    {L"Empty", L"WIDTH"},
                 {L"Missing", L"WIDTH"}};
    wchar_t full[MAX_PATH];
    GetFullPathNameW(kIni.c_str(), MAX_PATH, full, nullptr);
    for (const auto& c : cases) {
        wchar_t expected[256] = {};
        GetPrivateProfileStringW(c.section, c.key, L"", expected, 256, full);
        CFile file;
        ASSERT_TRUE(file.Open(kIni.c_str(), CFile::modeRead));
        CString section = CString(L"[") + c.section + L"]";
        EXPECT_EQ(ReadProfileValue(file, section, c.key), CString(expected)) << c.section << L" " << c.key;
    }
    CString value = L"unchanged";
    EXPECT_EQ(ParseProfileLine(CString(L"KEY=12"), CString(L"KEY"), value), 0);
    EXPECT_EQ(value, L"12");
    EXPECT_EQ(ParseProfileLine(CString(L"OTHER=1"), CString(L"KEY"), value), -1);
    EXPECT_EQ(value, L"12");
}

TEST(ControllerTextConversion, SpecialCharactersAreTheSystemsCodePage932Symbols) {
    const wchar_t* symbols = L"○●▼≫□■－▼★～▲☆φ→μ°";
    for (int row = 0; row < 16; ++row) {
        char text[4] = {0x07, static_cast<char>('a' + row), 0, 0};
        wchar_t out[4] = {};
        ASSERT_EQ(ControllerTextToWide(text, 3, 2, out, 0, nullptr), 1);
        EXPECT_EQ(out[0], symbols[row]) << row;
        std::string bytes{static_cast<char>(kSpecialChars[row].lead),
                          static_cast<char>(kSpecialChars[row].trail)};
        EXPECT_EQ(From932(bytes), std::wstring(1, symbols[row])) << "table row " << row;
    }
}

TEST(ControllerTextConversion, ToWideMarksTwoByteCharactersAndKeepsBackslashesApart) {
    char text[16] = "x\x07"
                    "by\\z\x83\x5C";
    wchar_t out[16] = {};
    uint8_t attributes[8];
    std::memset(attributes, 0xEE, sizeof attributes);
    ASSERT_EQ(ControllerTextToWide(text, 8, 1, out, 1, attributes), 1);
    // The backslash is 0x1F inside the program; the trail byte 0x5C of a code page 932 pair is not.
    EXPECT_EQ(std::wstring(out), From932("x\x81\x9Cy\x1Fz\x83\x5C"));
    EXPECT_EQ(std::wstring(out), L"x●y\x1Fzソ");
    const uint8_t expected[8] = {1, 2, 1, 1, 1, 2, 1, 1};
    EXPECT_EQ(std::memcmp(attributes, expected, 8), 0);

    char tooLong[16] = "123456789";
    wchar_t untouched[4] = {L'u', 0};
    EXPECT_EQ(ControllerTextToWide(tooLong, 8, 1, untouched, 0, nullptr), 0);
    EXPECT_STREQ(tooLong, "123456789");
    EXPECT_EQ(untouched[0], L'u');
}

TEST(ControllerTextConversion, BackToControllerTextByLanguage) {
    struct {
        const wchar_t* text;
        int language;
        std::string bytes;
    } cases[] = {
        {L"a●\x1F", 1, "a\x81\x9C\\"}, // English keeps the pair; 0x1F is a backslash again
        {L"a●▼", 2,
         "a\x07"
         "b\x07"
         "c"},                  // German writes the special characters
        {L"ソ", 2, "\x83\x5C"}, // a pair that is no special character stays
        {L"μ-ソ", 2,
         "\x07"
         "o-\x83\x5C"},
        {L"ソ\\", 0, "\x83\x5C\\"},
        {L"", 2, ""},
    };
    for (const auto& c : cases) {
        char out[16];
        std::memset(out, 0x55, sizeof out);
        ASSERT_EQ(WideToControllerText(c.text, 7, c.language, out), 1);
        EXPECT_EQ(std::string(out), c.bytes) << c.language;
    }
    // Round trip of controller text in a single-byte language.
    char controller[16] = "\x07"
                          "b-\\-\x07"
                          "p";
    wchar_t wide[16] = {};
    ASSERT_EQ(ControllerTextToWide(controller, 15, 2, wide, 0, nullptr), 1);
    char back[32] = {};
    ASSERT_EQ(WideToControllerText(wide, 15, 2, back), 1);
    EXPECT_STREQ(back, "\x07"
                       "b-\\-\x07"
                       "p");
}

TEST(ControllerTextConversion, CapacityAboveTheScratchBufferIsRefused) {
    std::wstring full(512, L'あ'); // two bytes each: exactly the 1024-byte scratch buffer
    std::vector<char> out(2 * 513 + 1, 'u');
    ASSERT_EQ(WideToControllerText(full.c_str(), 512, 0, out.data()), 1);
    EXPECT_EQ(std::strlen(out.data()), 1024u);
    EXPECT_EQ(From932(std::string(out.data(), 1024)), full);

    std::fill(out.begin(), out.end(), 'u');
    EXPECT_EQ(WideToControllerText(L"short", 513, 0, out.data()), 0);
    EXPECT_EQ(out[0], 'u') << "a refused conversion leaves the output alone";
    EXPECT_EQ(WideToControllerText(L"longer", 5, 0, out.data()), 0);
    EXPECT_EQ(out[0], 'u');
}

} // namespace
