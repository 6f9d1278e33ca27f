// Byte 0 picks the reader; the rest is the payload, copied into an exact-size buffer so that any over-read
// is caught.
#include "VpxMain/remote/portable/RemoteServerRules.h"
#include "VpxMain/remote/portable/RemoteServerSettings.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> payload(data + 1, data + size);
    const uint8_t* p = payload.empty() ? nullptr : payload.data();
    switch (data[0] % 3) {
    case 0: { // a user page, then its lines in the settings file
        std::vector<remote::RemoteUser> users;
        size_t n = remote::ReadUserPage(p, payload.size(), 100, users);
        if (n > remote::kUsersPerPage || n != users.size()) __builtin_trap();
        IniLines file;
        remote::WriteDefaultServerSettings(file);
        for (size_t i = 0; i < users.size(); ++i) {
            if (users[i].name.size() > 16 || users[i].password.size() > 16) __builtin_trap();
            file.InsertSectionLines(remote::kLoginUserSection, remote::LoginUserLines(users[i], 1));
        }
        // Whatever the names hold, every user adds exactly three lines.
        IniLines back;
        back.ReadFile(file.WriteFile());
        if (back.ReadLines().size() != remote::kDefaultSettingsLines + 3 * users.size()) __builtin_trap();
        break;
    }
    case 1: { // code 4: decode and bitmap (the planner has its own target, fuzz/remote-input)
        std::vector<remote::RemoteInput> records;
        if (!remote::DecodeRemoteInput(p, payload.size(), records)) break;
        if (records.size() * remote::kInputRecord32 != payload.size()) __builtin_trap();
        uint8_t bitmap[8] = {};
        remote::ApplyRemoteKeys(bitmap, records, true, payload.size() % 2 == 0);
        remote::ApplyRemoteKeys(bitmap, records, false, false);
        remote::HeldRemoteKeys(bitmap);
        break;
    }
    default: { // codes 3 and 5, and the settings file's own reader
        remote::ConnectRequest request;
        if (remote::ReadConnectRequest(p, payload.size(), request) && request.client.size() > 20)
            __builtin_trap();
        remote::AliveAnswer answer;
        remote::ReadAliveAnswer(p, payload.size(), answer);
        IniLines file;
        file.ReadFile(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        file.GetInt("serverapp", "jpeg_quality", 3);
        file.CopyReadToWrite();
        file.EmptySection("loginuser");
        file.SetString("serverapp", "RefreshTime", "1000");
        file.WriteFile();
        break;
    }
    }
    return 0;
}
