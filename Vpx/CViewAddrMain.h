// The list pages: PAGE_NETWORK (the PC's addresses; Select takes the selected one) and PAGE_CONTROLLER
// (the controllers that answered; Connect takes the selected one). A row carries its entry's index in a
// hidden last column, so that sorting never mixes up the entries.
#pragma once
#include "Vpx/CViewMain.h"
#include "classlib/CListCtrl.h"

class CViewAddrMain : public CViewMain {
public:
    CViewAddrMain();
    ~CViewAddrMain() override;

    void OnInitialUpdate() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    CListCtrl& GetList() { return m_list; }

protected:
    unsigned BackgroundBitmap() const override;

private:
    void FillNetworkRows();
    void FillControllerRows();
    // The entry index of the selected row, or -1.
    int SelectedEntry() const;
    void OnSelectionChanged();
    void ShowSelectButton(bool show);
    void SortByColumn(int column);

    CBmpButton m_search;
    CBmpButton m_select;
    CBmpButton m_back;
    CListCtrl m_list;
    CFont m_listFont;
    int m_indexColumn = 0;
    bool m_ready = false;
};
