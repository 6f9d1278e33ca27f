// The remote-operation server's settings file in the user folder. It carries the login users' passwords
// in a reversible form that the server reads, so the file is made readable by the current user only before
// any password is written into it, and the users are removed again when the server ends.
#pragma once
#include "VpxMain/remote/CIniFileStream.h"
#include "VpxMain/remote/portable/RemoteServerSettings.h"

#include <cstdint>
#include <functional>
#include <vector>

// Relative to the current directory, the user folder; the server reads it below its own current folder.
inline constexpr wchar_t kRemoteSettingsFolder[] = L"DiskOnChip\\Quorvanex";
inline constexpr wchar_t kRemoteSettingsPath[] = L"DiskOnChip\\Quorvanex\\Settings.ini";

// A DACL with one ACE that allows the current user everything; false when the user is unknown.
bool MakeOwnerOnlyAcl(std::vector<uint8_t>& acl);
// Makes the file (and its folders) exist with a protected DACL that grants the current user alone; 0, or
// -1 when the DACL could not be set.
int ProtectRemoteSettingsFile(const wchar_t* path);
// Loads the file into the stream's write buffer, or the default text when it cannot be read. True when it
// was read.
bool LoadRemoteSettings(CIniFileStream& file, const wchar_t* path);
// Rebuilds the login users from the controller: 0, the status of the last failing request, or -1 when
// the file could not be protected or written.
int WriteRemoteLoginUsers(remote::IRemoteUserSource& source, const wchar_t* path = kRemoteSettingsPath);
// Empties the login-user section (its comments stay); a missing file stays missing. A file that cannot be
// read or written (a server that is ending may still hold it) is tried again, `attempts` times in all with
// `pause` between the tries; by default 5 tries 200 ms apart, answering messages sent meanwhile. 0, or -1
// when the last try failed.
inline constexpr int kClearAttempts = 5;
int ClearRemoteLoginUsers(const wchar_t* path = kRemoteSettingsPath);
int ClearRemoteLoginUsers(const wchar_t* path, int attempts, const std::function<void()>& pause);

class CRemoteMaintenanceDlg;
// The operator's edit of the JPEG level and the refresh time: the dialog shows the file's values (or the
// defaults) and `run` runs it; OK writes both values back, Cancel writes nothing. The dialog's result, or
// -1 when the file could not be written.
INT_PTR EditRemoteServerSettings(CRemoteMaintenanceDlg& dialog, const std::function<INT_PTR()>& run,
                                 const wchar_t* path = kRemoteSettingsPath);

// The controller's user list over the request channel.
class RequestedRemoteUsers : public remote::IRemoteUserSource {
public:
    int UserCount(uint32_t& count) override;
    int UserPage(uint32_t first, std::array<uint8_t, remote::kUserPageBytes>& page) override;
};
