// The remote-operation server's settings file as the main program writes it: the server's default text,
// the login users copied from the controller, and the two values the operator edits. The users come from
// the controller's reply pages, which are outside bytes: counts and texts are read within their fields.
#pragma once

#include "VpxMain/remote/portable/IniLines.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

inline constexpr size_t kDefaultSettingsLines = 52;
extern const std::array<std::string_view, kDefaultSettingsLines> kDefaultSettings;
// Appends the 52 default lines to the write buffer.
void WriteDefaultServerSettings(IniLines& file);

inline constexpr std::string_view kLoginUserSection = "loginuser";
inline constexpr std::string_view kServerAppSection = "serverapp";
inline constexpr std::string_view kJpegQualityKey = "jpeg_quality";
inline constexpr std::string_view kRefreshTimeKey = "RefreshTime";
inline constexpr int kDefaultJpegQuality = 3;
inline constexpr int kDefaultRefreshTime = 1000;

// Each byte with its two 4-bit halves exchanged; as long as the text up to its first zero.
std::string SwapPasswordNibbles(std::string_view text);
// The swapped password as upper-case hexadecimal, two digits a byte ("abc" gives "162636").
std::string PasswordHex(std::string_view password);

// The dialog's level is the quality mirrored (quality 1 is level 5); both ways are the same rule.
int JpegLevelFromQuality(int quality);
int JpegQualityFromLevel(int level);
// Whole seconds, rounded down.
int SecondsFromMilliseconds(int milliseconds);

// One page of REQ_REMOTE_USERS sub-code 2: a 16-bit record count, 2 unused bytes, 27 records of 36 bytes.
inline constexpr size_t kUserPageBytes = 976;
inline constexpr size_t kUserRecordBytes = 36;
inline constexpr size_t kUsersPerPage = 27;
inline constexpr size_t kTextFieldBytes = 17;
inline constexpr size_t kTextMaxBytes = 16;
// The file numbers its users 001-100.
inline constexpr uint32_t kMaxUsers = 100;

struct RemoteUser {
    std::string name;
    std::string password;
    bool operationRight = false;
};
// Appends the page's users: at most 27, at most `wanted`, only records wholly inside the bytes. Names and
// passwords end at their zero, after 16 bytes or at a control character, so that no text can add a line
// to the settings file. The number of users appended.
size_t ReadUserPage(const uint8_t* data, size_t length, size_t wanted, std::vector<RemoteUser>& out);

// The three lines ("key=value\n") of user `number` (1-based).
std::vector<std::string> LoginUserLines(const RemoteUser& user, uint32_t number);

// The controller's side of the user list.
class IRemoteUserSource {
public:
    virtual ~IRemoteUserSource() = default;
    // 0 and the user count in the low 16 bits of `count`, or the request's non-zero status.
    virtual int UserCount(uint32_t& count) = 0;
    // 0 and the page of users from the 0-based index `first`, or the request's non-zero status.
    virtual int UserPage(uint32_t first, std::array<uint8_t, kUserPageBytes>& page) = 0;
};

// Rebuilds the login-user section of the write buffer from the controller. Asks pages until the announced
// count (at most 100) is reached, a page has no users or a request fails. 0, or the status of the last
// failing request; the users received so far are kept either way.
int BuildLoginUsers(IniLines& file, IRemoteUserSource& source);

} // namespace remote
