/*
 * Produces the text of the server's settings file: the default lines, the value conversions and
 * the login user section. BuildLoginUsers drives the user part: it empties the section, asks the
 * source for the count, fetches pages that ReadUserPage decodes into one growing list, and inserts
 * the lines made by LoginUserLines in one step. All edits go to the write buffer of the IniLines
 * object passed in, so the caller still has to turn that into file bytes.
 */
#include "VpxMain/remote/portable/RemoteServerSettings.h"

#include <cstdio>
#include <cstdlib>

namespace remote {

// The lines have no line ends because WriteLine adds them. The array size must follow the list:
// too many lines do not compile, and too few leave empty lines at the end.
const std::array<std::string_view, kDefaultSettingsLines> kDefaultSettings = {
    "; =============================================================",
    "; Teaching pendant Setting file",
    ";",
    "; =============================================================",
    "",
    "; ========================================================",
    "; Security Section",
    ";  auth     : enable / disable",
    "; ========================================================",
    "[security]",
    "auth=enable",
    "",
    "; ========================================================",
    "; Login User Section (Available when auth security is enabled)",
    ";  username_nnn : strings (127 character)",
    ";  password_nnn : strings",
    ";  operationright_nnn : enable / disable",
    ";          *nnn : 001-100",
    "; ========================================================",
    "[loginuser]",
    "",
    "; ========================================================",
    "; Server Section",
    ";  port         : 1024-65535",
    ";  ListenPort   : 0-",
    ";  jpeg_quality : 1-5",
    ";  ConnectMax   : 1-5",
    ";  ConnectAuthTimeout : 1000- msec",
    ";  client_connetrequest_timeout : 0- msec",
    ";  CaptureSleep : 0- msec",
    ";  RefreshTime  : 0- msec",
    ";  FullScreenRefreshTime : 0- msec",
    "; ========================================================",
    "[serverapp]",
    "port=20002",
    "ListenPort=10080",
    "jpeg_quality=3",
    // The comment above says 1-5; the value is the server's own default and stays as the server knows it.
    "ConnectMax=100",
    "ConnectAuthTimeout=15000",
    "client_connetrequest_timeout=5000",
    "CaptureSleep=100",
    "RefreshTime=1000",
    "FullScreenRefreshTime=4000",
    "",
    "; ========================================================",
    "; Log Section",
    ";  HistoryLogSizeMax : 10000-200000 byte",
    ";  HistoryLogNumMax  : 3-5",
    "; ========================================================",
    "[log]",
    "HistoryLogSizeMax=200000",
    "HistoryLogNumMax=3",
};

void WriteDefaultServerSettings(IniLines& file) {
    // The lines are appended, so a write buffer that is not empty keeps its old lines in front.
    for (std::string_view line : kDefaultSettings) file.WriteLine(line);
}

std::string SwapPasswordNibbles(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Text after a zero byte is dropped, even when the view is longer.
        if (c == '\0') break;
        auto b = static_cast<uint8_t>(c);
        // The cast to eight bits discards what the left shift pushes out: 0x41 becomes 0x14.
        out.push_back(static_cast<char>(static_cast<uint8_t>((b << 4) | (b >> 4))));
    }
    return out;
}

std::string PasswordHex(std::string_view password) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : SwapPasswordNibbles(password)) {
        auto b = static_cast<uint8_t>(c);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

int JpegLevelFromQuality(int quality) {
    // Turns the scale round: quality 5 gives 1, 3 gives 3 and 1 gives 5. The wider type is needed
    // because INT_MIN - 5 does not fit an int; such results are capped at the largest int.
    long long level = std::llabs(static_cast<long long>(quality) - 5) + 1;
    return level > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(level);
}
// The formula is its own inverse for 1 to 5 only; quality 6 gives level 2, which leads back to 4.
int JpegQualityFromLevel(int level) { return JpegLevelFromQuality(level); }

int SecondsFromMilliseconds(int milliseconds) {
    int seconds = milliseconds / 1000;
    // Division truncates towards zero, so a negative remainder needs one step down: -1500 gives
    // -2, while -2000 stays -2.
    if (milliseconds < 0 && seconds * 1000 != milliseconds) --seconds;
    return seconds;
}

namespace {

std::string ReadText(const uint8_t* field) {
    std::string text;
    // A zero or any other control byte ends the text; bytes of 0x80 and above are kept because the
    // field is unsigned.
    for (size_t i = 0; i < kTextMaxBytes && field[i] >= 0x20; ++i)
        text.push_back(static_cast<char>(field[i]));
    return text;
}

} // namespace

size_t ReadUserPage(const uint8_t* data, size_t length, size_t wanted, std::vector<RemoteUser>& out) {
    if (!data || length < 4) return 0;
    size_t count = static_cast<size_t>(data[0] | (data[1] << 8));
    if (count > kUsersPerPage) count = kUsersPerPage;
    if (count > wanted) count = wanted;
    // The announced count is not enough: only records that lie wholly inside the received bytes
    // are read. The length test at the top keeps this subtraction from wrapping.
    size_t whole = (length - 4) / kUserRecordBytes;
    if (count > whole) count = whole;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* record = data + 4 + i * kUserRecordBytes;
        RemoteUser user;
        user.name = ReadText(record);
        user.password = ReadText(record + kTextFieldBytes);
        // The right is a 16-bit field, and a non-zero value in either byte grants it.
        user.operationRight = (record[34] | record[35]) != 0;
        out.push_back(std::move(user));
    }
    return count;
}

std::vector<std::string> LoginUserLines(const RemoteUser& user, uint32_t number) {
    char key[32];
    std::vector<std::string> lines;
    // Numbers are padded to three digits, so 7 gives "username_007=". The buffer holds the longest
    // key even with a ten-digit number.
    std::snprintf(key, sizeof key, "username_%03u=", static_cast<unsigned>(number));
    lines.push_back(key + user.name + "\n");
    std::snprintf(key, sizeof key, "password_%03u=", static_cast<unsigned>(number));
    lines.push_back(key + PasswordHex(user.password) + "\n");
    std::snprintf(key, sizeof key, "operationright_%03u=", static_cast<unsigned>(number));
    lines.push_back(key + std::string(user.operationRight ? "enable" : "disable") + "\n");
    return lines;
}

int BuildLoginUsers(IniLines& file, IRemoteUserSource& source) {
    // This comes before the source is asked, so a failed count leaves the section without entries.
    file.EmptySection(kLoginUserSection);
    uint32_t announced = 0;
    int status = source.UserCount(announced);
    if (status != 0) return status;
    uint32_t count = announced & 0xFFFF;
    if (count > kMaxUsers) count = kMaxUsers;
    std::vector<RemoteUser> users;
    std::array<uint8_t, kUserPageBytes> page{};
    while (users.size() < count) {
        // Clearing the page each time keeps users of the previous page from being read again if
        // the source fills only part of it.
        page.fill(0);
        int result = source.UserPage(static_cast<uint32_t>(users.size()), page);
        if (result != 0) {
            // Users from earlier pages are still written below, and the caller gets the error code
            // along with the partial list.
            status = result;
            break;
        }
        // A page without users ends the loop, which would otherwise ask for the same start index
        // for ever.
        if (ReadUserPage(page.data(), page.size(), count - users.size(), users) == 0) break;
    }
    std::vector<std::string> lines;
    for (size_t i = 0; i < users.size(); ++i) {
        auto three = LoginUserLines(users[i], static_cast<uint32_t>(i + 1));
        lines.insert(lines.end(), three.begin(), three.end());
    }
    // One insertion keeps the users in order; inserting page by page would put later pages first,
    // since new lines go right after the header.
    if (!lines.empty()) file.InsertSectionLines(kLoginUserSection, lines);
    return status;
}

} // namespace remote
