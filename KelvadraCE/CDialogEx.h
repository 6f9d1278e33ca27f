// The editor's dialog base: opens centred over the main window, takes the keyboard focus after a short
// while (the host may still be moving its own focus), and Tab always moves forwards.
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

class CDialogEx : public CDialog {
public:
    using CDialog::CDialog;

    BOOL OnInitDialog() override;
    void OnTimer(UINT_PTR id) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // A 10-point font of the current language's face for the dialog and the given controls.
    void ApplyLanguageFont(std::initializer_list<int> ids);
    CFont m_font;

private:
    static constexpr UINT_PTR kFocusTimer = 1;
    static constexpr UINT kFocusDelayMs = 2000;
};
