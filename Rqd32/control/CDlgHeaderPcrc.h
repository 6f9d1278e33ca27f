// Shows and edits the header of the ladder image: its name and the 80 system registers. Every change is
// written to the image at once; the dialog has only a Close button.
#pragma once
#include "Rqd32/control/CDialogEx.h"

class CLadderCore;

class CDlgHeaderPcrc : public CDialogEx {
public:
    // accessLevel: the control's; -1 keeps the name fixed.
    CDlgHeaderPcrc(CWnd* parent, int accessLevel);

    // Attaches the ladder core whose image is edited; a different core refreshes the fields.
    void SetLadderCore(CLadderCore* core);
    void Refresh();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void OnRegisterChange(int id);
    void OnNameChange(bool selection);
    void UpdateNameEnabled();

    CLadderCore* m_core = nullptr;
    int m_accessLevel;
    bool m_refreshing = false;
};
