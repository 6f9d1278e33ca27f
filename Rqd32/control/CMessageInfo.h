// The user alarm and user message texts of the ladder in either text language, on two tab pages; edits are
// stored at once, so the sheet has only a Close button.
#pragma once
#include "Rqd32/control/CDialogEx.h"
#include "Rqd32/control/CMessageInfoPpg.h"
#include "Rqd32/control/CTabCtrlEx.h"

class CLadderCore;

class CMessageInfo : public CDialogEx {
public:
    CMessageInfo(CWnd* over, int accessLevel);

    void SetLadderCore(CLadderCore* core) { m_core = core; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Refresh();

    CLadderCore* m_core = nullptr;
    int m_accessLevel;
    int m_first = 24;
    int m_language = 0;
    CTabCtrlEx m_tab;
    CMessageInfoPpg m_alarms;
    CMessageInfoPpg m_messages;
};
