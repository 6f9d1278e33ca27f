// The pop-up list of all messages above the message line: the rows with a scroll column, the position
// counter "%d / %d" and the Close button (the Help button is made and placed but never shown). It closes
// back to the message line, which then shows the message chosen.
#pragma once
#include "VpxMain/messagearea/CQvMsgButton.h"
#include "VpxMain/messagearea/CQvMsgDrawArea.h"
#include "VpxMain/messagearea/CQvMsgMultiListPanel.h"
#include "ui/widgets/CQvPanel.h"

#include <cstdint>

class CMessageArea;
class CQvMsgInfo;

class CQvMsgMultiPanel : public CQvPanel {
public:
    static constexpr UINT kControlId = 410;
    static constexpr UINT kCounterId = 0xFFFF;
    static constexpr UINT kHelpId = 411;
    static constexpr UINT kCloseId = 412;

    explicit CQvMsgMultiPanel(CWnd* parent);
    ~CQvMsgMultiPanel() override;

    void SetArea(CMessageArea* area) { m_area = area; }
    void SetMessageList(CQvMsgInfo* list) { m_list = list; }
    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id) const;
    void SetButtonText(int id, const wchar_t* text);
    void RecalcLayout();
    void Open();
    void Close(int report);
    void Refresh();
    void ResetList();
    void UpdateCounter();

    CQvMsgMultiListPanel& ListPanel() { return m_listPanel; }
    CQvMsgDrawArea& Counter() { return m_counter; }
    CQvMsgButton& CloseButton() { return m_close; }
    CQvMsgButton& HelpButton() { return m_help; }

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnButtonClick(UINT id);
    void OnButtonKey(UINT key);
    void OnListKey(UINT key, LPARAM position);
    void FocusClose();
    void ReportHelp();
    void SetButtonLook(CQvMsgButton& button, int on);

    CMessageArea* m_area = nullptr;
    CQvMsgInfo* m_list = nullptr;
    int32_t m_bottomAnchor = 0;
    int32_t m_iconX = 5;
    int32_t m_textX = 47;
    int32_t m_visibleRows = 3;
    int32_t m_buttonWidth = 80;
    int32_t m_buttonHeight = 30;
    int32_t m_lineHeight = 42;
    int32_t m_listWidth = 530;
    int32_t m_listX = 10;
    int32_t m_listY = 15;
    int32_t m_position = 1;
    CQvMsgDrawArea m_counter;
    CQvMsgButton m_help;
    CQvMsgButton m_close;
    CQvMsgMultiListPanel m_listPanel;
};
