// The interface panel window: life, the controller's records, the picture and its paint.
#include "VpxMain/interfacepanel/CIFPanel.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/input/CInputEdit.h"
#include "VpxMain/input/CNumericKeypad.h"
#include "VpxMain/interfacepanel/portable/IfPanelRules.h"
#include "ui/base/FontHelpers.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantMessages.h"

#include <utility>

namespace {

constexpr RECT kTitleRect = {0, 0, 560, 29};
constexpr RECT kSelectorRect = {0, 29, 560, kIfpHeaderHeight};
constexpr COLORREF kTitleColour = 0x963228;
constexpr int kFontPoints[3] = {9, 12, 14};
constexpr int kFontBold[3] = {1, 0, 1};

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

CIFPanel::CIFPanel(IIfPanelHost* host) : m_host(host), m_selector(this) {
    m_canvas.dirty = &m_dirty;
    for (int page = 0; page < kIfpPageCount; ++page)
        m_pages[static_cast<size_t>(page)] =
            std::make_unique<CIFPanelPage>(m_canvas, static_cast<uint8_t>(page));
    m_valueEdit = std::make_unique<CInputEdit>();
    m_valueEdit->SetPanelMode(1);
}

CIFPanel::~CIFPanel() {
    CloseValueEntry();
    if (m_hWnd) DestroyWindow();
    DropPicture();
    for (HFONT& font : m_fonts)
        if (font) ::DeleteObject(std::exchange(font, nullptr));
}

bool CIFPanel::CreatePanel(CWnd* parent, const RECT& rect) {
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    m_clientHeight = rect.bottom - rect.top;
    return CreateEx(0, cls, L"Interface Panel", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, parent,
                    0);
}

int CIFPanel::OnCreate(CREATESTRUCTW* cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    if (!m_selector.CreateSelector()) return -1;
    // The keypad keeps its owner's window, which exists only from here on.
    m_keypad = std::make_unique<CNumericKeypad>(this, m_valueEdit.get(), nullptr);
    m_selector.PlaceButtons(kSelectorRect);
    BuildFont(1);
    m_selector.SetCheckedButton(m_current - kIfpGroupPages * GetShownGroup(false, 0xFF));
    ::GetWindowRect(m_hWnd, &m_screenRect);
    return 0;
}

void CIFPanel::OnDestroy() {
    CloseValueEntry();
    if (m_selector.m_hWnd) m_selector.DestroyWindow();
    CWnd::OnDestroy();
}

void CIFPanel::SetFontName(const wchar_t* face) {
    m_faceName = face && *face ? face : L"MS Gothic";
    m_rebuildFonts = true;
}

void CIFPanel::BuildFont(int n) {
    LOGFONTW lf;
    MakeLogFont(&lf, m_faceName.c_str(), kFontPoints[n], kFontBold[n]);
    CFont font;
    font.CreatePointFontIndirect(&lf, m_picture.GetSafeHdc());
    HFONT made = static_cast<HFONT>(font.Detach());
    if (!made) return;
    if (m_fonts[static_cast<size_t>(n)]) {
        if (n == 0 && m_picture.GetSafeHdc()) m_picture.SelectObject(made);
        ::DeleteObject(m_fonts[static_cast<size_t>(n)]);
    }
    m_fonts[static_cast<size_t>(n)] = made;
    if (n == 0 && m_picture.GetSafeHdc()) m_picture.SelectObject(made);
    if (n == 1) m_selector.SetButtonFont(made);
    if (n == 2) m_canvas.valueFont = made;
}

void CIFPanel::DropPicture() {
    if (m_picture.GetSafeHdc()) {
        m_picture.SelectObject(m_oldBitmap);
        m_picture.SelectStockObject(SYSTEM_FONT);
        m_picture.DeleteDC();
    }
    if (m_bitmap) ::DeleteObject(std::exchange(m_bitmap, nullptr));
    m_canvas.dc = nullptr;
}

void CIFPanel::RebuildPicture() {
    if (!m_hWnd) return;
    if (!m_picture.GetSafeHdc()) {
        HDC window = ::GetDC(m_hWnd);
        m_picture.CreateCompatibleDC(window);
        m_bitmap = ::CreateCompatibleBitmap(window, kWidth, m_clientHeight);
        if (!m_bitmap) {
            BITMAPINFO info{};
            info.bmiHeader = {
                sizeof(BITMAPINFOHEADER), kWidth, -m_clientHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
            void* bits = nullptr;
            m_bitmap = ::CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        }
        ::ReleaseDC(m_hWnd, window);
        if (!m_bitmap) {
            m_picture.DeleteDC();
            if (IPendantApp* app = PendantApp()) app->ExitProgram();
            return;
        }
        m_oldBitmap = m_picture.SelectObject(m_bitmap);
        m_picture.FillSolidRect(CRect(0, 0, kWidth, m_clientHeight), 0xC8C8C8);
        m_canvas.dc = &m_picture;
        for (int n = 0; n < 3; ++n) BuildFont(n);
    }
    DrawTitle(RECT{});
    ShowPageSelector();
    Redraw(1);
}

void CIFPanel::ShowPageSelector() {
    if (!m_selector.m_hWnd) return;
    m_selector.PlaceButtons(kSelectorRect);
    m_selector.ShowWindow(SW_SHOW);
}

void CIFPanel::DrawTitle(const RECT& rect) {
    if (!m_picture.GetSafeHdc()) return;
    RECT r = IsEmpty(rect) ? kTitleRect : rect;
    m_picture.FillSolidRect(r, kTitleColour);
    HGDIOBJ old = m_fonts[1] ? m_picture.SelectObject(m_fonts[1]) : nullptr;
    m_picture.SetBkMode(TRANSPARENT);
    m_picture.SetTextColor(RGB(255, 255, 255));
    CMultiDataMng store;
    if (const WinAreaLine* line = store.FindLine(1, static_cast<uint8_t>(m_ownerNo), 0)) {
        std::wstring text(line->wideText,
                          line->wideText + std::char_traits<char16_t>::length(line->wideText));
        m_picture.TextOut(2, r.top + (r.bottom - r.top) / 4, text.c_str(), static_cast<int>(text.size()));
    }
    if (old) m_picture.SelectObject(old);
    m_dirty.AddRect(r.left, r.top, r.right, r.bottom);
}

void CIFPanel::DrawMainSwitch(uint32_t flags) {
    if (!m_picture.GetSafeHdc()) return;
    if (!m_enabled) flags &= ~kIfpDrawFocused;
    m_mainSwitch.Draw(&m_picture, m_fonts[2], flags, CurrentPage().State().TextSet(),
                      CIFPanelItem::kMainSwitchPlace, CIFPanelItem::kMainSwitchPlace);
    const RECT& r = m_mainSwitch.GetRect();
    m_dirty.AddRect(r.left, r.top, r.right, r.bottom);
}

void CIFPanel::DrawPageItems() { CurrentPage().DrawAll(); }

void CIFPanel::Redraw(int full) {
    m_fullCopy = full != 0;
    if (full) {
        bool pageFocus = CurrentPage().State().Focused() != IfPanelPageState::kNone;
        DrawMainSwitch((m_mainPressed ? kIfpDrawPressed : kIfpDrawNormal) |
                       (pageFocus ? 0 : kIfpDrawFocused));
        DrawPageItems();
    }
    if (!m_hWnd) return;
    Invalidate(false);
    UpdateWindow();
}

void CIFPanel::OnPaint() {
    bool updateRegion = ::GetUpdateRect(m_hWnd, nullptr, FALSE) != 0;
    CPaintDC dc(this);
    if (!m_picture.GetSafeHdc()) return;
    if (updateRegion) m_fullCopy = true;
    m_dirty.Optimize();
    if (m_fullCopy) {
        dc.BitBlt(0, 0, kWidth, m_clientHeight, m_picture, 0, m_scroll, SRCCOPY);
    } else if (m_scroll == 0) {
        m_fullCopy = true;
        const DirtyBox* boxes = m_dirty.GetRects();
        for (int i = 0; i < m_dirty.GetCount(); ++i)
            dc.BitBlt(boxes[i].left, boxes[i].top, boxes[i].right - boxes[i].left,
                      boxes[i].bottom - boxes[i].top, m_picture, boxes[i].left, boxes[i].top, SRCCOPY);
    }
    m_dirty.Clear();
}

void CIFPanel::ShowPanel(int command, int height, int top, int ownerNo) {
    if (!m_hWnd) return;
    if (command != SW_SHOW && command != SW_SHOWNORMAL) {
        ShowWindow(SW_HIDE);
        SendMessage(WM_LBUTTONUP, 0, 0);
        CurrentPage().ClearCells();
        return;
    }
    // Height 0 (no main menu yet) keeps the panel's size: cells of height 0 could never be hit.
    if (height > 0 && height != m_clientHeight) {
        MoveWindow(0, top, kWidth, height);
        m_clientHeight = height;
        for (auto& page : m_pages) page->Measure(height);
        CIFPanelItem::ClearCellCache();
        DropPicture();
    }
    if (ownerNo != 0xFF) m_ownerNo = ownerNo;
    ShowWindow(SW_SHOW);
    RebuildPicture();
}

void CIFPanel::SetPageEnabled(int enabled) {
    m_enabled = enabled != 0;
    CurrentPage().State().SetEnabled(m_enabled);
}

void CIFPanel::Activate(int flag) {
    if (!flag || !m_hWnd) return;
    SetFocus();
    if (IsValueInputOpen()) {
        m_valueEdit->SetSel(0, -1);
        m_valueEdit->FocusControl();
    }
}

void CIFPanel::Deactivate() {
    if (m_host) ::PostMessageW(m_host->GetHostWindow(), WM_PP_COMMAND, PP_CMD_IFPANEL_LEFT, 0);
}

int CIFPanel::GetShownGroup(bool shifted, int page) const {
    return IfpShownGroup(page, m_current, shifted && m_shift);
}

void CIFPanel::RelabelSelector(bool shifted) {
    int group = GetShownGroup(shifted, 0xFF);
    m_selector.ShowGroup(group);
    m_selector.SetCheckedButton(m_current - kIfpGroupPages * group);
}

void CIFPanel::SetGroupState(const uint8_t* record) {
    IfpGroupState state;
    if (!DecodeIfpGroupState(RecordView(record), state)) return;
    if (m_host) m_host->SetLauncherButtonState(3, state.launcherState);
    m_selector.SetGroupColours(state, GetShownGroup(true, 0xFF));
}

void CIFPanel::SetGroupNames(const uint8_t* record) {
    IfpGroupNames names;
    if (!DecodeIfpGroupNames(RecordView(record), names)) return;
    m_selector.SetGroupNames(names, GetShownGroup(true, 0xFF));
}

void CIFPanel::SetPageData(const uint8_t* record) {
    IfpPageData data;
    if (!DecodeIfpPageData(RecordView(record), data)) return;
    if (m_rebuildFonts) {
        for (int n = 0; n < 3; ++n) BuildFont(n);
        m_rebuildFonts = false;
    }
    if (data.page != m_current) {
        int oldGroup = GetShownGroup(true, 0xFF);
        CurrentPage().State().ClearPressed();
        m_current = data.page;
        CurrentPage().State().SetTextSet(data.textSet);
        CurrentPage().State().SetEnabled(m_enabled);
        Redraw(1);
        int group = GetShownGroup(true, 0xFF);
        if (group != oldGroup || m_selector.GetTextSet() != data.textSet) {
            if (data.textSet != 0xFF) m_selector.SetTextSet(data.textSet);
            m_selector.ShowGroup(group);
        }
        m_selector.SetCheckedButton(m_current - kIfpGroupPages * group);
    } else if (CurrentPage().State().TextSet() != data.textSet) {
        CurrentPage().State().SetTextSet(data.textSet);
        DrawMainSwitch(kIfpDrawNormal);
        Redraw(1);
        if (data.textSet != 0xFF) m_selector.SetTextSet(data.textSet);
        m_selector.ShowGroup(GetShownGroup(true, 0xFF));
    }
    CurrentPage().State().SetOperableMask(data.operableMasks);
}

int CIFPanel::SetItemInfo(const uint8_t* record) {
    IfpItemInfo info;
    if (!DecodeIfpItemInfo(RecordView(record), info)) return -1;
    int outside = Page(info.page).State().ApplyDefinitions(info);
    if (outside < 0) return -1;
    m_mainSwitch.Data().Define(info.entries[static_cast<size_t>(outside)]);
    m_mainSwitch.Data().valueFlags = 0;
    return 0;
}

void CIFPanel::SetItemState(const uint8_t* record) {
    IfpStates states;
    if (!DecodeIfpStates(RecordView(record), states)) return;
    // States of a page not on show are kept for it and drawn when it is shown.
    int mainEntry = Page(states.page).ApplyStates(states, states.page == m_current);
    if (mainEntry < 0) return;
    m_mainSwitch.Data().SetState(states.entries[static_cast<size_t>(mainEntry)].value);
    bool pageFocus = CurrentPage().State().Focused() != IfPanelPageState::kNone;
    DrawMainSwitch((m_mainPressed ? kIfpDrawPressed : kIfpDrawNormal) | (pageFocus ? 0 : kIfpDrawFocused));
}
