// A page of the interface panel and its cells.
#include "VpxMain/interfacepanel/CIFPanelPage.h"

#include "ui/widgets/portable/IDirtyRect.h"

// Joins the page rules in `m_state` to the items that paint. Each item points at the state's data
// for its cell, and the page is the state's draw sink: a change made in `m_state` comes back
// through DrawItem, is painted on the canvas and marks its rectangle dirty. The canvas is held by
// reference and must outlive the page; without a DC, nothing is painted.
CIFPanelPage::CIFPanelPage(const IfPanelCanvas& canvas, uint8_t number) : m_canvas(canvas), m_state(number) {
    m_state.SetSink(this);
    for (int row = 0; row < kIfpRows; ++row)
        for (int column = 0; column < kIfpColumns; ++column)
            m_items[static_cast<size_t>(IfPanelPageState::Index(row, column))] =
                std::make_unique<CIFPanelItem>(&m_state.Item(row, column));
    Measure(0);
}

CIFPanelPage::~CIFPanelPage() = default;

void CIFPanelPage::Measure(int panelHeight) {
    // The state goes first, because the rectangles below come from its cell height.
    m_state.Measure(panelHeight);
    for (int row = 0; row < kIfpRows; ++row)
        for (int column = 0; column < kIfpColumns; ++column) {
            IfpCellRect c = m_state.CellRect(row, column);
            Item(row, column).SetRect(RECT{c.left, c.top, c.right, c.bottom});
        }
}

void CIFPanelPage::ClearCells() {
    if (!m_canvas.dc) return;
    for (int row = 0; row < kIfpRows; ++row)
        for (int column = 0; column < kIfpColumns; ++column) {
            CIFPanelItem& item = Item(row, column);
            item.DrawEmpty(m_canvas.dc);
            if (m_canvas.dirty) {
                const RECT& r = item.GetRect();
                m_canvas.dirty->AddRect(r.left, r.top, r.right, r.bottom);
            }
        }
}

void CIFPanelPage::DrawItem(int row, int column, uint32_t flags) {
    if (!m_canvas.dc) return;
    CIFPanelItem& item = Item(row, column);
    item.Draw(m_canvas.dc, m_canvas.valueFont, flags, m_state.TextSet(), row, column);
    if (m_canvas.dirty) {
        const RECT& r = item.GetRect();
        m_canvas.dirty->AddRect(r.left, r.top, r.right, r.bottom);
    }
}

int CIFPanelPage::ApplyStates(const IfpStates& states, bool draw) {
    // Without a sink the states are stored but not drawn; it is set again afterwards, so later
    // changes show.
    if (!draw) m_state.SetSink(nullptr);
    int mainEntry = m_state.ApplyStates(states);
    m_state.SetSink(this);
    return mainEntry;
}
