// The names of all relays (or all registers) in one table, number, short name and long name, with a form
// to set or clear the two names of one number; read-only at access level -1.
#pragma once
#include "Rqd32/control/CDialogEx.h"
#include "classlib/CListCtrl.h"

#include <cstdint>
#include <vector>

class CLadderCore;

class CDlgRelayNameList : public CDialogEx {
public:
    // owner: the control's window, redrawn after a change; accessLevel: the control's.
    CDlgRelayNameList(CLadderCore& core, CWnd* owner, int accessLevel);

    // 0 registers, 2 relays, 3 word relays; any other kind is refused (-1).
    int SetListType(int kind);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    void Fill();
    void ShowRow(int row);
    void Update();
    void Delete();
    // The row of a number, or -1 when the list has none.
    int RowOf(int32_t number) const;
    void NamesChanged();

    CLadderCore& m_core;
    CWnd* m_owner;
    int m_accessLevel;
    int m_kind = -1;
    int m_selected = -1;
    std::vector<int32_t> m_numbers; // the number of each row
    CListCtrl m_list;
};
