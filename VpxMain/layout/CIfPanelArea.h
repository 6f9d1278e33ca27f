// The interface panel as the layout window sees it: the panel window behind the layout window's
// interface, and the layout window's services behind the panel's.
#pragma once
#include "VpxMain/interfacepanel/CIFPanel.h"
#include "VpxMain/layout/LayoutComponents.h"

class CIfPanelArea final : public ILayoutIfPanel, private IIfPanelHost {
public:
    explicit CIfPanelArea(CLayoutMng& layout);
    // The hidden panel window in `rect` of the layout window.
    bool Create(const RECT& rect);

    HWND GetWindow() override { return m_panel.m_hWnd; }
    void Activate() override { m_panel.Activate(1); }
    void Deactivate() override { m_panel.Deactivate(); }
    void CancelValueInput() override { m_panel.CancelValueInput(); }
    int GetOwnerNo() override { return m_panel.GetOwnerNo(); }
    void DrawTitle() override { m_panel.DrawTitle(RECT{}); }
    void Redraw(int flag) override { m_panel.Redraw(flag); }
    void ShowPanel(int command, int height, int top, int window) override {
        m_panel.ShowPanel(command, height, top, window);
    }
    void SetPageEnabled(int on) override { m_panel.SetPageEnabled(on); }
    void SetItemInfo(const uint8_t* record) override { m_panel.SetItemInfo(record); }
    void SetPageData(const uint8_t* record) override { m_panel.SetPageData(record); }
    void SetGroupNames(const uint8_t* record) override { m_panel.SetGroupNames(record); }
    void SetGroupState(const uint8_t* record) override { m_panel.SetGroupState(record); }
    void SetItemState(const uint8_t* record) override { m_panel.SetItemState(record); }
    void StartValueInput(const uint8_t* record) override { m_panel.StartValueInput(record); }
    int EndValueInput(const uint8_t* record) override { return m_panel.EndValueInput(record); }
    int IsValueInputOpen() override { return m_panel.IsValueInputOpen(); }
    void ReleaseIfPressed() override { m_panel.ReleaseIfPressed(); }
    void PressSelectedItem(int down) override { m_panel.PressSelectedItem(down); }
    void SetFontName(const wchar_t* face) override { m_panel.SetFontName(face); }

    CIFPanel& Panel() { return m_panel; }

private:
    HWND GetHostWindow() override;
    int GetFocusArea() override;
    void SetLauncherButtonState(int button, int on) override;
    void SetGeneralAreaActive(int value) override;

    CLayoutMng& m_layout;
    CIFPanel m_panel;
};
