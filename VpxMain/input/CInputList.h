// The selection list (dialog 2018 in its list kind): the list of a selection request over its field, and
// the job-stack list at the general area's right edge. The operator picks with the cursor keys; the
// release of Enter or Space answers the selected index, Esc answer code 1, each only after its press was
// seen here; Shift with Up or Down pages.
#pragma once
#include "VpxMain/input/CInputBase.h"
#include "VpxMain/input/portable/ListRules.h"

#include <string_view>
#include <vector>

class CInputList : public CInputBase {
public:
    // Sizes, places (ListPlacement, owner client coordinates), fills with the controller's 44-byte item
    // texts, selects `selected` (0 when it is not below the count) and shows the list. The anchor is the
    // field (also the least width), the available space cuts the list to whole rows.
    void ShowList(int32_t mode, int32_t selected, const CRect* anchor, const CRect* available,
                  int32_t maxLength, int32_t count, const std::vector<std::string_view>& items, HFONT font);
    // The job-stack list: at most `count` lines of the controller's text, 4 pixels from the owner's right
    // edge, centred vertically, the first line selected.
    void SetListText(uint32_t count, std::string_view text, HFONT font);
    // Places a visible list again after the owner changed size.
    void RecalcLayout();
    int32_t GetVisibleRows() const { return m_visibleRows; }
    int32_t GetPlacement() const { return m_placement; }
    CListBox& List() { return m_list; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    // Sizes for the font's "W" cell; the dialog rectangle of the size rule.
    ListRect SizeFor(int32_t maxLength, int32_t count, HFONT font, const CRect* anchor,
                     const CRect* available);
    // Keeps the rectangle inside the owner and shows the dialog there with its list.
    void ShowSized(const ListRect& rect);
    void Fill(const std::vector<std::string_view>& items, size_t width, HFONT font);
    SIZE OwnerSize() const;
    void Page(bool forward);

    int32_t m_visibleRows = 0;
    ListSize m_size;
    int32_t m_cellHeight = 0;
};
