// Which relays (or registers) the ladder uses: one table row per block of eight relays (ten registers), each
// number's cell coloured by the sections that use it, and beside it the lines that use the selected number;
// a double click on a line jumps there.
#pragma once
#include "Rqd32/control/CDialogEx.h"
#include "Rqd32/control/CListCtrlEx.h"

#include <cstdint>

class CLadderCore;
class CRqd32Ctrl;

class CReferenceRelay : public CDialogEx {
public:
    explicit CReferenceRelay(CRqd32Ctrl& control);
    ~CReferenceRelay() override;

    // 0 registers, any other kind relays.
    void SetKind(int kind);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDestroy() override;

private:
    void ShowArea(int area);
    void ShowRegisters();
    void ListUsedLines(int column, int row);
    void FreeUsedLines();
    void OnComboChange(bool closeUp);
    void Search();
    void OnUsedLineDblClk();
    bool Relays() const { return m_kind != 0; }
    CLadderCore& Core();

    CRqd32Ctrl& m_control;
    int m_kind = 2;
    int m_shownArea = 0; // the relay area the table shows, also one without a combo item
    int m_droppedItem = 0;
    bool m_cancelled = false;
    CListCtrlEx m_table;
    HBRUSH m_legend[3] = {};
};
