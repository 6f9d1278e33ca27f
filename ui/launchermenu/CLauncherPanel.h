// The window of a launcher menu: the parent of its buttons, which cover it whole. It passes their presses
// and releases on to the notify window as WM_PP_LAUNCHER.
#pragma once
#include "classlib/CGdiObject.h"
#include "ui/widgets/CQvPanel.h"

class CLauncherPanel : public CQvPanel {
public:
    CLauncherPanel(CWnd* parent, CWnd* notify, int panelId);
    ~CLauncherPanel() override;

    // A hidden child of the parent window named after the panel id, which is also its control id.
    bool CreatePanel();
    // The panel's point font, made anew (nullptr until the first call).
    void SetFont(const wchar_t* face, int points, int bold);
    CFont* GetLauncherFont() { return m_pointFont.GetSafeHandle() ? &m_pointFont : nullptr; }
    int GetPanelId() const { return m_panelId; }
    CWnd* GetParentWindow() const { return m_parent; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    CWnd* m_parent;
    CWnd* m_notify;
    int m_panelId;
    CFont m_pointFont;
};
