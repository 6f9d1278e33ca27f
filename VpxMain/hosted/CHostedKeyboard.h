// The software keyboard dialog behind the hosting windows' keyboard seam: opened modeless over the hosting
// window or run modally, it posts WM_PP_INPUT_RESULT with its InputResult to that window; the window then
// closes it.
#pragma once
#include "VpxMain/hosted/IHostedKeyboard.h"

#include <memory>

class CKBDLG;

class CHostedKeyboard final : public IHostedKeyboard {
public:
    CHostedKeyboard();
    ~CHostedKeyboard() override;

    bool Open(CWnd* owner, const HostedKeyboardSetup& setup) override;
    INT_PTR RunModal(CWnd* owner, const HostedKeyboardSetup& setup) override;
    bool IsOpen() const override;
    void Close() override;

    // Makes this keyboard the one the hosting windows open.
    static void Register();

    // Tests: the dialog while open.
    CKBDLG* Dialog() const { return m_dialog.get(); }

private:
    // Shared with a modal run, which keeps the dialog until its loop has returned.
    std::shared_ptr<CKBDLG> m_dialog;
};
