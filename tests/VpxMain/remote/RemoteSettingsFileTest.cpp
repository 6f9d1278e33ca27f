// The remote-operation server's settings file on disk: users written into a new or an existing file, every
// other line kept byte for byte, the DACL read back from the file, and the users removed again. File
// contents hold passwords: they are compared, never printed.
#include "VpxMain/remote/RemoteSettingsFile.h"
#include "tests/VpxMain/WinTestFiles.h"

#include <aclapi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class Users : public remote::IRemoteUserSource {
public:
    explicit Users(uint32_t n) : m_count(n) {}
    int UserCount(uint32_t& count) override {
        count = m_count;
        return 0;
    }
    int UserPage(uint32_t first, std::array<uint8_t, remote::kUserPageBytes>& page) override {
        uint32_t n = 0;
        for (uint32_t i = first; i < m_count && n < remote::kUsersPerPage; ++i, ++n) {
            uint8_t* r = page.data() + 4 + n * remote::kUserRecordBytes;
            std::string name = "op" + std::to_string(i + 1);
            std::memcpy(r, name.data(), name.size());
            std::memcpy(r + 17, "abc", 3);
            r[34] = 1;
        }
        page[0] = static_cast<uint8_t>(n);
        return 0;
    }

private:
    uint32_t m_count;
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool RunsUnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

bool IsCurrentUser(PSID sid) {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    uint8_t buffer[256];
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    return EqualSid(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, sid);
}

// One ACE that allows the current user.
void ExpectOwnerOnlyAcl(PACL dacl) {
    ASSERT_NE(nullptr, dacl);
    ASSERT_EQ(1, dacl->AceCount);
    ACCESS_ALLOWED_ACE* ace = nullptr;
    ASSERT_TRUE(GetAce(dacl, 0, reinterpret_cast<void**>(&ace)));
    EXPECT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->Header.AceType);
    EXPECT_TRUE(IsCurrentUser(&ace->SidStart));
}

// The file's DACL as read back: protected and owner-only. Wine 8 accepts a file's DACL without keeping it
// (no extended attribute, Unix mode unchanged) and answers SYSTEM, the user and Everyone read from the Unix
// mode bits; there only the DACL handed over is checked (OwnerOnlyAcl).
void ExpectOwnerOnly(const wchar_t* path) {
    if (RunsUnderWine()) return;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                                   nullptr, &dacl, nullptr, &descriptor));
    ASSERT_NE(nullptr, dacl);
    ExpectOwnerOnlyAcl(dacl);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    EXPECT_TRUE(control & SE_DACL_PROTECTED);
    LocalFree(descriptor);
}

TEST(RemoteSettingsFile, AMissingFileGetsTheDefaultTextAndTheUsersOwnerOnly) {
    ScratchFolder folder;
    Users users(30);
    ASSERT_EQ(0, WriteRemoteLoginUsers(users));
    std::string file = ReadBytes(kRemoteSettingsPath);
    EXPECT_EQ(52u + 90u, Count(file, "\r\n"));
    EXPECT_EQ(0u, Count(file, "\n") - Count(file, "\r\n"));
    EXPECT_EQ(1u, Count(file, "[loginuser]\r\nusername_001=op1\r\npassword_001="));
    EXPECT_EQ(30u, Count(file, "=162636\r\n"));
    EXPECT_EQ(1u, Count(file, "username_030=op30\r\n"));
    EXPECT_EQ(1u, Count(file, "operationright_030=enable\r\n\r\n; ====="));
    ExpectOwnerOnly(kRemoteSettingsPath);

    // The server ends: the users go, the section's comments and the rest stay.
    ASSERT_EQ(0, ClearRemoteLoginUsers());
    std::string cleared = ReadBytes(kRemoteSettingsPath);
    EXPECT_EQ(52u, Count(cleared, "\r\n"));
    EXPECT_EQ(0u, Count(cleared, "password_0"));
    ExpectOwnerOnly(kRemoteSettingsPath);
}

// The lines a text-mode rewrite in lines of at most 1023 characters breaks: a longer line is split in two,
// a line of exactly 1023 characters gains a blank line, Ctrl+Z ends the read and a NUL cuts its line.
TEST(RemoteSettingsFile, AnExistingFileKeepsEveryOtherLineByteForByte) {
    ScratchFolder folder;
    CreateDirectoryW(L"DiskOnChip", nullptr);
    CreateDirectoryW(kRemoteSettingsFolder, nullptr);
    const std::string head = "; mine\r\n[security]\r\nauth=enable\r\nlong=" + std::string(1500, 'x') +
                             "\r\nexact=" + std::string(1017, 'y') + "\r\nkey=a\x1A" + std::string(1, '\0') +
                             "b\r\n\r\n[LoginUser]\r\n; kept\r\n";
    const std::string tail = "\r\n[serverapp]\r\nport=20002\r\nlast=1";
    WriteBytes(kRemoteSettingsPath, head + "username_001=old\r\npassword_001=00\r\n" + tail);
    Users users(2);
    ASSERT_EQ(0, WriteRemoteLoginUsers(users));
    std::string file = ReadBytes(kRemoteSettingsPath);
    const std::string users2 = "username_001=op1\r\npassword_001=162636\r\noperationright_001=enable\r\n"
                               "username_002=op2\r\npassword_002=162636\r\noperationright_002=enable\r\n";
    const std::string expected = head.substr(0, head.find("; kept")) + users2 + "; kept\r\n" + tail + "\r\n";
    EXPECT_TRUE(file == expected) << "the rewritten file differs (not printed: it holds passwords)";
    ExpectOwnerOnly(kRemoteSettingsPath);
    ASSERT_EQ(0, ClearRemoteLoginUsers());
    EXPECT_TRUE(ReadBytes(kRemoteSettingsPath) == head + tail + "\r\n");
}

TEST(RemoteSettingsFile, OwnerOnlyAcl) {
    std::vector<uint8_t> acl;
    ASSERT_TRUE(MakeOwnerOnlyAcl(acl));
    ExpectOwnerOnlyAcl(reinterpret_cast<PACL>(acl.data()));
}

TEST(RemoteSettingsFile, ClearingAMissingFileWritesNothing) {
    ScratchFolder folder;
    EXPECT_EQ(0, ClearRemoteLoginUsers());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(kRemoteSettingsPath));
}

// A file that another process holds open without sharing (a server that is ending) is tried again, a few
// times at most; the failure is reported, never taken for success.
TEST(RemoteSettingsFile, ClearingAHeldFileTriesAgainAndReportsWhenItStaysHeld) {
    ScratchFolder folder;
    Users users(1);
    ASSERT_EQ(0, WriteRemoteLoginUsers(users));
    for (int releasedAfter : {2, 99}) {
        SCOPED_TRACE(releasedAfter);
        HANDLE held = CreateFileW(kRemoteSettingsPath, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
        int pauses = 0;
        auto pause = [&] {
            if (++pauses == releasedAfter) CloseHandle(held);
        };
        const int result = ClearRemoteLoginUsers(kRemoteSettingsPath, 4, pause);
        if (releasedAfter == 2) {
            EXPECT_EQ(0, result);
            EXPECT_EQ(2, pauses);
            EXPECT_EQ(0u, Count(ReadBytes(kRemoteSettingsPath), "username_0"));
        } else {
            CloseHandle(held);
            EXPECT_EQ(-1, result);
            EXPECT_EQ(3, pauses);
        }
    }
}

} // namespace
