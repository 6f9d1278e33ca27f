// A tab control that holds page dialogs: each page is made from its template as a captionless child of the
// owner dialog, placed under the tabs, and shown when its tab is selected.
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CTabCtrl.h"

#include <vector>

class CTabCtrlEx : public CTabCtrl {
public:
    // Remembers the owner and the control's size.
    void Init(CDialog* owner);
    // Makes the page from its template and appends it with a tab captioned as the page.
    void AddPage(CDialog* page, UINT templateId);
    // Selects the tab and shows its page on top; -1 when there is no such page.
    int SelectPage(int index);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnClose() override;

private:
    CDialog* m_owner = nullptr;
    std::vector<CDialog*> m_pages;
    SIZE m_size{};
    SIZE m_largestPage{};
};
