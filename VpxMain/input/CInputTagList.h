// The tag list: a selection list that the general area opens beside the instruction-list menu's open
// sub-menu for the controller's tag record. It answers its answer window with WM_PP_TAG_LIST: the chosen
// item's value on Enter or Space (then it hides, and the focus it so loses is reported too), Esc, and the
// loss of the focus.
#pragma once
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/portable/InstListRecords.h"

#include <vector>

class CInputTagList : public CInputList {
public:
    void SetOwner(HWND answer) { m_answerWnd = answer; }
    // Appends the record's items; the number of items held.
    int SetItems(const RecordView& record);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // Sized for 12 characters and the items, its top left at the menu's rectangle, kept inside the owner;
    // the first item selected and the focus in the list.
    void ShowList(const CRect& menu, HFONT font);
    void RecalcLayout(const CRect& menu);
    // Closed by the answer window: the focus the list loses then is not reported, the closer places it.
    void Close();

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void Post(WPARAM event, LPARAM value) const;

    std::vector<TagItem> m_items;
    HWND m_answerWnd = nullptr;
    bool m_closing = false;
};
