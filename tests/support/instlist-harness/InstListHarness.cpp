// An instruction-list menu on a notify window of its own, configured as the general area configures it,
// for the window probe: seven top items with sub-menus of 3 to 20 items (item 5 wide enough to page,
// item 7 without any). It answers a focus request by activating the menu, logs every event as
// "event item sub data" (hexadecimal event), and at its end the heap records still alive.
//   InstListHarness <log file> [open]     open: item 5's sub-menu open, for the screenshot
#include "VpxMain/app/CVpxMainApp.h"
#include "classlib/Afx.h"
#include "shared/PostedItems.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/CLayoutHeapCount.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CInstMenu.h"
#include "ui/widgets/CQvPanel.h"

#include <shellapi.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class HarnessWindow : public CWnd {
public:
    FILE* log = nullptr;
    bool Build(bool open) {
        if (!CreateEx(0, nullptr, L"InstList Harness", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                      nullptr, 0))
            return false;
        // The layout window's two stacked frame images, which the sub-menus' faces are composed from.
        CClientDC client(this);
        m_frames.CreateCompatibleDC(client.GetSafeHdc());
        m_framesBitmap.CreateCompatibleBitmap(client.GetSafeHdc(), kWidth, 2 * kHeight);
        m_framesOld = m_frames.SelectObject(&m_framesBitmap);
        CQvPanel painter;
        painter.SetFaceColor(0xB44632);
        painter.SetFrameColor(0xA0A0A0);
        painter.PaintFrameImages(&m_frames, kWidth, kHeight);

        m_menu = std::make_unique<CInstMenu>(this);
        CInstMenu& m = *m_menu;
        m.SetPopupDirection(1);
        m.SetEnterHandling(1);
        m.SetFontName(L"MS Gothic");
        m.SetFontSize(2, 0);
        m.SetBackgroundSource(&m_frames, kWidth, kHeight);
        m.SetFaceColor(0xB44632);
        m.SetFrameColor(0xA0A0A0);
        m.SetBackColor(0xA0A0A0);
        m.m_buttonTextColor = 0xFFFFFF;
        m.m_buttonTextColor2 = 0;
        m.m_buttonFaceColor = 0xB44632;
        m.m_buttonFrameColor = 0xA0A0A0;
        m.SetMenuTop(4);
        m.SetMenuLeft(4);
        m.SetMargins(5, 5);
        m.SetButtonGaps(3, 3);
        m.SetSubMenuGaps(3, 3);
        m.SetSubTextMargin(10);
        m.SetSubColumnOffset(5);
        m.SetSubTopOffset(5);
        m.SetParentWidth(kWidth);
        m.SetMenuHeight(300);
        m.SetButtonWidth(110);
        m.SetButtonHeight(44);
        m.SetSubMenuButtonHeight(40);
        const wchar_t* tops[] = {L"MOVE", L"I/O", L"CONTROL", L"DEVICE", L"ARITH", L"SHIFT", L"OTHER"};
        const int counts[] = {3, 5, 8, 12, 20, 4, 0};
        for (int k = 1; k <= 7; ++k) m.SetItem(k, 999, 999, tops[k - 1], 0);
        for (int k = 1; k <= 7; ++k)
            for (int j = 0; j < counts[k - 1]; ++j) {
                CString caption;
                if (k == 5)
                    caption.Format(L"ARITHMETIC INSTRUCTION NUMBER %d WITH A LONG NAME", j + 1);
                else
                    caption.Format(L"%s %d", tops[k - 1], j + 1);
                m.SetSubItem(k, 100 * k + j, 999, caption, 0);
            }
        m.SetSubMenuChars(5, 32);
        m.Show(1);
        m.Activate(0);
        if (open) m.ChooseItem(5, 0);
        return true;
    }
    void End() {
        if (m_menu) m_menu->Destroy();
        m_menu.reset();
        if (m_framesOld) m_frames.SelectObject(m_framesOld);
        m_framesOld = nullptr;
        MSG msg;
        while (::PeekMessageW(&msg, m_hWnd, WM_PP_INST_MENU, WM_PP_INST_MENU, PM_REMOVE))
            Record(msg.wParam, msg.lParam);
        if (log) {
            std::fprintf(log, "live %d\n", LiveLayoutHeapRecords());
            std::fflush(log);
        }
    }

protected:
    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(r, RGB(52, 58, 66));
        return TRUE;
    }
    void Record(WPARAM event, LPARAM value) {
        bool plain = event == PP_CMD_FOCUS || event == PP_CMD_RESUME_MENU || event == PP_CMD_INST_CANCEL;
        std::unique_ptr<CMenuData> data = plain ? nullptr : PostedItems<CMenuData>::Take(value);
        if (!log) return;
        if (plain)
            std::fprintf(log, "%04X %d 0 0\n", static_cast<unsigned>(event), static_cast<int>(value));
        else
            std::fprintf(log, "%04X %d %d %d\n", static_cast<unsigned>(event), data->m_item, data->m_subItem,
                         data->m_data);
        std::fflush(log);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_PP_INST_MENU:
            Record(wParam, lParam);
            // The general area's answer to a click: activate the menu, which then chooses the item.
            if (wParam == PP_CMD_FOCUS && m_menu) m_menu->Activate(1);
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            // The probe posts keys to this window; they belong to the focused item.
            if (HWND focus = ::GetFocus(); focus && focus != m_hWnd)
                return ::SendMessageW(focus, message, wParam, lParam);
            return 0;
        case WM_CLOSE:
            End();
            ::PostQuitMessage(0);
            return 0;
        default:
            return CWnd::WindowProc(message, wParam, lParam);
        }
    }

private:
    CDC m_frames;
    CBitmap m_framesBitmap;
    HGDIOBJ m_framesOld = nullptr;
    std::unique_ptr<CInstMenu> m_menu;
};

class HarnessApp : public CVpxMainApp {
public:
    BOOL InitInstance() override {
        int argc = 0;
        LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        if (argc >= 2) m_window.log = _wfopen(argv[1], L"w");
        bool open = argc >= 3 && std::wcscmp(argv[2], L"open") == 0;
        ::LocalFree(argv);
        if (!m_window.Build(open)) return FALSE;
        m_pMainWnd = &m_window;
        return TRUE;
    }
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        if (m_window.log) std::fclose(m_window.log);
        m_window.log = nullptr;
        if (m_window.GetSafeHwnd()) m_window.DestroyWindow();
        return CVpxMainApp::ExitInstance();
    }

private:
    HarnessWindow m_window;
};

HarnessApp theApp;

} // namespace
