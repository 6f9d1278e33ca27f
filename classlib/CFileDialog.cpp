#include "classlib/CFileDialog.h"

#include "classlib/ModalHook.h"

#include <commdlg.h>

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension, const wchar_t* fileName,
                         DWORD flags, const wchar_t* filter, CWnd* parent)
    : m_open(openFileDialog != FALSE), m_file(MAX_PATH, L'\0') {
    if (fileName) wcsncpy(m_file.data(), fileName, m_file.size() - 1);
    if (filter) {
        m_filter = filter;
        for (wchar_t& c : m_filter)
            if (c == L'|') c = L'\0';
        m_filter.push_back(L'\0');
    }
    if (defaultExtension) m_defaultExtension = defaultExtension;
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
}

INT_PTR CFileDialog::DoModal() {
    AfxModalAnswer answer;
    if (AfxTakeModalAnswer(AfxFileDialogKey(), &answer)) {
        if (answer.button != IDOK || answer.path.size() >= m_file.size()) return IDCANCEL;
        std::fill(m_file.begin(), m_file.end(), L'\0');
        std::copy(answer.path.begin(), answer.path.end(), m_file.begin());
        return IDOK;
    }
    m_ofn.lpstrFile = m_file.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file.size());
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defaultExtension.empty() ? nullptr : m_defaultExtension.c_str();
    BOOL chosen = m_open ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const {
    CString path = GetPathName();
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

CString CFileDialog::GetFolderPath() const {
    CString path = GetPathName();
    int slash = path.ReverseFind(L'\\');
    return slash < 0 ? CString() : path.Left(slash);
}
