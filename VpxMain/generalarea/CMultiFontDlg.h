// The slot-font dialog: for each slot of the division pattern a size class (0-3) and the bold flag.
// OK ends with 1 (the manager applies the slots' choices), Cancel with 2.
#pragma once
#include "classlib/CDialog.h"
#include "classlib/CGdiObject.h"

#include <string>

class CMultiFontDlg : public CDialog {
public:
    explicit CMultiFontDlg(CWnd* parent = nullptr);

    // Values outside 0-6 become 0.
    void SetPattern(int pattern);
    int GetPattern() const { return m_pattern; }
    int GetWindowCount() const { return m_windows; }
    void SetActiveSlot(int slot) { m_currentSlot = slot; }
    void SetFaceName(const wchar_t* face) { m_face = face && *face ? face : L"MS Gothic"; }
    void SetSlotSize(int slot, int size);
    int GetSlotSize(int slot) const { return slot >= 0 && slot < 4 ? m_size[slot] : 2; }
    void SetSlotBold(int slot, int bold);
    int GetSlotBold(int slot) const { return slot >= 0 && slot < 4 ? m_bold[slot] : 0; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    HFONT SlotFont(int size, int bold) const;
    void ShowCurrentSlot();
    void RefreshSizeButtons();
    void RefreshSlotButtons();
    void ChooseSlot(int slot);
    void ChooseSize(int size);
    void ChooseBold(int bold);

    int32_t m_size[4] = {2, 2, 2, 2};
    int32_t m_bold[4] = {};
    CFont m_fonts[2][4]; // regular and bold by size class
    int32_t m_pattern = 0;
    int32_t m_windows = 1;
    int32_t m_currentSlot = 0;
    std::wstring m_face = L"MS Gothic";
};
