// The rows of the message list: every message measured once per rebuild into the row table; the rows in
// view rendered into the row buffer (the panel's memory image) in their normal and selected looks, side by
// side; the visible row windows copy their slices from it, so selecting only copies bitmaps.
#pragma once
#include "VpxMain/messagearea/CQvMsgButton.h"
#include "VpxMain/messagearea/CQvMsgMultiList.h"
#include "ui/widgets/CQvPanel.h"

#include <memory>
#include <vector>

class CQvMsgInfo;
struct CQvMessages;

class CQvMsgMultiListPanel : public CQvPanel {
public:
    static constexpr UINT kUpId = 413;
    static constexpr UINT kDownId = 414;
    static constexpr int kScrollButtonSize = 24;

    struct RowEntry {
        int32_t message; // index, -1 for a row beyond the messages
        int32_t top;
        int32_t height;
    };

    bool CreatePanel(CWnd* parent);
    ~CQvMsgMultiListPanel() override;

    void Setup(CQvMsgInfo* list, int visibleRows, int iconX, int textX);
    void RecalcLayout(const CRect& rect);
    void DrawRows(int rebuild);
    void EnsureVisible();
    void HighlightRows(int flag);
    void ResetRows();
    void SetSelection(int row) { m_selected = row; }
    int GetSelection() const { return m_selected; }
    int FirstVisibleRow() const { return m_firstVisible; }
    const std::vector<RowEntry>& RowTable() const { return m_rows; }
    int RowWidth() const { return m_rowWidth; }
    CQvMsgButton& ScrollButton(UINT id) { return id == kUpId ? m_up : m_down; }
    CQvMsgMultiList* RowWindow(int i) {
        return i < static_cast<int>(m_rowWindows.size()) ? m_rowWindows[static_cast<size_t>(i)].get()
                                                         : nullptr;
    }

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildRowTable();
    int MeasureRow(const CQvMessages& message, CDC& dc);
    void DrawRow(CDC& dc, const CRect& rect, const CQvMessages* message, bool selected);
    void ClampFirstVisible();
    void PlaceRows();
    void OnRowClick(UINT id);
    void MoveSelection(int delta);
    int MessageCount() const;

    CQvMsgInfo* m_list = nullptr;
    int m_selected = 0;
    int m_visibleRows = 3;
    int m_iconX = 5;
    int m_textX = 47;
    std::vector<std::unique_ptr<CQvMsgMultiList>> m_rowWindows;
    std::vector<RowEntry> m_rows;
    CQvMsgButton m_up;
    CQvMsgButton m_down;
    int m_messageCount = 0;
    int m_firstVisible = 0;
    int m_minRowHeight = 0;
    int m_rowWidth = 0;
    int m_bufferWidth = 0;
    CSize m_bufferSize;
    int m_bufferTop = 0; // the row table's y of the buffer's first line
};
