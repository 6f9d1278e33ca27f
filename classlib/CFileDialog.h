// The system's open and save dialogs. The filter is given as "text|pattern|...||", as the class library
// writes it. A test answers the next file dialog through the modal hook (AfxAnswerNextFileDialog).
#pragma once
#include "classlib/CWnd.h"

#include <commdlg.h>

#include <vector>

class CFileDialog {
public:
    explicit CFileDialog(BOOL openFileDialog, const wchar_t* defaultExtension = nullptr,
                         const wchar_t* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         const wchar_t* filter = nullptr, CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with a chosen file, else IDCANCEL.
    INT_PTR DoModal();
    CString GetPathName() const { return CString(m_file.data()); }
    CString GetFileName() const;
    // The chosen file's folder, without a trailing backslash.
    CString GetFolderPath() const;

    OPENFILENAMEW m_ofn{};

private:
    bool m_open;
    std::vector<wchar_t> m_file;
    std::wstring m_filter;
    std::wstring m_defaultExtension;
};
