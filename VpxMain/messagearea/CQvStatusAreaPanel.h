// The status strip's window: up to 16 icon items laid out left to right. A click anywhere on it asks the
// layout window for the focus and never reaches an item.
#pragma once
#include "VpxMain/messagearea/CQvStatusItemInfo.h"
#include "ui/widgets/CQvPanel.h"

#include <cstdint>

class CQvStatusAreaPanel : public CQvPanel {
public:
    static constexpr UINT kControlId = 300;
    static constexpr int kItems = 16;

    explicit CQvStatusAreaPanel(CWnd* owner);
    ~CQvStatusAreaPanel() override;

    void InitProperties();
    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id) const;
    int AddItem(int32_t kind, int32_t width);
    void AddItemIcon(int32_t kind, int32_t iconId, int32_t value);
    void SetItemsEnabled(const int32_t* enabled);
    void SetValue(int32_t kind, int32_t value);
    int32_t GetValue(int32_t kind) const;
    void RecalcLayout();
    void ArrangeItems();
    void RefreshIcons();
    CQvStatusItemInfo* ItemOfKind(int32_t kind);
    int ItemCount() const { return m_count; }
    CQvStatusItemInfo& Item(int i) { return m_items[i]; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void AskFocus();
    void LogItem(const CQvStatusItemInfo& item);

    CQvStatusItemInfo m_items[kItems];
    CWnd* m_owner;
    int m_count = 0;
    int32_t m_bottomAnchor = 0;
    int32_t m_margin = 10;
    // The three spare values (STATUS_PROP_SPARE_*) are kept and read back; nothing lays out by them.
    int32_t m_spareSpacing = 2;
    int32_t m_spareSize = 24;
    int32_t m_itemHeight = 24;
    int32_t m_gap = 8;
    int32_t m_spareColor = 0xA0A0A0;
};
