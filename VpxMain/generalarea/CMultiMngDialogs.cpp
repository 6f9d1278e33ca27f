// The general area's display dialogs: the slot fonts and the division pattern.
#include "VpxMain/generalarea/CMultiFontDlg.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMng.h"

// Fills the dialog from the current pattern, active slot and the fonts of slots that have a frame.
// Nothing is stored or written unless the result is IDOK.
int CMultiMng::DoFontDialog(CMultiFontDlg& dialog) {
    dialog.SetActiveSlot(GetActiveIndex());
    dialog.SetPattern(m_pattern);
    if (m_frames[0]) dialog.SetFaceName(m_faceName.c_str());
    for (int slot = 0; slot < 4; ++slot) {
        if (!m_frames[slot]) continue;
        dialog.SetSlotSize(slot, m_fontSize[slot]);
        dialog.SetSlotBold(slot, m_fontBold[slot]);
    }
    int result = static_cast<int>(dialog.DoModal());
    if (result != IDOK) return result;
    for (int slot = 0; slot < 4; ++slot)
        SetSlotFont(slot, dialog.GetSlotSize(slot), dialog.GetSlotBold(slot));
    // Runs once, after all four slots have been passed to SetSlotFont.
    WriteFontSettings();
    return result;
}

int CMultiMng::DoLayoutDialog() {
    m_layoutDlg.SetMode(2);
    m_layoutDlg.SetPattern(m_pattern);
    int result = static_cast<int>(m_layoutDlg.DoModal());
    if (result == IDOK) {
        // The new pattern is stored first because the status report, narrowed to one byte, is
        // taken from m_pattern. A cancelled dialog changes neither.
        m_pattern = m_layoutDlg.GetPattern();
        m_link.status.SetAreaLayoutStatus(static_cast<uint8_t>(m_pattern));
    }
    return result;
}
