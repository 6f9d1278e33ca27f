#include "VpxMain/layout/CIfPanelArea.h"
#include "VpxMain/layout/CLayoutMng.h"

CIfPanelArea::CIfPanelArea(CLayoutMng& layout) : m_layout(layout), m_panel(this) {}

bool CIfPanelArea::Create(const RECT& rect) { return m_panel.CreatePanel(&m_layout, rect); }

HWND CIfPanelArea::GetHostWindow() { return m_layout.m_hWnd; }
int CIfPanelArea::GetFocusArea() { return m_layout.GetCurrentArea(); }
void CIfPanelArea::SetLauncherButtonState(int button, int on) { m_layout.SetLauncherButtonState(button, on); }
void CIfPanelArea::SetGeneralAreaActive(int value) { m_layout.SetGeneralAreaActive(value); }
