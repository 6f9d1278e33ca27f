// The grid list in-process: a list view in a parent window that records what the list reports, with the
// owner-drawn rows reflected back to the list and painted on a memory device context.
#include "Rqd32/control/CListCtrlEx.h"
#include "Rqd32/control/CRqd32App.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <utility>
#include <vector>

// The control's library takes its application object from the control's module, which this test does not
// link; the grid list never asks for it.
CRqd32App* Rqd32App() { return nullptr; }

namespace {

// A parent window that records the cells the list reports.
struct Parent : CWnd {
    std::vector<std::pair<UINT, std::pair<int, int>>> reports;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_GRID_CELL_SELECTED || message == WM_GRID_CELL_DBLCLK)
            reports.push_back({message, {static_cast<int>(wParam), static_cast<int>(lParam)}});
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class GridListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(
            parent.CreateEx(0, L"STATIC", L"grid", WS_OVERLAPPEDWINDOW, RECT{0, 0, 400, 300}, nullptr, 0));
        HWND list = ::CreateWindowExW(
            0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_SINGLESEL, 0,
            0, 380, 260, parent.m_hWnd, reinterpret_cast<HMENU>(225), nullptr, nullptr);
        ASSERT_TRUE(grid.SubclassWindow(list));
        grid.SetFirstStateColumn(1);
        grid.SetDrawMode(2);
        grid.InsertColumn(0, L"", LVCFMT_LEFT, 60);
        for (int c = 1; c <= 8; ++c) grid.InsertColumn(c, L"", LVCFMT_CENTER, 30);
        for (int r = 0; r < 5; ++r) grid.InsertItem(r, L"");
    }
    void TearDown() override { parent.DestroyWindow(); }
    void KeyUp(UINT vk) { ::SendMessageW(grid.m_hWnd, WM_KEYUP, vk, 0); }

    Parent parent;
    CListCtrlEx grid;
};

TEST_F(GridListCtrlTest, HeaderColumnsNeverSelectAndStoppedKeysSelectTheSameCellAgain) {
    grid.SelectCell(2, 0);
    EXPECT_TRUE(parent.reports.empty()) << "a header column selects nothing";
    EXPECT_EQ(grid.GetSelectedRow(), 0);

    grid.SelectCell(0, 1);
    KeyUp(VK_LEFT);
    KeyUp(VK_UP);
    KeyUp(VK_RIGHT);
    KeyUp(VK_DOWN);
    const std::vector<std::pair<int, int>> cells = {{0, 1}, {0, 1}, {0, 1}, {0, 2}, {1, 2}};
    ASSERT_EQ(parent.reports.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(parent.reports[i].first, WM_GRID_CELL_SELECTED) << i;
        EXPECT_EQ(parent.reports[i].second, cells[i]) << i;
    }
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    EXPECT_EQ(grid.GetSelectedColumn(), 2);
    // The selection moves from row to row: only the row that holds it carries the mark.
    EXPECT_EQ(grid.GetItemData(0) >> 31, 0u);
    EXPECT_EQ(grid.GetItemData(1) >> 31, 1u);
}

// The press of an arrow is the list's own: its focused row moves at once and nothing is reported; the
// release then moves the selected cell from the stored one.
TEST_F(GridListCtrlTest, AnArrowPressMovesTheListsFocusAndItsReleaseTheCell) {
    grid.SelectCell(0, 1);
    parent.reports.clear();
    const auto focused = [&] {
        return static_cast<int>(::SendMessageW(grid.m_hWnd, LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    };
    ::SendMessageW(grid.m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(focused(), 1);
    EXPECT_TRUE(parent.reports.empty());
    KeyUp(VK_DOWN);
    ASSERT_EQ(parent.reports.size(), 1u);
    EXPECT_EQ(parent.reports[0].second, std::make_pair(1, 1));
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    EXPECT_EQ(focused(), 1);
}

TEST_F(GridListCtrlTest, RowsPaintTheirStatesAndTheSelectedCellAndClearingKeepsTheSelection) {
    grid.SetCellState(1, 1, kGridRed);
    grid.SetCellState(1, 2, kGridBlue);
    grid.SetCellState(1, 3, kGridMagenta);
    grid.SetCellState(1, 4, 2); // green is no state
    grid.SetCellState(1, 0, kGridRed);
    EXPECT_EQ(grid.GetCellState(1, 0), 0) << "header columns keep no state";
    grid.SelectCell(1, 5);

    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 400, 20);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    RECT all{0, 0, 400, 20};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // Through the parent, as the list itself asks for the row.
    DRAWITEMSTRUCT di{ODT_LISTVIEW, 225, 1, ODA_DRAWENTIRE, 0, grid.m_hWnd, dc, {0, 0, 400, 20}, 0};
    ::SendMessageW(parent.m_hWnd, WM_DRAWITEM, 225, reinterpret_cast<LPARAM>(&di));
    const auto centre = [&](int column) { return ::GetPixel(dc, 60 + 30 * (column - 1) + 15, 10); };
    EXPECT_EQ(centre(1), 0x0000FFu);
    EXPECT_EQ(centre(2), 0xFF0000u);
    EXPECT_EQ(centre(3), 0xFF00FFu);
    EXPECT_EQ(centre(4), 0xFFFFFFu) << "state 0 is white in draw mode 2";
    EXPECT_EQ(::GetPixel(dc, 10, 10), ::GetSysColor(COLOR_BTNFACE)) << "the header column";
    const int left = 60 + 30 * 4;
    EXPECT_EQ(::GetPixel(dc, left + 1, 10), 0x000000u) << "the selected cell's frame";
    EXPECT_EQ(::GetPixel(dc, left + 15, 10), 0xFFFFFFu);
    ::SelectObject(dc, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);

    // Clearing the states takes the mark off the row; the stored selection stays.
    grid.ClearStates();
    EXPECT_EQ(grid.GetCellState(1, 1), 0);
    EXPECT_EQ(grid.GetItemData(1), 0u);
    EXPECT_EQ(grid.GetSelectedRow(), 2);
    EXPECT_EQ(grid.GetSelectedColumn(), 5);
}

} // namespace
