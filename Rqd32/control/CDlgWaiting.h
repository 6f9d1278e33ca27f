// A small modeless window asking the user to wait while a file is written.
#pragma once
#include "classlib/CDialog.h"

class CDlgWaiting : public CDialog {
public:
    CDlgWaiting() = default;
    ~CDlgWaiting() override;
    bool Create(CWnd* parent);
    bool IsPainted() const { return m_painted; }

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnDestroy() override;

private:
    // Made only through the Create above, which knows its template.
    using CDialog::Create;
    bool m_painted = false;
    HFONT m_font = nullptr;
};
