#include "VpxMain/generalarea/CMultiCoreServices.h"

#include "VpxMain/base/PendantHelpers.h"
#include "ui/base/CQvLanguage.h"

#include <windows.h>

namespace {

// Files the store reads whole (the program menu) are small; anything larger is not a settings file.
constexpr LONGLONG kMaxReadBytes = 8 << 20;

} // namespace

bool CMultiCoreServices::ControllerTextToWide(std::string_view text, std::size_t maxChars, int languageId,
                                              bool twoByteCells, std::u16string& wide,
                                              std::vector<int8_t>& cells) {
    if (text.size() > maxChars || maxChars > 4096) return false;
    // The conversion works in place on a zero-terminated copy.
    std::string copy(text);
    std::vector<wchar_t> out(maxChars + 1, 0);
    std::vector<uint8_t> attributes(maxChars + 1, 0);
    if (!::ControllerTextToWide(copy.data(), static_cast<int>(maxChars), languageId, out.data(), 1,
                                attributes.data()))
        return false;
    size_t length = wcsnlen(out.data(), maxChars);
    wide.assign(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(length));
    cells.assign(length, 1);
    if (twoByteCells)
        for (size_t i = 0; i < length; ++i) cells[i] = attributes[i] == 2 ? 2 : 1;
    return true;
}

int CMultiCoreServices::GetLanguageId() { return CQvLanguage().GetLanguageId(); }

int CMultiCoreServices::GetCharBytes() { return CQvLanguage().GetCharBytes(); }

std::u16string CMultiCoreServices::GetProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::u16string folder(reinterpret_cast<const char16_t*>(path), length);
    size_t slash = folder.find_last_of(u"\\/");
    return slash == std::u16string::npos ? std::u16string() : folder.substr(0, slash + 1);
}

std::u16string CMultiCoreServices::SystemTextToWide(std::string_view text) {
    if (text.empty()) return {};
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                              reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

std::string CMultiCoreServices::WideToSystemText(std::u16string_view text) {
    if (text.empty()) return {};
    const wchar_t* w = reinterpret_cast<const wchar_t*>(text.data());
    int n = ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_ACP, 0, w, static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

bool CMultiCoreServices::ReadWholeFile(std::u16string_view path, std::string& bytes) {
    std::wstring name(path.begin(), path.end());
    HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = ::GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= kMaxReadBytes;
    if (ok) {
        bytes.assign(static_cast<size_t>(size.QuadPart), '\0');
        DWORD read = 0;
        ok = bytes.empty() ||
             (::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
              read == bytes.size());
    }
    ::CloseHandle(file);
    return ok;
}
