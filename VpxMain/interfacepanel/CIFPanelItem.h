// One interface-panel item drawn into the panel's picture: its cell, its icon, caption and number. Grid
// cells are kept in a cache of two pictures per grid position, so that a cell that looks as it did (for
// example while the focus moves back and forth) is copied instead of drawn.
#pragma once
#include "VpxMain/interfacepanel/portable/IfPanelPageState.h"
#include "classlib/AfxWin.h"
#include "classlib/CDC.h"
#include "classlib/CObject.h"
#include "classlib/CRect.h"

#include <array>
#include <string>

class CIFPanelItem : public CObject {
public:
    static constexpr int kMainSwitchPlace = 0xFF;

    // The item's data lives in its page; the main switch holds its own.
    explicit CIFPanelItem(IfpItem* data = nullptr);
    ~CIFPanelItem() override;

    IfpItem& Data() { return *m_data; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    const RECT& GetRect() const { return m_rect; }
    bool HitTest(int x, int y) const;

    // Flags: 1 or 2 raised edge, 4 sunken edge, bit 31 focused. Row and column 0xFF: the main switch,
    // which is never cached.
    void Draw(CDC* dc, HFONT valueFont, uint32_t flags, uint8_t textSet, int row, int column);
    // An empty raised cell.
    void DrawEmpty(CDC* dc);
    // Where a number field shows its value.
    CRect GetValueRect() const;

    // The cache's pictures go (the cell size changed); their keys with them.
    static void ClearCellCache();
    // Cells copied from the cache and cells drawn, since the last reset (tests and benchmarks).
    static int CacheHits();
    static int CacheMisses();
    static void ResetCacheCounts();

protected:
    IfpItem m_own;

private:
    void DrawNumber(CDC* dc, HFONT valueFont, const RECT& box) const;
    void DrawCaption(CDC* dc, uint8_t textSet);
    const std::wstring& CaptionLine(int line);

    IfpItem* m_data;
    RECT m_rect{};
    // Wide captions, converted on first use; kept while the caption bytes stay the same.
    std::array<char, kIfpCaptionBytes> m_convertedFrom{};
    std::array<std::wstring, 6> m_wideLines;
    std::array<bool, 6> m_wideReady{};
};
