// The page-holding tab control in-process, with the message sheet's templates of the control module: pages
// follow the control's size, and a close request reaches the owner first.
#include "Rqd32/control/CTabCtrlEx.h"
#include "Rqd32/control/resource.h"
#include "classlib/AfxResource.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

// The owner dialog: records the close requests it gets and whether the tab control still existed then.
struct Owner : CDialog {
    HWND tabs = nullptr;
    std::wstring closes;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            closes += ::IsWindow(tabs) ? L"close with tabs;" : L"close without tabs;";
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class TabCtrlExTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring dll = L"Z:";
        for (char c : std::string(RQD32_BIN_DIR)) dll += c == '/' ? L'\\' : static_cast<wchar_t>(c);
        HMODULE module = ::LoadLibraryExW((dll + L"\\Rqd32.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_TRUE(module);
        AfxSetResourceHandle(module);
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
        ASSERT_TRUE(owner.Create(IDD_RQD32_MESSAGE_SHEET));
        ASSERT_TRUE(tabs.SubclassDlgItem(IDC_MESSAGE_TABS, &owner));
        owner.tabs = tabs.m_hWnd;
        tabs.Init(&owner);
        tabs.AddPage(&pages[0], IDD_RQD32_ALARM_PAGE);
        tabs.AddPage(&pages[1], IDD_RQD32_MESSAGE_PAGE);
        ASSERT_EQ(tabs.SelectPage(0), 0);
    }
    void TearDown() override {
        for (CDialog& page : pages)
            if (page.m_hWnd) page.DestroyWindow();
        if (owner.m_hWnd) owner.DestroyWindow();
    }
    static SIZE SizeOf(HWND w) {
        RECT rc{};
        ::GetWindowRect(w, &rc);
        return {rc.right - rc.left, rc.bottom - rc.top};
    }

    Owner owner;
    CTabCtrlEx tabs;
    CDialog pages[2];
};

TEST_F(TabCtrlExTest, EveryPageFollowsTheChangeOfTheControlsSize) {
    const SIZE before[] = {SizeOf(pages[0].m_hWnd), SizeOf(pages[1].m_hWnd)};
    const SIZE tab = SizeOf(tabs.m_hWnd);
    // Grown, then shrunk below the first size: each page changes by the same amounts.
    const SIZE steps[] = {{30, 20}, {-45, -35}};
    SIZE total{0, 0};
    for (const SIZE& step : steps) {
        total = {total.cx + step.cx, total.cy + step.cy};
        ::SetWindowPos(tabs.m_hWnd, nullptr, 0, 0, tab.cx + total.cx, tab.cy + total.cy,
                       SWP_NOMOVE | SWP_NOZORDER);
        for (int i = 0; i < 2; ++i) {
            const SIZE now = SizeOf(pages[i].m_hWnd);
            EXPECT_EQ(now.cx, before[i].cx + total.cx) << "page " << i << " after " << step.cx;
            EXPECT_EQ(now.cy, before[i].cy + total.cy) << "page " << i << " after " << step.cy;
        }
    }
}

TEST_F(TabCtrlExTest, ACloseRequestReachesTheOwnerBeforeTheControlCloses) {
    ::SendMessageW(tabs.m_hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(owner.closes, L"close with tabs;");
}

} // namespace
