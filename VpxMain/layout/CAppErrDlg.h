// The error dialog that names an external program which stopped answering and the message it did not take.
// It runs modally on a worker thread of its own so that the pendant keeps working; at most one exists.
#pragma once

#include "VpxMain/hosted/portable/ExternalAppRules.h"
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <memory>
#include <string>

class CAppErrDlg : public CDialog {
public:
    CAppErrDlg(std::u16string program, uint32_t code);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::u16string m_program;
    uint32_t m_code;
    std::unique_ptr<CFont> m_font;
};

// Shows the report (taken over) on a below-normal worker. A dialog still open is ended first: its worker gets
// IDCANCEL and is awaited, bounded, while this thread answers sent messages. When the dialog ends, the
// report's window gets WM_PP_RAISE_MAIN with PP_CMD_FOCUS.
void ShowAppErrReport(external::TimeoutReport* report);
// Ends the open error dialog the same way, if there is one.
void CancelAppErrDialog();
// The error dialog's window while it is open, else null.
HWND GetAppErrDialog();
