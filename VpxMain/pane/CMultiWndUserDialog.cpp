// The pane's controller-defined dialog (input request type 10): opened over the main window from the held
// request, its chosen button answered through the pane like every input result, closed by the
// controller's end record.
#include "VpxMain/pane/IPaneFrame.h"
#include "VpxMain/pane/CMultiWnd.h"
#include "VpxMain/input/portable/CInputDataMng.h"
#include "VpxMain/messagearea/CUserDialog.h"
#include "VpxMain/messagearea/portable/UserDialogRules.h"

#include <vector>

void CMultiWnd::OpenUserDialog() {
    if (!m_inputData || !m_userDialog) return;
    // A new question while one is open replaces it whole: no part of the old one stays shown.
    CloseUserDialog();
    if (!m_userDialog->CreateChild()) return;
    // The texts are measured in the font they are shown in.
    CFont* font = m_regularFont13 ? m_regularFont13.get() : m_textFont.get();
    HFONT measured = font ? static_cast<HFONT>(*font) : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    if (m_regularFont13) m_userDialog->SetFonts(measured, m_frame ? m_frame->GetFaceName().c_str() : L"");
    std::vector<uint8_t> request = MakeUserDialogRequest(m_inputData->GetUserDialogData());
    m_userDialog->DrawItems(request.data(), request.size(), measured);
    m_userDialog->FocusDefaultControl();
}

void CMultiWnd::CloseUserDialog() {
    if (m_userDialog && m_userDialog->m_hWnd) m_userDialog->DestroyChild();
}
