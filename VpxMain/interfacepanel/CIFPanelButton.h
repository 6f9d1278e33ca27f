// The interface panel's page selector (dialog 2010): five page buttons of the shown group and ">>>",
// labelled with the controller's page names and coloured per page.
#pragma once
#include "VpxMain/interfacepanel/portable/IfPanelRecords.h"
#include "classlib/CDialog.h"

#include <array>
#include <string>

class CIFPanel;

class CIFPanelButton : public CDialog {
public:
    explicit CIFPanelButton(CIFPanel* panel);
    ~CIFPanelButton() override;

    bool CreateSelector();
    void SetGroupNames(const IfpGroupNames& names, int group);
    void SetGroupColours(const IfpGroupState& state, int group);
    void ShowGroup(int group);
    void SetCheckedButton(int button);
    void PlaceButtons(const RECT& rect);
    void SetButtonFont(HFONT font);
    uint8_t GetTextSet() const { return m_textSet; }
    void SetTextSet(uint8_t set) { m_textSet = set; }
    // What page button k shows (tests).
    std::wstring GetButtonText(int button);
    COLORREF GetPageBackground(int page) const { return m_backgrounds[static_cast<size_t>(page)]; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    const std::wstring& WideName(int index);

    CIFPanel* m_panel;
    std::array<std::array<char, kIfpNameBytes + 1>, kIfpNameCount> m_names{};
    std::array<std::wstring, kIfpNameCount> m_wideNames;
    std::array<bool, kIfpNameCount> m_wideReady{};
    uint8_t m_textSet = 0xFF;
    int m_group = 0;
    HBRUSH m_brush = nullptr;
    COLORREF m_brushColour = 0;
    std::array<COLORREF, kIfpPageCount> m_backgrounds;
    std::array<COLORREF, kIfpPageCount> m_texts;
};
