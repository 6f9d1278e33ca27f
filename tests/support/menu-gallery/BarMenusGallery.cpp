// The pull-down bar, the launcher bar and the simple menu on a pendant screen of their own, for the
// screenshot run. "pulldown" shows the bar with its second item's drop-down open; "simple" shows the
// simple menu's first page over the launcher bar.
#include "VpxMain/app/CVpxMainApp.h"
#include "classlib/Afx.h"
#include "shared/PostedItems.h"
#include "ui/base/CMenuData.h"
#include "ui/base/portable/CSimpleMenuData.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/launchermenu/CLauncherMenu.h"
#include "ui/menus/CPullDownMenu.h"
#include "ui/simplemenu/CSimpleMenu.h"
#include "ui/widgets/CQvPanel.h"

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Hosts the menus and stands in for the screen they report to. Build makes the window, then the
// background picture, then the menus; the menus are given this window and a pointer to m_frames,
// so both have to outlive them.
class GalleryWindow : public CWnd {
public:
    bool Build(bool pulldown) {
        if (!CreateEx(0, nullptr, L"Bar Menus Gallery", WS_POPUP | WS_VISIBLE, CRect(0, 0, kWidth, kHeight),
                      nullptr, 0))
            return false;
        CClientDC client(this);
        m_frames.CreateCompatibleDC(client.GetSafeHdc());
        // The bitmap comes from the client DC because a new memory DC holds only a monochrome
        // bitmap, and one compatible with that would lose the colours. It is 640 by 960, twice the
        // height passed to PaintFrameImages and SetBackgroundSource, which both get the single
        // height of 480.
        m_framesBitmap.CreateCompatibleBitmap(client.GetSafeHdc(), kWidth, 2 * kHeight);
        m_old = m_frames.SelectObject(&m_framesBitmap);
        CQvPanel painter;
        painter.SetFaceColor(0xB44632);
        painter.SetFrameColor(0xA0A0A0);
        painter.PaintFrameImages(&m_frames, kWidth, kHeight);

        m_bar = std::make_unique<CPullDownMenu>(this, kWidth, kHeight, kPendantMenus);
        m_bar->SetBackgroundSource(&m_frames, kWidth, kHeight);
        m_bar->InitProperties();
        m_bar->SetFontName(L"MS Gothic");
        const wchar_t* captions[] = {L"FILE", L"EDIT", L"DISPLAY", L"UTILITY"};
        // Top items count from 1 and the array from 0: item 1 gets FILE and item 4 UTILITY.
        for (int i = 1; i <= 4; ++i) m_bar->SetTopItem(i, captions[i - 1]);
        m_bar->Refresh();
        m_bar->Show(1);

        m_launcher = std::make_unique<CLauncherMenu>(this, this, 800, 0);
        m_launcher->SetFont(-1, nullptr, 0);
        m_launcher->SetType(1);
        m_launcher->Layout(CRect(0, 438, 240, 480));
        m_launcher->Show();

        if (pulldown) {
            // The ten entries go under top item 2, EDIT, numbered 1 to 10. They are laid out
            // before the drop-down opens, and the early return leaves m_simple null.
            const wchar_t* items[] = {L"UNDO", L"CUT",     L"COPY",       L"PASTE",  L"SELECT ALL",
                                      L"FIND", L"REPLACE", L"GO TO LINE", L"INSERT", L"DELETE"};
            for (int k = 0; k < 10; ++k) m_bar->SetSubItem(2, k + 1, 999, items[k]);
            m_bar->LayoutSubMenus();
            m_bar->Activate(1);
            m_bar->OpenSubMenu(2);
            return true;
        }
        m_launcher->SetItemState(1, 0, 1);
        m_launcher->SetItemState(2, 1, 1);
        m_simple = std::make_unique<CSimpleMenu>(this);
        m_simple->Create();
        m_simple->SetColors(0xFFFFFF, 0xD2805A);
        m_simple->SetColors2(0, 0xA0A0A0);
        m_simple->SetFontName(L"MS Gothic");
        m_simple->SetWindowRect(0, 0, 43, 244, 394);
        m_simple->SetFontSize(0, 1);
        m_simple->SetButtonWidth(0, 110);
        m_simple->SetTextTop(0, 7);
        m_simple->SetIconLeft(0, 40);
        m_simple->SetRowsPerColumn(4);
        const wchar_t* texts[] = {L"JOB LIST", L"VARIABLES", L"I/O MONITOR", L"ALARM HISTORY",
                                  L"SPEED",    L"TOOL DATA", L"USER FRAME",  L"WORK HOME"};
        m_simple->AddTab(1, 1002, L"USER DEFINITION", 0);
        m_simple->AddTab(2, 1002, L"USER DEFINITION-2", 0);
        // Items here count from 0, unlike the pull-down's entries. All eight go to tab 1; tab 2
        // gets a caption but no items.
        for (int k = 0; k < 8; ++k) {
            m_simple->AddItem(1, k, 0, 0, texts[k], 0);
            m_simple->ShowItem(1, k);
        }
        m_simple->Layout();
        m_simple->Show(1);
        return true;
    }
    // The menus go first, while the window and m_frames still exist. The old bitmap is selected
    // back because GDI does not delete a bitmap that is still selected, and m_framesBitmap is
    // destroyed before m_frames. DestroyWindow is called here so that its messages still reach
    // this class's WindowProc.
    ~GalleryWindow() override {
        m_simple.reset();
        m_launcher.reset();
        m_bar.reset();
        if (m_old) m_frames.SelectObject(m_old);
        DestroyWindow();
    }

protected:
    BOOL OnEraseBkgnd(CDC* dc) override {
        CRect r;
        GetClientRect(&r);
        dc->FillSolidRect(r, 0xA0A0A0);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The menus ask for the focus and report their choices here: granted, and the choices dropped.
        if (message == WM_PP_PULLDOWN) {
            // A focus request is answered with 0 and its lParam left alone; for other commands
            // Take removes the posted item and the result is discarded.
            if (wParam != PP_CMD_FOCUS) PostedItems<CMenuData>::Take(lParam);
            return 0;
        }
        if (message == WM_PP_SIMPLE_MENU) {
            PostedItems<CSimpleMenuData>::Take(lParam);
            return 0;
        }
        if (message == WM_PP_LAUNCHER) return 0;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    CDC m_frames;
    CBitmap m_framesBitmap;
    HGDIOBJ m_old = nullptr;
    std::unique_ptr<CPullDownMenu> m_bar;
    std::unique_ptr<CLauncherMenu> m_launcher;
    std::unique_ptr<CSimpleMenu> m_simple;
};

class GalleryApp : public CVpxMainApp {
public:
    // The base InitInstance is not called, so the main program's own start-up does not run. The
    // search covers the whole command line, program path included, and is case-sensitive: "simple"
    // anywhere picks the simple menu, anything else the pull-down.
    BOOL InitInstance() override {
        m_window = std::make_unique<GalleryWindow>();
        bool pulldown = std::wstring(::GetCommandLineW()).find(L"simple") == std::wstring::npos;
        if (!m_window->Build(pulldown)) return FALSE;
        m_pMainWnd = m_window.get();
        return TRUE;
    }
    // The pointer is cleared before the window is deleted, so m_pMainWnd does not dangle when the
    // base class runs its own exit.
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        m_window.reset();
        return CVpxMainApp::ExitInstance();
    }

private:
    std::unique_ptr<GalleryWindow> m_window;
};

GalleryApp theApp;

} // namespace
