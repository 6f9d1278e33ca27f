// The registered words' grid: four words a row in cells of 108 x 49 pixels, drawn once into a memory
// picture that is copied from the scroll offset, with the pressed word and the cursor frame over it and a
// scroll bar while the words do not fit. Its clicks and scrolls go to the panel.
#pragma once
#include "VpxMain/input/portable/RegWordTable.h"
#include "classlib/CWnd.h"

class CRegWord;

class CRegWordArea : public CWnd {
public:
    static constexpr int kWidth = 452;
    static constexpr int kPictureHeight = 392;
    static constexpr UINT kScrollBarId = 110;

    ~CRegWordArea() override;
    bool Create(CRegWord* panel, HWND keyboard, const RECT& rect, HFONT font);
    // Draws the words into the memory picture (grey when unusable).
    void DrawWords(const RegWordTable& table, int charClass, int inputMode);
    // The cursor frame: 0 none, 1 red (the grid holds the cursor), 2 yellow (it keeps its selection).
    void SetMarks(int selected, int frame, int pressed);
    void SetScroll(int offset, int count, int visibleRows);
    // The colour of a point of the memory picture, for checks of what is drawn.
    COLORREF PicturePixel(int x, int y) const;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnVScroll(UINT code, UINT pos, CWnd* bar) override;

private:
    // Made only through the Create above: CWnd's general one would leave it without its panel.
    using CWnd::Create;
    CRegWord* m_panel = nullptr;
    HFONT m_font = nullptr;
    HDC m_pictureDc = nullptr;
    HBITMAP m_picture = nullptr;
    HGDIOBJ m_oldPicture = nullptr;
    HWND m_scrollBar = nullptr;
    int m_selected = -1;
    int m_frame = 0;
    int m_pressed = -1;
    int m_offset = 0;
    std::u16string m_pressedText;
};
