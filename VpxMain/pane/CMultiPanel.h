// The base of every general-area window: a pendant panel with two off-screen pairs that the subclasses
// draw into and copy to the screen (a slot frame keeps one border picture current while the next one is
// composed), and a creation step that subclasses override.
#pragma once
#include "ui/widgets/CQvPanel.h"

class CMultiPanel : public CQvPanel {
public:
    ~CMultiPanel() override;

    // (Re)creates the pairs named by bits (1 the first, 2 the second) at width x height. 1, or 0 when no
    // bitmap could be made (the program then ends).
    virtual int CreateOffscreen(int width, int height, int bits);
    virtual void DeleteOffscreen(int bits);
    // 0, or -1 when the window's default creation failed.
    virtual int OnCreatePanel(CREATESTRUCTW* cs);

    CDC* PairDC(int pair) { return m_pairs[pair & 1].dc.GetSafeHdc() ? &m_pairs[pair & 1].dc : nullptr; }
    int PairWidth(int pair) const { return m_pairs[pair & 1].width; }
    int PairHeight(int pair) const { return m_pairs[pair & 1].height; }

protected:
    int OnCreate(CREATESTRUCTW* cs) override;
    void OnDestroy() override;

    struct Pair {
        CDC dc;
        CBitmap bitmap;
        CBitmap previous;
        int32_t width = 0;
        int32_t height = 0;
    };
    Pair m_pairs[2];
    int m_back = -1; // the pair drawn into next; none after creation
    int m_front = 0;
};
