// The remote-maintenance question and message box on the confirmation dialog: mode 1 asks to stop the
// server, mode 2 asks to start it (YES starts it through the main dialog), mode 3 shows a message with OK.
#pragma once
#include "VpxMain/input/CInputConfirm.h"
#include "classlib/CGdiObject.h"

#include <functional>
#include <memory>

class CRemoteMainteDlg : public CInputConfirm {
public:
    explicit CRemoteMainteDlg(CWnd* owner);
    ~CRemoteMainteDlg() override;

    void SetMode(int mode) { m_mode = mode; }
    void SetMessageId(int textId) { m_messageId = textId; }
    // Mode 2: how YES starts the server (the main dialog's start; 0 or -1).
    void SetOwnerMng(std::function<int()> startServer) { m_startServer = std::move(startServer); }
    // 0 until a start was tried, -1 when it failed.
    int GetStartResult() const { return m_startResult; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnSetFocus(CWnd* old) override;
    void OnDestroy() override;

private:
    void OnYes();

    int m_mode = 0;
    std::unique_ptr<CFont> m_font;
    int m_messageId = 0;
    std::function<int()> m_startServer;
    int m_startResult = 0;
};
