// The lines that use one relay, word relay, register or constant, in both sections, optionally only
// through one kind of part; a double click on a line number jumps there.
#pragma once
#include "Rqd32/control/CDialogEx.h"
#include "Rqd32/control/CListCtrlEx.h"
#include "classlib/CImageList.h"
#include "classlib/CTreeCtrl.h"

#include <cstdint>

class CLadderCore;
class CRqd32Ctrl;

class CDlgRelayLineList : public CDialogEx {
public:
    explicit CDlgRelayLineList(CRqd32Ctrl& control);
    ~CDlgRelayLineList() override;

    // The target of the next run: kind 2 or 3 (both searched as relays), 0 register, 1 constant.
    void SetTarget(int kind, int32_t number);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDestroy() override;

private:
    void Refresh();
    void Fill(uint32_t mask);
    uint32_t SelectedMask() const;
    void OnLineDblClk(int row, int column);
    CLadderCore& Core();

    CRqd32Ctrl& m_control;
    int m_kind = 7;
    int32_t m_number = -1;
    CTreeCtrl m_tree;
    CImageList m_images;
    CListCtrlEx m_table;
    HBRUSH m_legend[2] = {};
};
