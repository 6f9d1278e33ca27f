// Asks for one number and its kind (relay, register, constant), for example the relay whose use lines
// are listed. The caller chooses the kinds offered.
#pragma once
#include "Rqd32/control/CDialogEx.h"

#include <cstdint>

class CDlgInputNum2 : public CDialogEx {
public:
    // mode: kEntryMode* bits, the kinds offered.
    CDlgInputNum2(int mode, CWnd* parent);

    void SetText(const wchar_t* caption) { m_caption = caption ? caption : L""; }
    int32_t GetValue() const { return m_value; }
    int32_t GetKind() const { return m_kind; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnValueChange();
    void OnKindChange();

    int m_mode;
    CString m_caption;
    int32_t m_value = 0;
    int32_t m_kind = 0;
};
