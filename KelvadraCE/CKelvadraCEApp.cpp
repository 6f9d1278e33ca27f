#include "KelvadraCE/CKelvadraCEApp.h"

#include "KelvadraCE/CKelvadraCEDoc.h"
#include "KelvadraCE/CKelvadraCEView.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/CommandLineReader.h"
#include "KelvadraCE/portable/EditorLanguages.h"
#include "KelvadraCE/res/resource.h"
#include "classlib/AfxResource.h"
#include "classlib/COleContainer.h"
#include "classlib/CSingleDocTemplate.h"
#include "classlib/ModalHook.h"
#include "shared/LadderEditorProtocol.h"

#include <tlhelp32.h>

#include <string>

namespace {

// A language file is a few kilobytes; anything far larger is not one and is not read.
constexpr size_t kMaxLanguageFileBytes = 4u << 20;

// The parent of this process, from the system's process list.
DWORD ParentProcess() {
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    const DWORD self = ::GetCurrentProcessId();
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) {
            parent = entry.th32ParentProcessID;
            break;
        }
    }
    ::CloseHandle(snapshot);
    return parent;
}

std::u16string Utf16(const wchar_t* text) { return std::u16string(text, text + wcslen(text)); }

} // namespace

CKelvadraCEApp::CKelvadraCEApp()
    : CWinApp(L"KelvadraCE"), m_texts([this](int32_t language) { return ReadLanguageFile(language); }) {}

CKelvadraCEApp* EditorApp() { return static_cast<CKelvadraCEApp*>(AfxGetApp()); }

void CKelvadraCEApp::ParseCommandLine(const wchar_t* rawLine) {
    const auto values = KelvadraCommandLine::Read(Utf16(rawLine));
    if (!values.language) return;
    SetLanguage(*values.language);
    m_hostWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(values.hostWindow));
    m_mapName = CString(reinterpret_cast<const wchar_t*>(values.mapName.c_str()));
    m_mapSize = values.mapSize;
    m_level = values.level;
    m_layout = values.layout;
    if (m_hostWindow) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(m_hostWindow, &owner);
        // The host window must belong to the process that started the editor; another window's owner
        // gets no requests through.
        m_hostProcess = owner && owner == ParentProcess() ? HeldProcess::Open(owner) : HeldProcess();
    }
}

BOOL CKelvadraCEApp::InitInstance() {
    if (!AfxOleInit()) return FALSE;
    auto docTemplate = CSingleDocTemplate::Make<CKelvadraCEDoc, CMainFrame, CKelvadraCEView>(IDR_MAINFRAME);
    docTemplate->m_frameStyle = CMainFrame::kStyle;
    AddDocTemplate(std::move(docTemplate));
    ParseCommandLine(m_lpCmdLine);
    CCommandLineInfo commandLine;
    if (!ProcessShellCommand(commandLine) || !m_pMainWnd) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWNORMAL);
    m_pMainWnd->UpdateWindow();
    return TRUE;
}

int CKelvadraCEApp::ExitInstance() {
    if (m_hostWindow) ::SendNotifyMessageW(m_hostWindow, WM_TELA_NOTIFY, TELA_EXIT, 0);
    return CWinApp::ExitInstance();
}

CString CKelvadraCEApp::GetLanguageFileName() const {
    const CString folder = AfxGetModuleFolder();
    const std::u16string path = editor_languages::LanguageFilePath(
        std::u16string(folder.GetString(), folder.GetString() + folder.GetLength()), GetLanguage());
    return CString(reinterpret_cast<const wchar_t*>(path.c_str()));
}

std::optional<std::vector<language_text::Entry>> CKelvadraCEApp::ReadLanguageFile(int32_t language) {
    const CString folder = AfxGetModuleFolder();
    const std::u16string path = editor_languages::LanguageFilePath(
        std::u16string(folder.GetString(), folder.GetString() + folder.GetLength()), language);
    HANDLE file = path.empty() ? INVALID_HANDLE_VALUE
                               : ::CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()), GENERIC_READ,
                                               FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = path.empty() ? ERROR_FILENAME_EXCED_RANGE : ::GetLastError();
        if (!m_warned) {
            m_warned = true;
            CString text;
            text.Format(L"Error!! Can't Open(%d) File:[%s]", static_cast<int>(error),
                        reinterpret_cast<const wchar_t*>(path.c_str()));
            AfxMessageBoxOwned(m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr, text, L"", MB_ICONWARNING);
        }
        return std::nullopt;
    }
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        if (bytes.size() + got > kMaxLanguageFileBytes) {
            bytes.clear();
            break;
        }
        bytes.append(chunk, got);
    }
    ::CloseHandle(file);
    // Each language's file in that language's code page whatever the system's; 0 (a number outside the table)
    // is CP_ACP, the system's ANSI code page.
    const UINT codePage = language_text::FileCodePage(language);
    return language_text::ParseFile(bytes, [codePage](std::string_view line) {
        std::u16string text;
        if (line.empty()) return text;
        const int n =
            ::MultiByteToWideChar(codePage, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        text.resize(n);
        ::MultiByteToWideChar(codePage, 0, line.data(), static_cast<int>(line.size()),
                              reinterpret_cast<wchar_t*>(text.data()), n);
        return text;
    });
}

CString CKelvadraCEApp::GetText(uint16_t id) {
    const std::u16string text = m_texts.GetText(id);
    return CString(reinterpret_cast<const wchar_t*>(text.c_str()));
}

CString CKelvadraCEApp::GetFontName() const {
    const std::u16string_view face = editor_languages::FontFace(GetLanguage());
    return CString(std::wstring(face.begin(), face.end()).c_str());
}

void CKelvadraCEApp::OnAppAbout() {
    // Shown by the view, so that the host's close ends it like the editor's other dialogs.
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (CKelvadraCEView* view = frame ? frame->EditorView() : nullptr) view->ShowVersionDialog();
}

void CKelvadraCEApp::FlushIdle() {
    for (LONG count = 0; count <= 1000 && OnIdle(count); ++count) {
    }
}
