// The base of the control's own dialogs: the display font of the pendant's language on the dialog and
// every control in it, texts from the language files, and a place centred over the control's window.
#pragma once
#include "classlib/CDialog.h"

#include <cstdint>

class CDialogEx : public CDialog {
public:
    CDialogEx(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    ~CDialogEx() override;

    BOOL OnInitDialog() override;
    void OnDestroy() override;

protected:
    // The language text of an id; empty when the language has none.
    static CString LanguageText(uint16_t textId);
    // Sets a control's (or with id 0 the caption's) text from the language; empty when the language has
    // none.
    void SetLanguageText(int controlId, uint16_t textId);
    CString ItemText(int controlId) const;
    // A text of the module's string table; empty when it has none.
    static CString ResourceText(UINT id);

private:
    HFONT m_font = nullptr;
};
