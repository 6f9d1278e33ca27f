// The registered-words panel's questions and messages on the pendant's question box: a word in double
// quotation marks before the text where the message names one, "Yes" and "No" for a question, a single
// centred "Yes" otherwise. One at a time; it stands 50 pixels above the keyboard and stays on top.
#pragma once
#include "VpxMain/input/CInputConfirm.h"
#include "classlib/CGdiObject.h"

#include <memory>
#include <string>

class CRegWordAlert : public CInputConfirm {
public:
    // Runs the message textId about word: 1 "Yes", 2 "No", -1 while another one is open.
    static int Run(HWND owner, HWND above, int textId, const std::wstring& word);
    // Ends the open one with code (the keyboard closing).
    static void EndOpen(int code);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;

private:
    CRegWordAlert(CWnd* owner, HWND above, int textId, const std::wstring& word);

    HWND m_above;
    int m_textId;
    std::wstring m_word;
    std::unique_ptr<CFont> m_ownFont;
    static CRegWordAlert* s_open;
};
