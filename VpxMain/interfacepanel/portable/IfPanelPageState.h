// One page of the interface panel without its pictures: the 4 x 8 items, the focused and the pressed
// item, hit tests, focus keys and releases. What must be drawn is told to a sink with the item's draw
// flags, so that the window layer draws and the rules can be checked natively.
#pragma once
#include "VpxMain/interfacepanel/portable/IfPanelRecords.h"

#include <array>
#include <cstdint>

// Draw flags of an item: 1 normal, 2 released (raised edge), 4 pressed (sunken edge), bit 31 focused.
inline constexpr uint32_t kIfpDrawNormal = 1;
inline constexpr uint32_t kIfpDrawReleased = 2;
inline constexpr uint32_t kIfpDrawPressed = 4;
inline constexpr uint32_t kIfpDrawFocused = 0x80000000u;

// Results of a hit test: bit 1 = no item had the focus (the main switch had it), bit 2 = send nothing.
inline constexpr int kIfpHitNone = 1;
inline constexpr int kIfpHitFromMainSwitch = 2;
inline constexpr int kIfpHitSendsNothing = 4;

// The header above the grid: title bar 29 and page selector 50; the main switch spans both.
inline constexpr int kIfpHeaderHeight = 79;
inline constexpr int kIfpCellWidth = 80;

// Virtual keys the page moves its focus with.
inline constexpr int kIfpKeySpace = 0x20;
inline constexpr int kIfpKeyLeft = 0x25;
inline constexpr int kIfpKeyUp = 0x26;
inline constexpr int kIfpKeyRight = 0x27;
inline constexpr int kIfpKeyDown = 0x28;

struct IfpItem {
    uint8_t shown = 0;
    uint8_t type = 0;
    uint8_t iconKind = 0;
    uint8_t pressKind = 0;
    uint8_t colourCode = 0;
    uint32_t itemColour = 0xC8C8C8;
    std::array<char, kIfpCaptionBytes> caption{};
    uint32_t textColour = 0;
    uint8_t valueFlags = 0;
    bool operable = false;
    uint16_t state = 0;

    // Applies one definition entry (its shown flag, type, colours, caption and value flags).
    void Define(const IfpItemEntry& entry);
    void SetState(uint16_t value);
    bool SendsPresses() const;
};

struct IfpCellRect {
    int left, top, right, bottom;
};

class IIfpDrawSink {
public:
    virtual void DrawItem(int row, int column, uint32_t flags) = 0;

protected:
    ~IIfpDrawSink() = default;
};

class IfPanelPageState {
public:
    static constexpr int kNone = -1;

    explicit IfPanelPageState(uint8_t number = 0);
    void SetSink(IIfpDrawSink* sink) { m_sink = sink; }

    uint8_t Number() const { return m_number; }
    uint8_t TextSet() const { return m_textSet; }
    void SetTextSet(uint8_t set) { m_textSet = set; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

    IfpItem& Item(int row, int column) { return m_items[Index(row, column)]; }
    const IfpItem& Item(int row, int column) const { return m_items[Index(row, column)]; }
    // Row-major index, or kNone.
    int Focused() const { return m_focused; }
    int Pressed() const { return m_pressed; }
    void SetFocused(int index) { m_focused = index; }
    void ClearPressed() { m_pressed = kNone; }

    int CellHeight() const { return m_cellHeight; }
    // Cells share the panel's height below the header: a fifth of it each.
    void Measure(int panelHeight);
    IfpCellRect CellRect(int row, int column) const;

    // The index of the last definition outside the grid (the main switch's), or -1.
    int ApplyDefinitions(const IfpItemInfo& info);
    // Stores the states and draws those items; the index of the main switch's entry, or -1.
    int ApplyStates(const IfpStates& states);
    void SetOperableMask(const std::array<uint8_t, kIfpRows>& masks);

    // kIfpHit* bits, 0 for a press that sends; row and column of the hit item.
    int HitTest(int x, int y, int& row, int& column);
    // Space presses the focused item, arrows move the focus; 1 when something changed.
    int MoveFocus(int key);
    // 1 when a press-sending item was released (the mouse variant gives its row and column).
    int ReleaseByMouse(int& row, int& column);
    int ReleaseBySpace(int key);
    // Drops the focus, drawing the item that had it normal.
    void Unfocus();
    void DrawAll();
    // Draws with the page's text set, without the focus mark when the page is not enabled.
    void DrawItem(int row, int column, uint32_t flags);

    static int Index(int row, int column) { return row * kIfpColumns + column; }

private:
    void DrawIndex(int index, uint32_t flags) { DrawItem(index / kIfpColumns, index % kIfpColumns, flags); }

    IIfpDrawSink* m_sink = nullptr;
    uint8_t m_number;
    uint8_t m_textSet = 0xFF;
    std::array<IfpItem, kIfpRows * kIfpColumns> m_items{};
    int m_pressed = kNone;
    int m_focused = kNone;
    int m_cellHeight = kIfpHeaderHeight;
    bool m_enabled = true;
};
