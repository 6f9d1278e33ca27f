#include "Rqd32/control/CRqd32Ctrl.h"
#include "Rqd32/control/CRqd32PropPage.h"
#include "Rqd32/control/CRqd32PropPage2.h"

#include "Rqd32/control/CRqd32AlertDlg.h"
#include "Rqd32/control/CRqd32App.h"
#include "Rqd32/control/CLadderDcCanvas.h"
#include "shared/Rqd32Ids.h"
#include "Rqd32/control/resource.h"
#include "Rqd32/model/InstructionListToGrid.h"
#include "Rqd32/model/LadderAlert.h"
#include "Rqd32/model/LadderLineStore.h"
#include "classlib/AfxResource.h"
#include "classlib/LayoutScale.h"
#include "shared/DibBitmap.h"

#include <algorithm>

namespace {
constexpr int kRowHeight = 32;
constexpr int kScrollBarId = 9999;
constexpr int kSurfaceWidth = 640;
constexpr int kSurfaceHeight = 480;
} // namespace

// ---- The member table ----

#define RQD_PROPERTY(id, name, type)                                                                         \
    DispProperty<&CRqd32Ctrl::Get##name, &CRqd32Ctrl::Set##name>(L## #name, id, #type),
#define RQD_STOCK_PROPERTY(id, name, type)                                                                   \
    DispProperty<&CRqd32Ctrl::GetStock##name, &CRqd32Ctrl::SetStock##name>(L## #name, id, #type),
#define RQD_METHOD(id, name, result, params) DispMethod<&CRqd32Ctrl::name>(L## #name, id, #result, #params),
#define RQD_EVENT(id, name, params) DispEvent(L## #name, id, #params),
namespace {
constexpr DispMember kMembers[] = {
#include "shared/Rqd32Members.inc"
};
} // namespace
#undef RQD_PROPERTY
#undef RQD_STOCK_PROPERTY
#undef RQD_METHOD
#undef RQD_EVENT

std::span<const DispMember> CRqd32Ctrl::Members() { return kMembers; }

// ---- The object ----

namespace {
const COleControlTypes kTypes{&CLSID_Rqd32,    &DIID__DRqd32,      &DIID__DRqd32Events,
                              &LIBID_Rqd32Lib, kRqd32VersionMajor, kRqd32VersionMinor};
}

CRqd32Ctrl::CRqd32Ctrl() : COleControl(kTypes), m_host(*this) {
    SetHost(&m_host);
    OnResetState();
    Display().previewMode = true;
    Display().showNames = true;
}

CRqd32Ctrl::~CRqd32Ctrl() {
    if (m_hWnd) DestroyWindow();
    SetImage(nullptr, 0);
    ReleaseSharedView();
    SetHost(nullptr);
}

IUnknown* CRqd32Ctrl::CreateObject() { return static_cast<IDispatch*>(new CRqd32Ctrl()); }

DWORD CRqd32Ctrl::GetMiscStatusBits() const { return kRqd32MiscStatus; }

std::span<const CLSID> CRqd32Ctrl::GetPropPageIDs() const {
    static const CLSID kPages[] = {CLSID_Rqd32PropPage, CLSID_Rqd32PropPage2, CLSID_Rqd32FontPage,
                                   CLSID_Rqd32ColorPage};
    return kPages;
}

// No class cursor: the cursor is set on every mouse move.
const wchar_t* CRqd32Ctrl::ControlWindowClass() { return RegisterClass(CS_DBLCLKS, nullptr); }

LRESULT CRqd32Ctrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        switch (message) {
        case WM_USER + 1: {
            if (!CheckLineAltered()) return -1;
            CLadderCore::SelectLine(static_cast<int32_t>(wParam), true);
            FireChangeCurrentLine(static_cast<short>(CLadderCore::GetCurrentLineNo()));
            return 0;
        }
        case WM_USER + 2: {
            if (!CheckLineAltered()) return -1;
            CLadderCore::FindFirstLine(static_cast<int16_t>(LOWORD(wParam)));
            ScrollToLine(CLadderCore::GetCurrentLineNo());
            FireChangeCurrentLine(static_cast<short>(CLadderCore::GetCurrentLineNo()));
            return 0;
        }
        case WM_SETCURSOR:
            // The cursor is set by the mouse handling; the system must not put the arrow back.
            if (LOWORD(lParam) == HTCLIENT) return TRUE;
            break;
        default:
            break;
        }
        return COleControl::WindowProc(message, wParam, lParam);
    } catch (...) {
        // A handler must not take the host down with it.
        return 0;
    }
}

int CRqd32Ctrl::OnCreate(CREATESTRUCTW* cs) {
    if (COleControl::OnCreate(cs) == -1) return -1;
    if (CRqd32App* app = Rqd32App()) app->m_pMainWnd = this;
    RECT client;
    GetClientRect(&client);
    // The scroll bar is part of the control's pixel layout, beside a drawing of fixed cell sizes.
    RECT bar{client.right - LayoutMetric(SM_CXVSCROLL), client.top, client.right, client.bottom};
    m_scrollBar.CreateEx(0, L"SCROLLBAR", L"",
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | SBS_VERT, bar, this,
                         kScrollBarId);
    HDC screen = ::GetDC(m_hWnd);
    m_memDC.CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, kSurfaceWidth, kSurfaceHeight);
    if (bitmap) {
        m_memBitmap.Attach(bitmap);
    } else {
        CDC screenDC;
        screenDC.Attach(screen);
        CreateDibBitmap(&screenDC, &m_memBitmap, kSurfaceWidth, kSurfaceHeight);
        screenDC.Detach();
    }
    ::ReleaseDC(m_hWnd, screen);
    m_oldBitmap = m_memDC.SelectObject(&m_memBitmap);
    m_initialised = TRUE;
    UpdateScrollRange(-1);
    return 0;
}

void CRqd32Ctrl::OnDestroy() {
    COleControl::OnDestroy();
    // The control's own alert is ended; other windows are left alone.
    if (theAlertDlg.m_hWnd) theAlertDlg.EndDialog(IDCANCEL);
    if (m_memDC.m_hDC && m_oldBitmap) m_memDC.SelectObject(m_oldBitmap);
    m_oldBitmap = nullptr;
    m_memDC.DeleteDC();
    m_memBitmap.DeleteObject();
    if (m_scrollBar.m_hWnd) m_scrollBar.DestroyWindow();
    if (CRqd32App* app = Rqd32App(); app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
    m_initialised = FALSE;
}

void CRqd32Ctrl::OnMove(int x, int y) {
    COleControl::OnMove(x, y);
    if (!m_scrollBar.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    int left = client.right - LayoutMetric(SM_CXVSCROLL);
    if (Display().previewMode) left -= LayoutMetric(SM_CXBORDER);
    m_scrollBar.MoveWindow(left, client.top, LayoutMetric(SM_CXVSCROLL), client.bottom - client.top);
}

void CRqd32Ctrl::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    COleControl::OnActivate(state, other, minimized);
    if (Display().previewMode) return;
    // An inactive control shows no grid cursor; activation shows it again.
    if (state == WA_INACTIVE)
        MoveCursor(-1, -1, false);
    else
        MoveCursorBy(0, 0, false);
}

// ---- Shared block ----

void CRqd32Ctrl::ReleaseSharedView() {
    if (m_view) ::UnmapViewOfFile(m_view);
    if (m_mapping) ::CloseHandle(m_mapping);
    m_view = nullptr;
    m_mapping = nullptr;
}

short CRqd32Ctrl::SetShareMem(const wchar_t* mapName, long fileMapSize) {
    SetImage(nullptr, 0);
    ReleaseSharedView();
    if (!mapName || !*mapName) return 0;
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                          static_cast<DWORD>(fileMapSize), mapName);
    if (!mapping) return 0;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    MEMORY_BASIC_INFORMATION info{};
    // The core reads the image as a whole: a smaller block would be read past its end.
    if (!view || ::VirtualQuery(view, &info, sizeof info) != sizeof info ||
        info.RegionSize < ladder_image::kMapFileBytes) {
        if (view) ::UnmapViewOfFile(view);
        ::CloseHandle(mapping);
        return 0;
    }
    m_mapping = mapping;
    m_view = static_cast<uint8_t*>(view);
    SetImage(m_view + ladder_image::kMapHeaderBytes, ladder_image::kImageBytes);
    return 1;
}

// ---- Preview geometry ----

long CRqd32Ctrl::PreviewLineHeight(long line) {
    const LadderLineStore& store = Store();
    if (store.currentSection > 1 || line < 0) return kRowHeight;
    const LadderSection& s = store.sections[store.currentSection];
    const int32_t words = std::clamp(s.head.wordCount, 0, kSectionWords);
    long number = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < words;) {
        const uint32_t op = s.words[i];
        const int32_t step = HasOperandPair(op) ? 4 : 2;
        if (i + step > words) break;
        i += step;
        if (!IsLineEnd(op)) continue;
        if (number++ != line) {
            start = i;
            continue;
        }
        LadderMatrix matrix;
        ClearMatrix(matrix);
        InstructionListToGrid(matrix, s.words + start, i - start);
        int rows = 1;
        for (int r = 0; r < kGridRows; ++r)
            for (int c = 0; c < kGridColumns; ++c)
                if (!matrix.At(c, r).IsEmpty()) rows = std::max(rows, r + 1);
        return rows * kRowHeight;
    }
    return kRowHeight;
}

long CRqd32Ctrl::PreviewLineAt(int y) {
    const long total = CurrentSectionLines();
    long bottom = 0;
    for (long line = m_props.dispTopLine; line < total; ++line) {
        bottom += PreviewLineHeight(line);
        if (bottom >= y) return line;
    }
    return -1;
}

long CRqd32Ctrl::GetLastVisibleLine(long start, BOOL pastEnd) {
    RECT client{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&client);
    const long total = CurrentSectionLines();
    long bottom = 0;
    for (long line = std::max(0L, start); line < total; ++line) {
        bottom += PreviewLineHeight(line);
        if (bottom > client.bottom) return pastEnd ? line : std::max(start, line - 1);
    }
    return pastEnd ? total : std::max(0L, total - 1);
}

void CRqd32Ctrl::UpdateScrollRange(long lineCount) {
    const long n = lineCount < 0 ? CurrentSectionLines() : lineCount;
    RECT client{0, 0, 0, 0};
    if (m_hWnd) GetClientRect(&client);
    long d = n;
    long height = 0;
    while (d > 0) {
        height += PreviewLineHeight(d - 1);
        if (height > client.bottom) break;
        --d;
    }
    if (!m_scrollBar.m_hWnd) {
        if (m_props.dispTopLine > d) m_props.dispTopLine = d;
        return;
    }
    ::SetScrollRange(m_scrollBar.m_hWnd, SB_CTL, 0, static_cast<int>(d), TRUE);
    if (::GetScrollPos(m_scrollBar.m_hWnd, SB_CTL) > d)
        ::SetScrollPos(m_scrollBar.m_hWnd, SB_CTL, static_cast<int>(d), TRUE);
}

void CRqd32Ctrl::SetDispTopLine(long line) {
    m_props.dispTopLine = std::max(0L, line);
    if (m_scrollBar.m_hWnd)
        ::SetScrollPos(m_scrollBar.m_hWnd, SB_CTL, static_cast<int>(m_props.dispTopLine), TRUE);
    FireChangeDispTopLine(m_props.dispTopLine);
    if (!Display().monitoring) InvalidateControl();
}

void CRqd32Ctrl::RedrawPreviewLine(long line) {
    if (!Display().previewMode || !m_hWnd || line < m_props.dispTopLine) return;
    long top = 0;
    for (long l = m_props.dispTopLine; l < line; ++l) top += PreviewLineHeight(l);
    RECT client;
    GetClientRect(&client);
    RECT band{client.left, top, client.right, top + PreviewLineHeight(line)};
    InvalidateRect(&band, false);
}

void CRqd32Ctrl::ScrollToLine(long line) {
    const long old = Display().previewCursorLine;
    if (line < m_props.dispTopLine || line > GetLastVisibleLine(m_props.dispTopLine, FALSE)) {
        m_props.dispTopLine = std::max(0L, line);
        FireChangeDispTopLine(m_props.dispTopLine);
    }
    Display().previewCursorLine = line;
    RedrawPreviewLine(old);
    RedrawPreviewLine(line);
    if (m_scrollBar.m_hWnd)
        ::SetScrollPos(m_scrollBar.m_hWnd, SB_CTL, static_cast<int>(m_props.dispTopLine), TRUE);
}

long CRqd32Ctrl::GetSelectedLineCount() const {
    if (m_props.selectionAnchor < 0) return 1;
    return std::labs(m_props.selectionAnchor - m_display.previewCursorLine) + 1;
}

long CRqd32Ctrl::GetSelectedLines(long* lines, long capacity) const {
    if (!lines || capacity <= 0) return 0;
    long from = m_display.previewCursorLine, to = from;
    if (m_props.selectionAnchor >= 0) {
        from = std::min<long>(m_props.selectionAnchor, m_display.previewCursorLine);
        to = std::max<long>(m_props.selectionAnchor, m_display.previewCursorLine);
    }
    long n = 0;
    for (long line = from; line <= to && n < capacity; ++line) lines[n++] = line;
    return n;
}

short CRqd32Ctrl::SelectSection(long section) {
    short r;
    if (section == 0)
        r = SetSystemLadder();
    else if (section == 1)
        r = SetUserLadder();
    else
        return -1;
    UpdateScrollRange(-1);
    return r;
}

void CRqd32Ctrl::MovePreviewCursor(long line, bool keepOld) {
    const long old = Display().previewCursorLine;
    Display().previewCursorLine = line;
    if (line < m_props.dispTopLine) {
        SetDispTopLine(line);
    } else if (line > GetLastVisibleLine(m_props.dispTopLine, FALSE)) {
        // The first shown line follows until the cursor line is on the screen, never past the cursor: a
        // line taller than the window is shown from its top.
        long top = m_props.dispTopLine;
        while (top < line && GetLastVisibleLine(top, FALSE) < line) ++top;
        SetDispTopLine(top);
    } else {
        RedrawPreviewLine(line);
        if (!keepOld) RedrawPreviewLine(old);
    }
    SaveGridState();
    CLadderCore::SelectLineCore(line);
    ReloadGrid();
}

void CRqd32Ctrl::PageDownPreview() {
    const long total = CurrentSectionLines();
    const long cursor = Display().previewCursorLine;
    if (!Display().previewMode || total == 0 || cursor >= total - 1) return;
    const long last = std::min(GetLastVisibleLine(m_props.dispTopLine, FALSE), total - 1);
    if (cursor == last) {
        SetDispTopLine(last);
        Display().previewCursorLine = std::min(std::max(last, GetLastVisibleLine(last, FALSE)), total - 1);
    } else {
        const long old = cursor;
        Display().previewCursorLine = std::max(cursor, last);
        RedrawPreviewLine(old);
        RedrawPreviewLine(Display().previewCursorLine);
    }
}

void CRqd32Ctrl::PageUpPreview() {
    const long cursor = Display().previewCursorLine;
    if (!Display().previewMode || cursor <= 0) return;
    if (cursor != m_props.dispTopLine) {
        Display().previewCursorLine = m_props.dispTopLine;
        RedrawPreviewLine(cursor);
        RedrawPreviewLine(m_props.dispTopLine);
        return;
    }
    long top = m_props.dispTopLine;
    while (top > 0 && GetLastVisibleLine(top - 1, FALSE) >= m_props.dispTopLine) --top;
    if (top == m_props.dispTopLine) top = m_props.dispTopLine - 1;
    Display().previewCursorLine = top;
    SetDispTopLine(top);
}

// ---- Drawing ----

void CRqd32Ctrl::OnDraw(CDC* dc, const CRect& bounds, const CRect&) {
    if (!dc || Display().pictureDrawing) return;
    if (!m_initialised) {
        RECT r = bounds;
        ::DrawTextW(dc->m_hDC, L"Rqd32.OCX", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    if (!Display().previewMode) {
        DrawLadder(dc, bounds);
        return;
    }
    const long total = CurrentSectionLines();
    if (total <= 0) return;
    RECT client;
    GetClientRect(&client);
    m_props.partsNameColor = 0xFF0000;
    m_props.windowColor = ::GetSysColor(COLOR_WINDOW);
    const COLORREF background = TranslateColor(GetBackColor());
    SaveGridState();
    RefreshPreview();
    // Each band finds its line through the line-range cache instead of a walk from the section's start;
    // a screen of more lines than the cache holds fills it again where the cached lines end. The cache goes
    // after the walk: an edit afterwards must not find stale ranges.
    long top = client.top;
    for (long line = m_props.dispTopLine; line < total && top < client.bottom; ++line) {
        if ((line - m_props.dispTopLine) % kCachedLineRanges == 0) CacheLineRanges(Store(), line);
        top += PaintPreviewBand(dc, line, client.left, top, client.right - client.left, background);
    }
    ClearLineRangeCache();
    RestoreGridState();
    RecalcLayout(false, 0);
    if (top < client.bottom) {
        HBRUSH brush = ::CreateSolidBrush(0xCCCCCC);
        HPEN pen = ::CreatePen(PS_SOLID, 1, m_props.EditColor(kColorMatrixFrame));
        HGDIOBJ oldBrush = ::SelectObject(dc->m_hDC, brush);
        HGDIOBJ oldPen = ::SelectObject(dc->m_hDC, pen);
        ::Rectangle(dc->m_hDC, client.left, top, client.right, client.bottom);
        ::SelectObject(dc->m_hDC, oldBrush);
        ::SelectObject(dc->m_hDC, oldPen);
        ::DeleteObject(brush);
        ::DeleteObject(pen);
    }
    // Raised after the walk, so that a host answering it finds the grid as it was.
    if (IsLoaded() && !m_activated) {
        m_activated = TRUE;
        FireActivateControl();
    }
}

long CRqd32Ctrl::PaintPreviewBand(CDC* dc, long line, int left, int top, int width, COLORREF background) {
    LoadLineForPainting(line);
    const int height = std::max(GetUsedRowCount(), 1) * kRowHeight;
    LadderDisplayState& d = Display();
    // The band is laid out in its own picture; the window's layout comes back however the painting ends.
    struct PictureScope {
        LadderDisplayState& d;
        ~PictureScope() {
            d.pictureDrawing = false;
            d.pictureRect[2] = d.pictureRect[3] = 0;
            d.viewWidth = d.viewHeight = 0;
        }
    } scope{d};
    d.monitorRowOffset = top / kRowHeight;
    d.pictureDrawing = true;
    d.pictureRect[0] = d.pictureRect[1] = 0;
    d.pictureRect[2] = width;
    d.pictureRect[3] = height;
    RecalcLayout(false, 0);
    int32_t viewWidth = 0, viewHeight = 0;
    CLadderCore::GetViewSize(viewWidth, viewHeight);
    d.viewWidth = viewWidth;
    d.viewHeight = GetRealDrawHeight();
    // Each band is drawn whole off the screen and copied in one piece, so that a repaint never flickers;
    // what lies past the surface's 640 x 480 is cut.
    const CRect band(0, 0, std::min(width, kSurfaceWidth), std::min(height, kSurfaceHeight));
    m_memDC.FillSolidRect(band, background);
    ::SetBkMode(m_memDC.m_hDC, TRANSPARENT);
    DrawLadder(&m_memDC, band);
    ::BitBlt(dc->m_hDC, left, top, band.Width(), band.Height(), m_memDC.m_hDC, 0, 0, SRCCOPY);
    return height;
}

void CRqd32Ctrl::DrawLadder(CDC* dc, const CRect& bounds) {
    HGDIOBJ oldFont = SelectStockFont(dc);
    if (m_initialised) {
        if (!Display().previewMode) {
            const bool drawable = CLadderCore::Check1LineDrawData(-1, -1) == 0;
            dc->FillSolidRect(bounds, drawable ? TranslateColor(GetBackColor()) : 0x6666FF);
            ::SetBkMode(dc->m_hDC, TRANSPARENT);
        }
        if (IsLoaded()) {
            m_props.windowColor = ::GetSysColor(COLOR_WINDOW);
            CLadderDcCanvas canvas(*dc);
            CLadderCore::Draw(canvas, 0);
            if (!m_activated && !Display().pictureDrawing) {
                m_activated = TRUE;
                FireActivateControl();
            }
        }
    } else {
        ::SetBkMode(dc->m_hDC, OPAQUE);
        ::TextOutW(dc->m_hDC, 10, 10, L"Rqd32.OCX", 9);
    }
    dc->SelectObject(oldFont);
}

void CRqd32Ctrl::OnFontChanged() { InvalidateControl(); }

// ---- Mouse ----

bool CRqd32Ctrl::HasEditRights() {
    return m_accessLevel >= 0 && (CLadderCore::IsUserLadType() || m_accessLevel > 1);
}

void CRqd32Ctrl::OnLButtonDown(UINT flags, CPoint point) {
    if (Display().previewMode) {
        m_pressedLine = PreviewLineAt(point.y);
    } else if (!IsLoaded()) {
        return;
    } else if (HasEditRights()) {
        CLadderInput::OnLButtonDown(flags, {point.x, point.y});
    }
    COleControl::OnLButtonDown(flags, point);
}

void CRqd32Ctrl::OnLButtonUp(UINT flags, CPoint point) {
    if (!Display().mouseSeen) return;
    if (!Display().previewMode) {
        if (HasEditRights() && IsLoaded()) {
            COleControl::OnLButtonUp(flags, point);
            CLadderInput::OnLButtonUp(flags, {point.x, point.y});
        }
        return;
    }
    if (m_pressedLine >= 0) {
        const long line = PreviewLineAt(point.y);
        if (line == m_pressedLine) {
            const long old = Display().previewCursorLine;
            Display().previewCursorLine = line;
            RedrawPreviewLine(old);
            RedrawPreviewLine(line);
            CLadderCore::SelectLine(line, false);
        }
        m_pressedLine = -1;
        FireChangeCurrentLine(static_cast<short>(CLadderCore::GetCurrentLineNo()));
    }
    COleControl::OnLButtonUp(flags, point);
}

void CRqd32Ctrl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (Display().previewMode) {
        FireChangeEditCurrentLine();
        return;
    }
    COleControl::OnLButtonDblClk(flags, point);
    if (IsLoaded() && HasEditRights()) CLadderInput::OnLButtonDblClk(flags, {point.x, point.y});
}

void CRqd32Ctrl::OnMouseMove(UINT flags, CPoint point) {
    Display().mouseSeen = true;
    if (!IsLoaded()) return;
    COleControl::OnMouseMove(flags, point);
    short shift = (::GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (::GetKeyState(VK_CONTROL) < 0 ? 2 : 0);
    short button = (flags & MK_LBUTTON ? 1 : 0) | (flags & MK_RBUTTON ? 2 : 0) | (flags & MK_MBUTTON ? 4 : 0);
    FireMouseMove(button, shift, point.x, point.y);
    if (!HasEditRights())
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    else
        CLadderInput::OnMouseMove(flags, {point.x, point.y});
}

// ---- Keys ----

void CRqd32Ctrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    m_lastKeyDown = key;
    if (key == VK_ESCAPE) {
        m_props.selectionAnchor = -1;
        InvalidateControl(false);
    } else if (key == VK_SPACE && ::GetKeyState(VK_SHIFT) < 0 && Display().previewMode &&
               m_props.selectionAnchor < 0) {
        m_props.selectionAnchor = Display().previewCursorLine;
    }
    COleControl::OnKeyDown(key, repeat, flags);
}

void CRqd32Ctrl::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    const UINT remembered = m_lastKeyDown;
    m_lastKeyDown = 0;
    if (key != remembered) return;
    const bool preview = Display().previewMode;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const long total = CurrentSectionLines();
    const long cursor = Display().previewCursorLine;
    const auto inSelection = [&](long line) {
        return m_props.selectionAnchor >= 0 && line >= std::min<long>(m_props.selectionAnchor, cursor) &&
               line <= std::max<long>(m_props.selectionAnchor, cursor);
    };
    // The grid's keys act only on a loaded ladder; the cursor and its action are the core's.
    const bool editing = !preview && IsLoaded();
    switch (key) {
    case VK_SPACE:
        if (editing) ExecuteAtCursor();
        break;
    case VK_LEFT:
        if (editing) MoveCursorBy(-1, 0, false);
        break;
    case VK_RIGHT:
        if (editing) MoveCursorBy(1, 0, false);
        break;
    case VK_PRIOR:
        if (preview) PageUpPreview();
        break;
    case VK_NEXT:
        if (preview) PageDownPreview();
        break;
    case VK_UP:
        if (editing) MoveCursorBy(0, -1, false);
        if (preview && total > 0 && cursor > 0) {
            const long line = std::max(0L, cursor - (shift ? 5 : 1));
            MovePreviewCursor(line, inSelection(cursor));
        }
        break;
    case VK_DOWN:
        if (editing) MoveCursorBy(0, 1, false);
        if (preview && total > 0 && cursor < total - 1) {
            const long line = std::min(total - 1, cursor + (shift ? 5 : 1));
            MovePreviewCursor(line, inSelection(cursor));
        }
        break;
    default:
        break;
    }
    FireChangeCurrentLine(static_cast<short>(CLadderCore::GetCurrentLineNo()));
}

// ---- Scroll bar ----

void CRqd32Ctrl::OnVScroll(UINT code, UINT pos, CWnd* bar) {
    if (!m_scrollBar.m_hWnd) return;
    int low = 0, high = 0;
    ::GetScrollRange(m_scrollBar.m_hWnd, SB_CTL, &low, &high);
    int position = ::GetScrollPos(m_scrollBar.m_hWnd, SB_CTL);
    int next = position;
    switch (code) {
    case SB_LINEUP:
        next = position - 1;
        break;
    case SB_LINEDOWN:
        next = position + 1;
        break;
    case SB_PAGEUP:
        next = position - 10;
        break;
    case SB_PAGEDOWN:
        next = position + 10;
        break;
    case SB_TOP:
        next = low;
        break;
    case SB_BOTTOM:
        next = high;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        next = static_cast<int>(pos);
        break;
    default:
        COleControl::OnVScroll(code, pos, bar);
        return;
    }
    if ((code == SB_LINEUP || code == SB_LINEDOWN) && (next < low || next > high)) return;
    next = std::clamp(next, low, high);
    ::SetScrollPos(m_scrollBar.m_hWnd, SB_CTL, next, TRUE);
    m_props.dispTopLine = next;
    FireChangeDispTopLine(m_props.dispTopLine);
    InvalidateControl();
    COleControl::OnVScroll(code, pos, bar);
}
