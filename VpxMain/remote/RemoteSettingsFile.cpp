#include "VpxMain/remote/RemoteSettingsFile.h"

#include "VpxMain/hosted/HostedWindowCalls.h"
#include "VpxMain/remote/CRemoteMaintenanceDlg.h"
#include "VpxMain/transfer/portable/RequestCodes.h"

#include <aclapi.h>

#include <string>
#include <vector>

namespace {

// The current user's SID from the process token.
bool CurrentUserSid(std::vector<uint8_t>& tokenUser) {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    bool ok = false;
    if (size > 0) {
        tokenUser.assign(size, 0);
        ok = ::GetTokenInformation(token, TokenUser, tokenUser.data(), size, &size) != 0;
    }
    ::CloseHandle(token);
    return ok;
}

void MakeFolders(const std::wstring& path) {
    for (size_t at = path.find(L'\\'); at != std::wstring::npos; at = path.find(L'\\', at + 1))
        ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
}

constexpr DWORD kClearPauseMs = 200;

// One try: 0, also for a file that does not exist; -1 when an existing file could not be read or written.
int ClearLoginUsersOnce(const wchar_t* path) {
    CIniFileStream file;
    if (file.Load(path) != CIniFileStream::kLoaded) {
        if (::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) return -1;
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : -1;
    }
    file.CopyReadToWrite();
    file.ClearReadLines();
    file.EmptySection(remote::kLoginUserSection);
    return file.Save(path) == 0 ? 0 : -1;
}

} // namespace

bool MakeOwnerOnlyAcl(std::vector<uint8_t>& aclBytes) {
    std::vector<uint8_t> tokenUser;
    if (!CurrentUserSid(tokenUser)) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(tokenUser.data())->User.Sid;
    const DWORD aclSize = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + ::GetLengthSid(sid);
    aclBytes.assign(aclSize, 0);
    auto* acl = reinterpret_cast<PACL>(aclBytes.data());
    return ::InitializeAcl(acl, aclSize, ACL_REVISION) &&
           ::AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid);
}

int ProtectRemoteSettingsFile(const wchar_t* path) {
    std::vector<uint8_t> aclBytes;
    if (!path || !MakeOwnerOnlyAcl(aclBytes)) return -1;
    auto* acl = reinterpret_cast<PACL>(aclBytes.data());
    SECURITY_DESCRIPTOR descriptor;
    ::InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ::SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    ::SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    MakeFolders(path);
    // A new file gets the DACL as it is made; an existing one has it set before anything is written.
    HANDLE file =
        ::CreateFileW(path, GENERIC_WRITE, 0, &attributes, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    ::CloseHandle(file);
    std::wstring name(path);
    DWORD result = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                           DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                           nullptr, nullptr, acl, nullptr);
    return result == ERROR_SUCCESS ? 0 : -1;
}

bool LoadRemoteSettings(CIniFileStream& file, const wchar_t* path) {
    bool read = file.Load(path) == CIniFileStream::kLoaded;
    if (read)
        file.CopyReadToWrite();
    else
        remote::WriteDefaultServerSettings(file.Lines());
    file.ClearReadLines();
    return read;
}

int WriteRemoteLoginUsers(remote::IRemoteUserSource& source, const wchar_t* path) {
    CIniFileStream file;
    LoadRemoteSettings(file, path);
    int status = remote::BuildLoginUsers(file.Lines(), source);
    if (ProtectRemoteSettingsFile(path) != 0) return -1;
    if (file.Save(path) != 0) return -1;
    return status;
}

int ClearRemoteLoginUsers(const wchar_t* path) {
    // The pause takes the messages sent to this thread, so that a server sending to the pendant meanwhile is
    // not held.
    return ClearRemoteLoginUsers(path, kClearAttempts, [] { WaitTakingSentMessages(kClearPauseMs); });
}

int ClearRemoteLoginUsers(const wchar_t* path, int attempts, const std::function<void()>& pause) {
    for (int tried = 1;; ++tried) {
        if (ClearLoginUsersOnce(path) == 0) return 0;
        if (tried >= attempts) return -1;
        if (pause) pause();
    }
}

INT_PTR EditRemoteServerSettings(CRemoteMaintenanceDlg& dialog, const std::function<INT_PTR()>& run,
                                 const wchar_t* path) {
    CIniFileStream file;
    int quality = remote::kDefaultJpegQuality;
    int refresh = remote::kDefaultRefreshTime;
    if (file.Load(path) == CIniFileStream::kLoaded) {
        quality =
            file.GetInt(remote::kServerAppSection, remote::kJpegQualityKey, remote::kDefaultJpegQuality);
        refresh =
            file.GetInt(remote::kServerAppSection, remote::kRefreshTimeKey, remote::kDefaultRefreshTime);
        file.CopyReadToWrite();
    } else {
        remote::WriteDefaultServerSettings(file.Lines());
    }
    file.ClearReadLines();
    dialog.SetJpegQuality(quality);
    dialog.SetRefreshTime(refresh);
    INT_PTR result = run();
    if (result != IDOK) return result;
    file.SetString(remote::kServerAppSection, remote::kJpegQualityKey,
                   std::to_string(dialog.GetJpegQuality()));
    file.SetString(remote::kServerAppSection, remote::kRefreshTimeKey,
                   std::to_string(dialog.GetRefreshTime()));
    if (ProtectRemoteSettingsFile(path) != 0 || file.Save(path) != 0) return -1;
    return result;
}

int RequestedRemoteUsers::UserCount(uint32_t& count) { return RequestRemoteUserCount(&count); }

int RequestedRemoteUsers::UserPage(uint32_t first, std::array<uint8_t, remote::kUserPageBytes>& page) {
    static_assert(remote::kUserPageBytes == kRemoteUserPage);
    return RequestRemoteUserPage(first, page.data());
}
