// The widget gallery: every pendant widget in each of its looks on one screen, for review and for the
// screenshot run. Keys and clicks that the buttons post to their panels are written to a log:
//
//   WidgetGallery.exe [--log <file>]
//
// The first log line, once the window is up: ready hwnd=<n>. Then one line per message:
// panel=<name> message=0x<hex> wparam=<n> lparam=<n>
#include "VpxMain/app/CVpxMainApp.h"
#include "classlib/Afx.h"
#include "ui/base/CQvMatrix.h"
#include "ui/widgets/CBmpButton.h"
#include "ui/widgets/CCaret.h"
#include "ui/widgets/CComponentFont.h"
#include "ui/widgets/CCustomCursor.h"
#include "ui/widgets/CEditEx.h"
#include "ui/widgets/CFlatButton.h"
#include "ui/widgets/CQvBlowOffButtonPanel.h"
#include "ui/widgets/CVpxBlowOffPanel.h"
#include "ui/widgets/ImageSurface.h"
#include "ui/widgets/WidgetResources.h"
#include "ui/widgets/portable/WidgetMessages.h"

#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 620;
constexpr COLORREF kDesk = RGB(52, 58, 66); // the pendant's housing
constexpr COLORREF kLabel = RGB(214, 220, 228);
constexpr COLORREF kTitleBar = 0x963228; // title bars of the general area
constexpr COLORREF kFrame = 0xA0A0A0;
constexpr COLORREF kFace = 0xB44632;
constexpr COLORREF kAreaText = 0x5A0F0A;

FILE* g_log = nullptr;

void Log(const wchar_t* panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!g_log) return;
    std::fprintf(g_log, "panel=%ls message=0x%x wparam=%lld lparam=%lld\n", panel, message,
                 static_cast<long long>(wParam), static_cast<long long>(lParam));
    std::fflush(g_log);
}

bool IsButtonMessage(UINT m) {
    return m == WM_PP_BUTTON_FOCUS || m == WM_PP_BUTTON_CLICK || m == WM_PP_BUTTON_HOVER ||
           m == WM_PP_BUTTON_KEY || m == WM_PP_BUTTON_KEYUP;
}

// A pendant button as the menus make theirs: DrawButton over its own three-look strip.
class GalleryButton : public CQvButton {
public:
    ~GalleryButton() override { ReleaseImageSurface(m_strip, m_stripBitmap, m_stripPrevious); }
    void BuildLooks() {
        CreateImageDC(m_strip, m_stripBitmap, m_stripPrevious);
        DrawBody(&m_strip, 0);
    }
    void DrawItem(DRAWITEMSTRUCT* item) override { DrawButton(item, &m_strip); }

private:
    CDC m_strip;
    CBitmap m_stripBitmap, m_stripPrevious;
};

// A panel of the gallery: logs its buttons' messages and shows its memory image.
template <class Base> class GalleryPanel : public Base {
public:
    explicit GalleryPanel(const wchar_t* name) : m_name(name) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (IsButtonMessage(message)) {
            Log(m_name, message, wParam, lParam);
            return 0;
        }
        return Base::WindowProc(message, wParam, lParam);
    }
    void OnPaint() override {
        CPaintDC dc(this);
        if (CDC* mem = this->GetMemDC()) {
            CRect r;
            this->GetClientRect(&r);
            dc.BitBlt(0, 0, r.Width(), r.Height(), *mem, 0, 0, SRCCOPY);
        }
    }
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    const wchar_t* Name() const { return m_name; }

protected:
    const wchar_t* m_name;
};

// The buttons panels fill their lists themselves.
class ButtonPanel : public GalleryPanel<CQvButtonsPanel> {
public:
    using GalleryPanel::GalleryPanel;
    ~ButtonPanel() override { DestroyAllButtons(); }
    GalleryButton* Add(const wchar_t* caption, int id, int column, int row, CFont* font) {
        auto* b = new GalleryButton;
        b->SetCaption(caption, 0);
        b->SetItemData(id);
        b->SetFont(font);
        b->SetTextMargin(8);
        m_buttons.Add(b);
        AddButtonWindow(b, id);
        ApplyButtonColors(b);
        PlaceButton(b, column, row);
        b->MoveWindow(CRect(b->GetPos(), b->GetSize()));
        return b;
    }
};

class Popup : public GalleryPanel<CQvBlowOffButtonPanel> {
public:
    using GalleryPanel::GalleryPanel;
    ~Popup() override { DestroyAllButtons(); }
    GalleryButton* Add(const wchar_t* caption, int id, int row, CFont* font) {
        auto* b = new GalleryButton;
        b->SetCaption(caption, 0);
        b->SetItemData(id);
        b->SetFont(font);
        m_buttons.Add(b);
        AddButtonWindow(b, id);
        PlaceButton(b, 0, row);
        b->SetPos(b->GetPos().x + GetColumnOffset(), b->GetPos().y);
        b->MoveWindow(CRect(b->GetPos(), b->GetSize()));
        return b;
    }
};

// A general-area window: text on its cell grid, a caret and the touch selection marker.
class TextArea : public CWnd {
public:
    CFont* font = nullptr;
    std::vector<CString> lines;
    CCaret caret{8};
    void OnPaint() override {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(r, RGB(255, 255, 255));
        CRect title(0, 0, r.right, 24);
        dc.FillSolidRect(title, kTitleBar);
        HGDIOBJ old = dc.SelectObject(font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.TextOut(8, 3, L"JOB CONTENT    TEST-01");
        dc.SetTextColor(kAreaText);
        CQvMatrix grid(&dc, 0);
        for (size_t i = 0; i < lines.size(); ++i)
            dc.TextOut(grid.ColumnToX(0) + 3, grid.RowToY(static_cast<int>(i)) + 3 + kTop, lines[i]);
        dc.SelectObject(old);
        RECT c;
        caret.GetCaretRect(&dc, caret.GetPos(), font, &c, 0, 1);
        OffsetRect(&c, 0, kTop);
        dc.InvertRect(c);
    }
    // The cells of (column, row, width) in this window.
    CRect Cells(int column, int row, int width) {
        CClientDC dc(this);
        CaretPosition pos{column, row, width};
        RECT c;
        caret.GetCaretRect(&dc, &pos, font, &c, 0, 0);
        OffsetRect(&c, 0, kTop);
        return c;
    }
    static constexpr int kTop = 28;
};

class GalleryWindow : public CWnd {
public:
    bool Build();
    ~GalleryWindow() override { ReleaseImageSurface(m_frameImage, m_frameBitmap, m_framePrevious); }

protected:
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnTimer(UINT_PTR) override { ShowSelections(); }
    void OnDestroy() override {
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }

private:
    void BuildFrameImage();
    void BuildButtonGrid();
    void BuildPaging();
    void BuildPopup();
    void BuildWindowless();
    void BuildSmallControls();
    void BuildTextArea();
    void ShowSelections();
    void Label(CDC& dc, int x, int y, const wchar_t* text);

    CComponentFont m_fonts{kComponentMainMenu};
    std::unique_ptr<CFont> m_labelFont;
    std::unique_ptr<CFont> m_textFont;
    CDC m_frameImage;
    CBitmap m_frameBitmap, m_framePrevious;
    ButtonPanel m_grid{L"buttons"};
    ButtonPanel m_paging{L"paging"};
    GalleryButton m_parentItem;
    Popup m_popup{L"popup"};
    GalleryPanel<CVpxBlowOffPanel> m_windowless{L"windowless"};
    CDC m_vpxStrip;
    CBitmap m_vpxStripBitmap, m_vpxStripPrevious;
    CFlatButton m_flat[3];
    CBmpButton m_bmp[2];
    CEditEx m_edit;
    TextArea m_text;
    std::unique_ptr<CCustomCursor> m_wide, m_narrow;
};

bool GalleryWindow::Build() {
    if (!CreateEx(0, nullptr, L"Widget Gallery", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                  CRect(0, 0, kWidth, kHeight), nullptr, 0))
        return false;
    m_fonts.CreateFonts(L"MS Gothic");
    m_labelFont.reset(CComponentFont::CreateFont(L"MS Gothic", 10, 1));
    m_textFont.reset(CComponentFont::CreateFont(L"MS Gothic", 12, 0));
    BuildFrameImage();
    BuildButtonGrid();
    BuildPaging();
    BuildPopup();
    BuildWindowless();
    BuildSmallControls();
    BuildTextArea();
    SetTimer(1, 400);
    return true;
}

void GalleryWindow::BuildFrameImage() {
    // As the layout window does: one 640 by 960 pair of bevelled images on a temporary panel.
    CClientDC dc(this);
    CreateImageSurface(&dc, m_frameImage, m_frameBitmap, m_framePrevious, 640, 960);
    CQvPanel painter;
    painter.SetTextColor(0xFFFFFF);
    painter.SetFaceColor(kFace);
    painter.SetTextColor2(0);
    painter.SetFrameColor(kFrame);
    painter.PaintFrameImages(&m_frameImage, 640, 480);
}

// Panels of buttons with a face copied from the frame image.
template <class Panel> void CreatePanel(Panel& panel, CWnd* parent, const CRect& r, CDC* frame) {
    panel.SetLeft(r.left);
    panel.SetTop(r.top);
    panel.SetWidth(r.Width());
    panel.SetHeight(r.Height());
    panel.CreateEx(0, nullptr, panel.Name(), WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, r,
                   parent, 0);
    panel.SetBackgroundSource(frame, 640, 480);
    panel.CreateMemDC(r.Width(), r.Height());
}

void GalleryWindow::BuildButtonGrid() {
    CreatePanel(m_grid, this, CRect(12, 64, 412, 290), &m_frameImage);
    m_grid.SetButtonWidth(124);
    m_grid.SetButtonHeight(48);
    m_grid.SetHorizontalGap(6);
    m_grid.SetVerticalGap(6);
    m_grid.m_leftMargin = 8;
    m_grid.m_topMargin = 8;
    m_grid.DrawBackground(m_grid.GetMemDC(), CRect(0, 0, 400, 226), 0);
    const wchar_t* captions[] = {L"JOB", L"PROGRAM CONTENT", L"PAGE UP", L"ARC WELDING CONDITION FILE LIST"};
    for (int row = 0; row < 4; ++row) {
        for (int look = 0; look < 3; ++look) {
            GalleryButton* b =
                m_grid.Add(captions[row], 100 + row * 3 + look, look, row, m_fonts.GetFont(1, 0));
            if (row == 2) {
                b->SetIconMode(2);
                b->SetIcon(IDI_PAGE_UP);
                b->SetDisabledIcon(IDI_PAGE_UP_DISABLED);
                b->SetIconLeft(6);
                b->SetIconWidth(32);
                b->SetIconHeight(32);
                b->SetTextMargin(42);
            }
            b->BuildLooks();
            if (look == 1) m_grid.SelectButton(b, 0);
            if (look == 2) m_grid.SelectButton(b, 1);
        }
    }
}

void GalleryWindow::BuildPaging() {
    CreatePanel(m_paging, this, CRect(428, 64, 788, 290), &m_frameImage);
    m_paging.SetButtonWidth(230);
    m_paging.SetButtonHeight(44);
    m_paging.SetHorizontalGap(6);
    m_paging.SetVerticalGap(6);
    m_paging.m_leftMargin = 8;
    m_paging.m_topMargin = 8;
    m_paging.m_pagingIcon2001 = IDI_PAGE_UP;
    m_paging.m_pagingIcon2002 = IDI_PAGE_DOWN;
    m_paging.m_pagingDisabledIcon2001 = IDI_PAGE_UP_DISABLED;
    m_paging.m_pagingDisabledIcon2002 = IDI_PAGE_DOWN_DISABLED;
    m_paging.DrawBackground(m_paging.GetMemDC(), CRect(0, 0, 360, 226), 0);
    const wchar_t* items[] = {L"TEACH", L"PLAY", L"REMOTE", L"USER FRAME", L"TOOL", L"ARC"};
    for (int i = 0; i < 6; ++i) {
        GalleryButton* b = m_paging.Add(items[i], 200 + i, 0, i, m_fonts.GetFont(1, 0));
        b->BuildLooks();
    }
    m_paging.RebuildDisplayed();
    m_paging.ComputeRowsPerPage(226 - 8); // four rows: the last two items are on page 2
    for (int i = m_paging.GetRowsPerPage(); i < m_paging.GetDisplayedCount(); ++i)
        m_paging.GetDisplayed(i)->ShowWindow(SW_HIDE);
    m_paging.SetFocusIndex(1, 0);
    m_paging.ShowPagingButtons(L"", L"", 1);
    m_paging.SetPagingOn(1);
    for (int id : {kPagingUpId, kPagingDownId}) {
        CQvScrollButton* s = m_paging.GetPagingButton(id);
        s->CreateImage();
        s->SetPageEnabled(id == kPagingDownId); // the first page: no page before it
    }
    m_paging.DrawPagingGroove(m_paging.GetMemDC(), 0, 0);
}

void GalleryWindow::BuildPopup() {
    // The item the pop-up opens from, pressed while its sub-menu is open.
    m_parentItem.SetCaption(L"ROBOT", 0);
    m_parentItem.SetFont(m_fonts.GetFont(1, 0));
    m_parentItem.SetTextMargin(8);
    m_parentItem.SetSize(124, 48);
    m_parentItem.SetFrameColor(kFrame);
    m_parentItem.SetFaceColor(kFace);
    m_parentItem.Create(L"ROBOT", CQvButton::kStyle, CRect(20, 372, 144, 420), this, 300);
    m_parentItem.BuildLooks();
    m_parentItem.SetSelected(1);
    m_parentItem.SetPressed(1);

    const int tabWidth = 12, tabTop = 372 - 330, width = 250, height = 190;
    CRect r(144, 330, 144 + width, 330 + height);
    m_popup.SetTabTop(tabTop);
    m_popup.SetTabHeight(48);
    m_popup.SetTabWidth(tabWidth);
    m_popup.SetColumnOffset(tabWidth);
    m_popup.SetButtonWidth(width - tabWidth - 16);
    m_popup.SetButtonHeight(48);
    m_popup.SetVerticalGap(10);
    m_popup.m_leftMargin = 8;
    m_popup.m_textMargin = 10;
    m_popup.m_topMargin = 15;
    CreatePanel(m_popup, this, r, &m_frameImage);
    // The pop-up is the tab and the body: the parent shows around the tab.
    CRgn body, tab;
    body.CreateRectRgn(tabWidth, 0, width, height);
    tab.CreateRectRgn(0, tabTop, tabWidth, tabTop + 48);
    m_popup.GetRegion().CreateRectRgn(0, 0, 0, 0);
    m_popup.GetRegion().CombineRgn(body, tab, RGN_OR);
    ::SetWindowRgn(m_popup, static_cast<HRGN>(m_popup.GetRegion().Detach()), FALSE);
    const wchar_t* items[] = {L"TOOL CALIBRATION", L"USER COORDINATE", L"HOME POSITION"};
    for (int i = 0; i < 3; ++i) {
        GalleryButton* b = m_popup.Add(items[i], 310 + i, i, m_fonts.GetFont(1, 0));
        b->BuildLooks();
    }
    m_popup.RebuildDisplayed();
    m_popup.SetFocusIndex(0, 0);
    m_popup.MarkComposePending();
    m_popup.ComposePopup(&m_frameImage, 640, 480);
}

void GalleryWindow::BuildWindowless() {
    CreatePanel(m_windowless, this, CRect(428, 324, 788, 398), &m_frameImage);
    m_windowless.DrawFrame(m_windowless.GetMemDC(), 0, 0);
    const wchar_t* captions[] = {L"SHIFT", L"INTERLOCK", L"SERVO ON"};
    CClientDC client(&m_windowless);
    for (int i = 0; i < 3; ++i) {
        auto* b = new CVpxButton;
        b->SetCaption(captions[i], 0);
        b->SetFont(m_fonts.GetFont(1, 0));
        b->SetTextMargin(8);
        b->SetPos(8 + i * 116, 10);
        b->SetSize(112, 54);
        b->SetId(400 + i);
        m_windowless.AddButton(b);
        if (i == 0) b->CreateImageDC(&client, m_vpxStrip, m_vpxStripBitmap, m_vpxStripPrevious);
    }
    m_windowless.SetImageDC(&m_vpxStrip);
    CDC* mem = m_windowless.GetMemDC();
    for (int i = 0; i < 3; ++i) m_windowless.GetButton(i)->Draw(mem, &m_vpxStrip);
    m_windowless.RebuildDisplayed();
    m_windowless.SelectIndex(mem, 1);
    m_windowless.PressIndex(mem, 2, 1);
}

void GalleryWindow::BuildSmallControls() {
    struct {
        const wchar_t* caption;
        int kind;
        bool checked, enabled;
        int x, width;
    } flats[] = {
        {L"ENABLE", CFlatButton::kToggle, true, true, 20, 100},
        {L"DISABLE", CFlatButton::kToggle, false, true, 118, 100},
        {L"HELP", 0, false, false, 232, 90},
    };
    for (int i = 0; i < 3; ++i) {
        CFlatButton& f = m_flat[i];
        f.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                 CRect(flats[i].x, 562, flats[i].x + flats[i].width, 604), this, 500 + i);
        f.SetFont(m_fonts.GetFont(2, 1));
        f.SetCaptionText(flats[i].caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, flats[i].kind);
        f.SetCheck(flats[i].checked);
        if (!flats[i].enabled) f.EnableWindow(false);
    }
    const wchar_t* bmpCaptions[] = {L"Cancel", L"Disconnect"};
    for (int i = 0; i < 2; ++i) {
        CBmpButton& b = m_bmp[i];
        int x = 346 + i * 116;
        b.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(x, 566, x + 104, 600), this, 510 + i);
        b.SetCaptionFont(m_fonts.GetFont(2, 1));
        b.SetImages(IDB_BMPBUTTON_NORMAL, IDB_BMPBUTTON_FOCUSED, IDB_BMPBUTTON_PRESSED, 0, 0, 0);
        b.SetCaptionText(bmpCaptions[i], DT_CENTER | DT_VCENTER | DT_SINGLELINE, 0, 0);
    }
    m_bmp[1].SetState(true); // held down: the pressed look
    m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(600, 568, 780, 598), this, 520);
    m_edit.SetFont(*m_fonts.GetFont(1, 0));
    m_edit.SetWindowText(L"TEST-01");
}

void GalleryWindow::BuildTextArea() {
    m_text.font = m_textFont.get();
    m_text.lines = {L"0001 MOVJ VJ=25.00", L"0002 MOVL V=138", L"0003 END"};
    m_text.caret.SetCaret(0, 0, 10, 0, 2);
    // Without WS_CLIPCHILDREN: the text shows around the handles' pictures, which paint only their icon.
    m_text.CreateEx(0, nullptr, L"Multi Window", WS_CHILD | WS_VISIBLE, CRect(428, 428, 788, 540), this, 530);
    m_wide = std::make_unique<CCustomCursor>(&m_text, &m_text);
    m_wide->Create();
    m_narrow = std::make_unique<CCustomCursor>(&m_text, &m_text);
    m_narrow->Create();
    ShowSelections();
}

void GalleryWindow::ShowSelections() {
    if (!m_wide) return;
    // "V=138" and the single "L" of line 2: two handles, and one handle for both ends.
    CRect wide = m_text.Cells(10, 1, 5);
    m_wide->Move(wide.left, wide.top, wide.right, wide.bottom);
    m_wide->Show();
    CRect narrow = m_text.Cells(8, 1, 1);
    m_narrow->Move(narrow.left, narrow.top, narrow.right, narrow.bottom);
    m_narrow->Show();
    std::vector<int> advances(5, wide.Width() / 5);
    m_wide->DrawSelectionText(m_textFont.get(), L"V=138", advances.data());
    std::vector<int> one(1, narrow.Width());
    m_narrow->DrawSelectionText(m_textFont.get(), L"L", one.data());
}

void GalleryWindow::Label(CDC& dc, int x, int y, const wchar_t* text) {
    dc.TextOut(x, y, text, lstrlenW(text));
}

void GalleryWindow::OnPaint() {
    CPaintDC dc(this);
    dc.FillSolidRect(CRect(0, 0, kWidth, kHeight), kDesk);
    dc.FillSolidRect(CRect(0, 0, kWidth, 34), kTitleBar);
    dc.FillSolidRect(CRect(0, 34, kWidth, 36), kFace);
    HGDIOBJ old = dc.SelectObject(m_fonts.GetFont(0, 1));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    Label(dc, 14, 8, L"XQB PENDANT  -  WIDGET GALLERY");
    dc.SelectObject(m_labelFont.get());
    dc.SetTextColor(kLabel);
    Label(dc, 14, 46, L"PENDANT BUTTONS: NORMAL, SELECTED, PRESSED");
    Label(dc, 430, 46, L"BUTTON PANEL WITH PAGING BUTTONS");
    Label(dc, 14, 306, L"SUB-MENU POP-UP FROM THE FRAME IMAGE");
    Label(dc, 430, 306, L"WINDOWLESS BUTTONS");
    Label(dc, 430, 410, L"CARET AND SELECTION MARKER");
    Label(dc, 14, 544, L"FLAT, BITMAP AND EDIT CONTROLS");
    dc.SelectObject(old);
}

class GalleryApp : public CVpxMainApp {
public:
    BOOL InitInstance() override {
        int argc = 0;
        wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
        for (int i = 1; argv && i + 1 < argc; ++i)
            if (lstrcmpW(argv[i], L"--log") == 0) g_log = _wfopen(argv[i + 1], L"w");
        if (argv) ::LocalFree(argv);
        m_window = std::make_unique<GalleryWindow>();
        if (!m_window->Build()) return FALSE;
        m_pMainWnd = m_window.get();
        if (g_log) {
            std::fprintf(
                g_log, "ready hwnd=%llu\n",
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(m_window->GetSafeHwnd())));
            std::fflush(g_log);
        }
        return TRUE;
    }
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        m_window.reset();
        if (g_log) std::fclose(g_log);
        g_log = nullptr;
        return CVpxMainApp::ExitInstance();
    }

private:
    std::unique_ptr<GalleryWindow> m_window;
};

GalleryApp theApp;

} // namespace
