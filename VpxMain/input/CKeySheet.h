// The key sheet beside the pendant screen: a thin-bordered window with the operations the main dialog
// calls (shown, language, lamps, move permission).
#pragma once
#include "classlib/CDialog.h"

class CKeySheet : public CDialog {
public:
    // Creates the (hidden) window with the main dialog as its owner.
    explicit CKeySheet(CWnd* mainDialog);

    int SetFolder(int language, const wchar_t* folder);
    int SetLanguage(int language);
    void SetLampMask(uint16_t mask);
    void SetMovePermission(uint8_t permission) { m_permission = permission; }

    uint16_t GetLampMask() const { return m_lampMask; }
    uint8_t GetMovePermission() const { return m_permission; }
    int GetLanguage() const { return m_language; }

protected:
    // Enter and Esc never close the sheet: the main dialog shows, hides and destroys it.
    void OnOK() override {}
    void OnCancel() override {}

private:
    CString m_folder;
    int m_language = 0;
    uint16_t m_lampMask = 0;
    uint8_t m_permission = 0;
};
