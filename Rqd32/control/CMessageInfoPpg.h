// One page of the user alarm and message sheet: the numbered texts of one kind in one language, and an
// edit box that stores the selected number's text keystroke by keystroke.
#pragma once
#include "Rqd32/control/CDialogEx.h"

class CLadderCore;

class CMessageInfoPpg : public CDialogEx {
public:
    // kind 0 the user alarms (template 224), 1 the user messages (template 225).
    CMessageInfoPpg(int kind, int accessLevel);

    // Lists the texts from number first to 31 in a language (0 or 1).
    void Fill(int first, int language, CLadderCore* core);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::u16string Text(int number) const;
    CString RowText(int number, const std::u16string& text) const;
    void OnSelect();
    void OnEdit();

    int m_kind;
    int m_accessLevel;
    int m_first = 24;
    int m_language = 0;
    CLadderCore* m_core = nullptr;
    bool m_filling = false;
};
