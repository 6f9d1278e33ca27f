// The message line: one line at the bottom of the pendant screen with the current message, its icon and
// a more-messages mark; it turns to the next message every few seconds and scrolls a text that does not
// fit. Everything is rendered once per relayout into the panel's four images (normal and focused, each
// composed and clean) and a text strip; painting and scrolling only copy bitmaps.
#pragma once
#include "ui/widgets/CQvPanel.h"

#include <cstdint>

class CMessageArea;
class CQvMsgInfo;

class CQvMsgSinglePanel : public CQvPanel {
public:
    static constexpr UINT kControlId = 400;
    static constexpr UINT_PTR kScrollTimer = 13;
    static constexpr UINT_PTR kRotationTimer = 15;
    static constexpr int kScrollStep = 20;
    static constexpr UINT kScrollPeriod = 300;

    explicit CQvMsgSinglePanel(CWnd* parent);
    ~CQvMsgSinglePanel() override;

    void SetArea(CMessageArea* area) { m_area = area; }
    void SetMessageList(CQvMsgInfo* list) { m_list = list; }
    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id) const;
    void Place(const CRect& rect);
    void Relayout();
    void SelectMessage(int n);
    void SetRotation(int on);
    void SetFocusLook();
    void ClearFocusLook();
    void Reset();

    // For tests and the test log.
    int IsFocusLook() const { return m_focused; }
    int TextLeft() const;
    int ScrollOffset() const { return m_scrollOffset; }
    bool IsScrolling() const { return m_scrollTimer != 0; }
    bool IsRotating() const { return m_rotationTimer != 0; }
    // The composed image of a look (0 normal, 1 focused) for pixel tests.
    CDC* Images() { return GetMemDC(); }

protected:
    void OnPaint() override;
    void OnTimer(UINT_PTR id) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnDestroy() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    void BuildImages();
    void DrawStripHalf(int top, COLORREF back, COLORREF text, COLORREF markBack, COLORREF markText);
    void ReleaseStrip();
    void StopScrolling();
    void OnClick();
    void LogState();

    CMessageArea* m_area = nullptr;
    CQvMsgInfo* m_list = nullptr;
    int32_t m_bottomAnchor = 0;
    int32_t m_topOffset = 0;
    int32_t m_firstIconX = 5;
    int32_t m_moreIcon = 0;
    int32_t m_secondIconX = 45;
    int32_t m_textX = 85;
    int32_t m_period = 0;
    CDC m_stripDC;
    CBitmap m_stripBitmap;
    CBitmap m_stripPrevious;
    UINT_PTR m_scrollTimer = 0;
    UINT_PTR m_rotationTimer = 0;
    int32_t m_scrollOffset = 0;
    int32_t m_fullRepaints = 0;
    int32_t m_textAreaWidth = 0;
    int32_t m_textAreaHeight = 0;
    int32_t m_textWidth = 0;
    int32_t m_textHeight = 0;
    int32_t m_textAreaLeft = 0;
    int32_t m_textAreaTop = 0;
    int32_t m_focused = 0;
    bool m_scrolls = false;
};
