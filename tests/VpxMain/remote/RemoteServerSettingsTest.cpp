// The remote-operation server's settings: the login users written from a recorded controller, the password
// form, the dialog's level and seconds, and the page reader on hostile pages.
#include "VpxMain/remote/portable/RemoteServerSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using remote::RemoteUser;

// A controller that lists `users` in pages of 27 and records the start index of every page asked.
class RecordedController : public remote::IRemoteUserSource {
public:
    std::vector<RemoteUser> users;
    uint32_t announced = 0;
    int countStatus = 0;
    std::map<uint32_t, int> failAt; // start index -> status
    std::vector<uint32_t> asked;

    int UserCount(uint32_t& count) override {
        count = announced;
        return countStatus;
    }
    int UserPage(uint32_t first, std::array<uint8_t, remote::kUserPageBytes>& page) override {
        asked.push_back(first);
        if (auto f = failAt.find(first); f != failAt.end()) return f->second;
        size_t n = 0;
        for (size_t i = first; i < users.size() && n < remote::kUsersPerPage; ++i, ++n) {
            uint8_t* r = page.data() + 4 + n * remote::kUserRecordBytes;
            std::memcpy(r, users[i].name.data(), std::min<size_t>(users[i].name.size(), 17));
            std::memcpy(r + 17, users[i].password.data(), std::min<size_t>(users[i].password.size(), 17));
            r[34] = users[i].operationRight ? 1 : 0;
        }
        page[0] = static_cast<uint8_t>(n);
        return 0;
    }
};

std::vector<RemoteUser> MakeUsers(size_t n) {
    std::vector<RemoteUser> users;
    for (size_t i = 1; i <= n; ++i) users.push_back({"user" + std::to_string(i), "abc", i % 2 == 1});
    return users;
}

// The loginuser section's entry lines of a rewritten default file.
std::vector<std::string> LoginLines(remote::IRemoteUserSource& source, int& status) {
    IniLines file;
    remote::WriteDefaultServerSettings(file);
    status = remote::BuildLoginUsers(file, source);
    IniLines back;
    back.ReadFile(file.WriteFile());
    std::vector<std::string> lines;
    bool in = false;
    for (const std::string& line : back.ReadLines()) {
        if (!line.empty() && line[0] == '[')
            in = line == "[loginuser]";
        else if (in && !line.empty() && line[0] != ';')
            lines.push_back(line);
    }
    EXPECT_EQ(remote::kDefaultSettingsLines + lines.size(), back.ReadLines().size());
    return lines;
}

TEST(RemoteLoginUsers, ThirtyUsersInTwoPagesInTheControllersOrder) {
    RecordedController c;
    c.users = MakeUsers(30);
    c.announced = 30;
    int status = -1;
    auto lines = LoginLines(c, status);
    EXPECT_EQ(0, status);
    EXPECT_EQ((std::vector<uint32_t>{0, 27}), c.asked); // no third page
    ASSERT_EQ(90u, lines.size());
    EXPECT_EQ("username_001=user1", lines[0]);
    EXPECT_TRUE(lines[1] == "password_001=162636") << "the password line differs"; // never printed
    EXPECT_EQ("operationright_001=enable", lines[2]);
    EXPECT_EQ("operationright_002=disable", lines[5]);
    EXPECT_EQ("username_028=user28", lines[81]);
    EXPECT_EQ("username_030=user30", lines[87]);
}

TEST(RemoteLoginUsers, CountsAndFailuresTable) {
    struct Case {
        const char* name;
        size_t users;
        uint32_t announced;
        int countStatus;
        std::map<uint32_t, int> failAt;
        int status;
        size_t written;
        std::vector<uint32_t> asked;
    } cases[] = {
        {"none", 0, 0, 0, {}, 0, 0, {}},
        {"count fails", 5, 5, -2, {}, -2, 0, {}},
        {"second page fails, first kept", 30, 30, 0, {{27, -2}}, -2, 27, {0, 27}},
        {"announced fewer than listed", 30, 5, 0, {}, 0, 5, {0}},
        {"announced more than listed", 3, 40, 0, {}, 0, 3, {0, 3}},
        {"high half of the count ignored, at most 100", 200, 0x7FFF00FF, 0, {}, 0, 100, {0, 27, 54, 81}},
    };
    for (const Case& c : cases) {
        RecordedController rc;
        rc.users = MakeUsers(c.users);
        rc.announced = c.announced;
        rc.countStatus = c.countStatus;
        rc.failAt = c.failAt;
        int status = 99;
        auto lines = LoginLines(rc, status);
        EXPECT_EQ(c.status, status) << c.name;
        EXPECT_EQ(c.written * 3, lines.size()) << c.name;
        EXPECT_EQ(c.asked, rc.asked) << c.name;
    }
}

TEST(RemoteLoginUsers, OldUsersGoCommentsAndOtherLinesStay) {
    IniLines file;
    file.ReadFile("[loginuser]\r\n; mine\r\nusername_001=old\r\npassword_001=00\r\n\r\n[x]\r\nk=v\r\n");
    file.CopyReadToWrite();
    RecordedController c;
    c.users = {{"new", "", true}};
    c.announced = 1;
    EXPECT_EQ(0, remote::BuildLoginUsers(file, c));
    EXPECT_TRUE(file.WriteFile() ==
                "[loginuser]\r\nusername_001=new\r\npassword_001=\r\noperationright_001=enable\r\n"
                "; mine\r\n\r\n[x]\r\nk=v\r\n")
        << "the rewritten file differs (not printed: it holds passwords)";
}

TEST(RemoteUserPage, HostilePagesStayInsideTheirFields) {
    std::array<uint8_t, remote::kUserPageBytes> page;
    page.fill('A'); // no terminators anywhere
    page[0] = 200;  // claims 200 records
    page[1] = 0;
    page[4 + 4] = '\n'; // a line break may not start a new settings line
    std::vector<RemoteUser> out;
    EXPECT_EQ(5u, remote::ReadUserPage(page.data(), page.size(), 5, out));
    ASSERT_EQ(5u, out.size());
    EXPECT_EQ("AAAA", out[0].name);
    EXPECT_EQ(std::string(16, 'A'), out[1].name);
    EXPECT_EQ(16u, out[1].password.size());
    out.clear();
    EXPECT_EQ(27u, remote::ReadUserPage(page.data(), page.size(), 100, out));
    // Only whole records count; fewer than the header's bytes is nothing.
    std::vector<uint8_t> shortPage(page.begin(), page.begin() + 4 + 2 * 36 + 35);
    EXPECT_EQ(2u, remote::ReadUserPage(shortPage.data(), shortPage.size(), 100, out));
    EXPECT_EQ(0u, remote::ReadUserPage(page.data(), 3, 100, out));
}

TEST(RemoteSettings, PasswordLevelAndSeconds) {
    // Password texts are compared, never printed.
    EXPECT_TRUE(remote::PasswordHex("abc") == "162636");
    EXPECT_TRUE(remote::PasswordHex("").empty());
    EXPECT_EQ(32u, remote::PasswordHex("0123456789abcdef").size());
    EXPECT_TRUE(remote::PasswordHex("\xF1\x0F") == "1FF0");
    EXPECT_TRUE(remote::SwapPasswordNibbles(std::string("ab\0c", 4)) == std::string("\x16\x26", 2));
    for (auto [quality, level] :
         {std::pair{3, 3}, {1, 5}, {5, 1}, {2, 4}, {7, 3}, {-2147483647 - 1, 2147483647}}) {
        EXPECT_EQ(level, remote::JpegLevelFromQuality(quality)) << quality;
        if (quality >= 1 && quality <= 5) EXPECT_EQ(quality, remote::JpegQualityFromLevel(level));
    }
    for (auto [ms, s] : {std::pair{1000, 1}, {1999, 1}, {999, 0}, {5000, 5}, {-1, -1}})
        EXPECT_EQ(s, remote::SecondsFromMilliseconds(ms)) << ms;
}

TEST(RemoteSettings, DefaultTextFramesTheSections) {
    EXPECT_EQ("; =============================================================", remote::kDefaultSettings[0]);
    EXPECT_EQ("[loginuser]", remote::kDefaultSettings[19]);
    EXPECT_EQ("ConnectMax=100", remote::kDefaultSettings[37]);
    EXPECT_EQ("HistoryLogNumMax=3", remote::kDefaultSettings[51]);
    IniLines file;
    file.ReadFile([] {
        IniLines d;
        remote::WriteDefaultServerSettings(d);
        return d.WriteFile();
    }());
    EXPECT_EQ(3, file.GetInt("serverapp", "jpeg_quality", 0));
    EXPECT_EQ(1000, file.GetInt("serverapp", "RefreshTime", 0));
}

} // namespace
