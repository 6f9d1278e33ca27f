// One page of the interface panel: the page rules of IfPanelPageState with the 32 items that draw its
// cells into the panel's picture, each drawn cell reported to the panel's dirty-rectangle collector.
#pragma once
#include "VpxMain/interfacepanel/CIFPanelItem.h"
#include "VpxMain/interfacepanel/portable/IfPanelPageState.h"
#include "classlib/CObject.h"

#include <array>
#include <memory>

class IDirtyRect;

// The panel's picture as the pages draw into it; the panel fills it in once its picture exists.
struct IfPanelCanvas {
    CDC* dc = nullptr;
    HFONT valueFont = nullptr;
    IDirtyRect* dirty = nullptr;
};

class CIFPanelPage : public CObject, private IIfpDrawSink {
public:
    CIFPanelPage(const IfPanelCanvas& canvas, uint8_t number);
    ~CIFPanelPage() override;

    IfPanelPageState& State() { return m_state; }
    CIFPanelItem& Item(int row, int column) {
        return *m_items[static_cast<size_t>(IfPanelPageState::Index(row, column))];
    }

    // Cells share the panel's height below the header.
    void Measure(int panelHeight);
    void DrawAll() { m_state.DrawAll(); }
    void DrawCell(int row, int column, uint32_t flags) { m_state.DrawItem(row, column, flags); }
    // Every cell as an empty raised cell (the panel is hidden).
    void ClearCells();
    CRect GetValueRect(int row, int column) { return Item(row, column).GetValueRect(); }
    // Stores the states; `draw` false keeps the picture as it is (the page is not on show).
    int ApplyStates(const IfpStates& states, bool draw);

private:
    void DrawItem(int row, int column, uint32_t flags) override;

    const IfPanelCanvas& m_canvas;
    IfPanelPageState m_state;
    std::array<std::unique_ptr<CIFPanelItem>, kIfpRows * kIfpColumns> m_items;
};
