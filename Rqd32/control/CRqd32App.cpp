#include "Rqd32/control/CRqd32App.h"

#include "Rqd32/model/ControlLanguages.h"
#include "classlib/AfxResource.h"
#include "classlib/ModalHook.h"
#include "shared/LanguageTextFile.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// A language file is a few kilobytes; anything far larger is not one.
constexpr DWORD kMaxFileBytes = 4u << 20;

} // namespace

CRqd32App::CRqd32App() : CWinApp(L"Rqd32") {}

BOOL CRqd32App::InitInstance() { return TRUE; }

int CRqd32App::ExitInstance() {
    m_texts.clear();
    return CWinApp::ExitInstance();
}

CString CRqd32App::LanguageFilePath(HINSTANCE module, uint32_t languageNo) {
    wchar_t path[513] = {};
    DWORD n = ::GetModuleFileNameW(module, path, 513);
    if (n == 0 || n > 512) return {};
    std::wstring base(path, n);
    size_t slash = base.find_last_of(L"\\/");
    size_t dot = base.find_last_of(L'.');
    if (dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash)) base.resize(dot);
    const std::u16string_view suffix = control_languages::FileSuffix(languageNo);
    return CString(base + std::wstring(suffix.begin(), suffix.end()));
}

void CRqd32App::SetLangNo(long slot, long languageNo) {
    if (slot != 0 && slot != 1) return;
    m_languageNo[slot] = static_cast<uint32_t>(languageNo);
}

void CRqd32App::LoadLanguageText(long slotArg) {
    if (slotArg != 0 && slotArg != 1) return;
    const int slot = static_cast<int>(slotArg);
    m_slot = static_cast<int16_t>(slot);
    const bool allowed = (m_texts.empty() && slot == 0) ||
                         (m_loadState == 1 && m_languageNo[slot] != kNoLanguage) ||
                         (m_loadState == 2 && slot == 1);
    if (!allowed) return;

    CString path = LanguageFilePath(AfxGetResourceHandle(), m_languageNo[slot]);
    HANDLE file = path.IsEmpty() ? INVALID_HANDLE_VALUE
                                 : ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        wchar_t text[700];
        _snwprintf(text, 700, L"Error!! Can't Open(%lu) File:[%ls]", ::GetLastError(), path.GetString());
        text[699] = 0;
        AfxMessageBoxOwned(MessageOwner(), text, L"", MB_OK | MB_ICONWARNING);
        return;
    }
    std::string bytes;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kMaxFileBytes) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (!::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr)) got = 0;
        bytes.resize(got);
    }
    ::CloseHandle(file);

    // Each language's file is read in that language's code page whatever the system's, as the editor and the
    // main program read theirs; 0 (a number outside the table) is CP_ACP, the system's ANSI code page.
    const UINT codePage = language_text::FileCodePage(static_cast<int32_t>(m_languageNo[slot]));
    auto entries = language_text::ParseFile(bytes, [codePage](std::string_view line) {
        return CString::FromCodePage(line.data(), static_cast<int>(line.size()), codePage).ToUtf16();
    });
    for (auto& e : entries) {
        std::wstring text(e.text.begin(), e.text.end());
        if (slot == 0) {
            m_texts[e.id] = Text{std::move(text), {}, false};
        } else if (auto it = m_texts.find(e.id); it != m_texts.end()) {
            it->second.second = std::move(text);
            it->second.hasSecond = true;
        }
    }
    if (slot == 0)
        m_loadState = m_languageNo[0] == kNoLanguage ? 1 : 2;
    else
        m_loadState = 3;
}

CString CRqd32App::LookupLanguageText(uint16_t id) const {
    auto it = m_texts.find(id);
    if (it == m_texts.end()) return {};
    if (m_slot == 1 && m_languageNo[1] != kNoLanguage && it->second.hasSecond)
        return CString(it->second.second);
    return CString(it->second.first);
}

CString CRqd32App::GetFontName() const {
    return CString::FromUtf16(control_languages::FontFace(m_languageNo[m_slot == 1 ? 1 : 0]));
}
