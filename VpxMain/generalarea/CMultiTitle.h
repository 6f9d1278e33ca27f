// The title bar of a controller-drawn slot (kind 1, "Title Window"): up to three lines drawn twice, on
// the active and on the inactive title colour, so that the slot's activation only chooses which finished
// picture the paint copies.
#pragma once
#include "VpxMain/pane/CMultiWnd.h"

constexpr COLORREF TITLE_ACTIVE_COLOR = 0x963228;
constexpr COLORREF TITLE_INACTIVE_COLOR = 0xFF8080;

class CMultiTitle : public CMultiWnd {
public:
    explicit CMultiTitle(IPaneFrame* frame);
    ~CMultiTitle() override;

    bool CreateWnd(CWnd* parent);
    // 1 when the size changed, 0 when not or hidden, 0xFFFF when the back images cannot be made.
    int SetLayout(uint8_t lines);
    void DrawRegion(const PaneRegion& region);
    void Update();
    void SetActiveLook(int active);
    int CreateOffscreen(int width, int height, int bits) override;
    void DeleteOffscreen(int bits) override;
    void DrawCaret(CDC* dc, int which) override;
    CDC* GetFrontDC() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The front image of a look (1 active), for the paint and for tests.
    CDC* GetLookDC(int active);

protected:
    void OnPaint() override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT, CPoint) override {}

private:
    struct Image {
        CDC dc;
        CBitmap bitmap;
        CBitmap previous;
    };
    int RecreatePair(int pair, int width, int height);

    Image m_images[2][2]; // [pair][look]: look 0 inactive, 1 active
    int32_t m_sizes[2][2] = {};
    int m_backPair = 0;
    int m_frontPair = 1;
    int m_look = 0; // the look of the current image
};
