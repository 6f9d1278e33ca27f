// One visible row of the message list: a copy of its slice of the list panel's row buffer in both looks;
// painting copies the look its highlight asks for.
#pragma once
#include "classlib/CWnd.h"

class CQvMsgMultiList : public CWnd {
public:
    static constexpr UINT kFirstId = 1000;

    bool CreateRow(CWnd* parent, UINT id);
    ~CQvMsgMultiList() override;
    // Moves the row to its rectangle, shows it and takes its slice (row width wide, both looks) from the
    // buffer at the row's top.
    void Place(const CRect& rect, CDC* buffer, int bufferTop, int rowWidth);
    void SetHighlight(int flag);
    int GetHighlight() const { return m_highlight; }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CRect m_rect;
    CDC m_memDC;
    CBitmap m_bitmap;
    CBitmap m_previous;
    int m_rowWidth = 0;
    int m_highlight = 0;
};
