#include "VpxMain/generalarea/CMultiBtnFrame.h"

#include "VpxMain/generalarea/CMultiBtn.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/res/MultiMngResource.h"

CMultiBtnFrame::CMultiBtnFrame() = default;

CMultiBtnFrame::~CMultiBtnFrame() {
    if (m_dialog && m_dialog->m_hWnd) m_dialog->DestroyWindow();
}

bool CMultiBtnFrame::CreateFrame(CMultiMng* manager) {
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    if (!CreateEx(0, cls, L"Button Frame Window", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  m_rect, manager, 0))
        return false;
    m_dialog = std::make_unique<CMultiBtn>(manager);
    if (!m_dialog->Create(IDD_MULTI_BTN, this)) return false;
    m_dialog->ShowWindow(SW_SHOW);
    return true;
}

void CMultiBtnFrame::SetAreaRect(int width, int height) {
    CRect rect(0, height - BUTTON_BAR_HEIGHT, width, height);
    if (rect != m_rect) m_rect = rect;
}

void CMultiBtnFrame::ShowAndPlace() {
    if (!m_hWnd) return;
    if (!IsWindowVisible()) ShowWindow(SW_SHOW);
    MoveWindow(m_rect, true);
    if (m_dialog) m_dialog->LayoutButtons();
}

void CMultiBtnFrame::SetActiveLook() {
    m_activeLook = true;
    if (!m_hWnd) return;
    Invalidate();
    UpdateWindow();
}

void CMultiBtnFrame::SetInactiveLook() {
    m_activeLook = false;
    if (!m_hWnd) return;
    Invalidate();
    UpdateWindow();
}

int CMultiBtnFrame::FocusFirstButton() {
    int focused = m_dialog ? m_dialog->FocusFirstEnabled(1) : 0;
    if (!m_activeLook) SetActiveLook();
    return focused;
}

int CMultiBtnFrame::SetButtonInfo(const uint8_t* record) {
    return m_dialog ? m_dialog->SetButtons(record) : 0;
}

void CMultiBtnFrame::SetButtonMode(int mode) {
    if (m_dialog) m_dialog->SetMode(mode);
}

int CMultiBtnFrame::HasButtonCode(uint16_t code) const {
    if (!m_dialog || !m_dialog->HasEnabledButtonForCode(code)) return 0;
    for (int i = 0; i < 4; ++i) {
        const CMultiBtn::Button& button = m_dialog->GetButton(i);
        if (button.enabled && button.code == code && ::IsWindowEnabled(::GetDlgItem(*m_dialog, button.id)))
            return 1;
    }
    return 0;
}

void CMultiBtnFrame::RequestFontRebuild(int value) {
    if (m_dialog) m_dialog->SetFontRebuild(value);
}

void CMultiBtnFrame::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (m_backgroundSource)
        DrawBackground(&dc, client, m_activeLook ? 1 : 0);
    else
        dc.FillSolidRect(client, m_activeLook ? m_faceColor : m_frameColor);
}

void CMultiBtnFrame::OnDestroy() {
    CMultiPanel::OnDestroy();
    if (m_dialog && m_dialog->m_hWnd) m_dialog->DestroyWindow();
    m_dialog.reset();
}
