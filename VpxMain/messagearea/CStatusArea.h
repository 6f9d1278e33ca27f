// The status area (screen area 2): the facade the layout window owns; every operation forwards to the
// strip's panel and does nothing without it.
#pragma once
#include "classlib/CWnd.h"

#include <cstdint>
#include <memory>

class CQvStatusAreaPanel;

class CStatusArea {
public:
    explicit CStatusArea(CWnd* owner);
    virtual ~CStatusArea();

    void InitProperties();
    void SetProperty(int id, int32_t value);
    int32_t GetProperty(int id);
    int AddItem(int32_t kind, int32_t width);
    void AddItemIcon(int32_t kind, int32_t iconId, int32_t value);
    void SetItemsEnabled(const int32_t* enabled);
    void SetValue(int32_t kind, int32_t value);
    int32_t GetValue(int32_t kind);
    void RecalcLayout();
    void ArrangeItems();
    void RefreshIcons();
    void ShowArea(int flag);
    void UpdateWindow();
    CQvStatusAreaPanel* Panel() { return m_panel.get(); }

private:
    CWnd* m_owner;
    std::unique_ptr<CQvStatusAreaPanel> m_panel;
};
