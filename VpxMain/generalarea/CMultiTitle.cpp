/*
 * Draws the title off screen and copies the finished picture when painting. Two pairs of images
 * take turns: SetLayout sizes the back pair, DrawRegion draws both looks into it, and Update swaps
 * it to the front and shows or hides the window, so the three are called in that order. The flag
 * m_drawn tells Update that there is a new picture to swap in. A change of activation only selects
 * the other image of the front pair.
 */
#include "VpxMain/generalarea/CMultiTitle.h"

#include "VpxMain/pane/IPaneFrame.h"
#include "ui/widgets/ImageSurface.h"

CMultiTitle::CMultiTitle(IPaneFrame* frame) : CMultiWnd(frame) {
    m_caretKind = WINAREA_KIND_TITLE;
    SetBaseBackColor(TITLE_ACTIVE_COLOR);
}

CMultiTitle::~CMultiTitle() { DeleteOffscreen(3); }

bool CMultiTitle::CreateWnd(CWnd* parent) {
    if (m_hWnd) return true;
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    if (!CreateEx(0, cls, L"Title Window", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(), parent,
                  0)) {
        ::MessageBoxW(nullptr, L"マルチタイトルウィンドウの作成に失敗しました！",
                      L".\\CMULTIMNG\\CMultiTitle", MB_ICONERROR);
        return false;
    }
    CreateFonts();
    m_fontsChanged = 0;
    return true;
}

// The argument bits is a mask of pairs: 1 is pair 0, 2 is pair 1 and 3 is both. Old images are
// released first, so a pair whose creation fails keeps the recorded size 0 by 0.
int CMultiTitle::CreateOffscreen(int width, int height, int bits) {
    DeleteOffscreen(bits);
    CClientDC client(this);
    for (int pair = 0; pair < 2; ++pair) {
        if (!(bits & (1 << pair))) continue;
        for (Image& image : m_images[pair])
            if (!CreateImageSurface(&client, image.dc, image.bitmap, image.previous, width, height)) return 0;
        m_sizes[pair][0] = width;
        m_sizes[pair][1] = height;
    }
    return 1;
}

void CMultiTitle::DeleteOffscreen(int bits) {
    for (int pair = 0; pair < 2; ++pair) {
        if (!(bits & (1 << pair))) continue;
        for (Image& image : m_images[pair]) ReleaseImageSurface(image.dc, image.bitmap, image.previous);
        m_sizes[pair][0] = m_sizes[pair][1] = 0;
    }
}

int CMultiTitle::RecreatePair(int pair, int width, int height) {
    return CreateOffscreen(width, height, 1 << pair);
}

int CMultiTitle::SetLayout(uint8_t lines) {
    lines = ClampPlaneLines(WINAREA_KIND_TITLE, lines);
    if (lines == 0) {
        m_show = 0;
        return 0;
    }
    RefreshFonts();
    if (!m_frame) return 0xFFFF;
    int32_t values[2] = {};
    m_frame->GetFrameValues(values);
    CRect content = m_frame->GetContentRect();
    // The height is the line count times the frame's second value: 3 lines at 20 make a title 60
    // high across the full content width.
    CRect next(content.left, content.top, content.right, content.top + lines * values[1]);
    int result = 0;
    // Only the size is compared. A title that merely moved keeps its images, and Update sets the
    // new position.
    if (next.Width() != m_windowRect.Width() || next.Height() != m_windowRect.Height()) {
        m_windowRect = next;
        if (next.IsRectEmpty() || !RecreatePair(m_backPair, next.Width(), next.Height())) return 0xFFFF;
        result = 1;
    }
    m_show = 1;
    return result;
}

void CMultiTitle::DrawRegion(const PaneRegion& region) {
    if (ClampPlaneLines(WINAREA_KIND_TITLE, region.lineCount) == 0) {
        m_show = 0;
        return;
    }
    m_show = 1;
    if (!m_textFont) return;
    // Indexed by look, in the same order as m_images: 0 inactive, 1 active. Both are drawn each
    // time so that either can be shown later without the region record.
    const COLORREF colours[2] = {TITLE_INACTIVE_COLOR, TITLE_ACTIVE_COLOR};
    for (int look = 0; look < 2; ++look) {
        CDC& dc = m_images[m_backPair][look].dc;
        if (!dc.GetSafeHdc()) continue;
        HGDIOBJ old = dc.SelectObject(m_textFont.get());
        if (!old) return;
        SetBaseBackColor(colours[look]);
        DrawAllItem(&dc, WINAREA_KIND_TITLE, &region, 0, colours[look]);
        dc.SelectObject(old);
        m_drawn = 1;
    }
}

void CMultiTitle::Update() {
    // Blinking stops before the lists are swapped below and starts again at the end only if the
    // title is shown and its list has items. A hidden title therefore has no running timer.
    StopBlink();
    if (!m_hWnd || !m_frame) return;
    ::ValidateRect(m_hWnd, nullptr);
    CRect content = m_frame->GetContentRect();
    m_windowRect.MoveToXY(content.left, content.top);
    if (m_drawn) {
        // Both pairs must have one size after the swap, because SetLayout makes no new images
        // while the size stays the same. If the back is 300 by 60 and the front still 300 by 40,
        // the front is remade at 300 by 60 first.
        if (m_sizes[0][0] != m_sizes[1][0] || m_sizes[0][1] != m_sizes[1][1]) {
            if (!RecreatePair(m_frontPair, m_sizes[m_backPair][0], m_sizes[m_backPair][1])) return;
        }
        std::swap(m_backPair, m_frontPair);
        std::swap(m_blinkShown, m_blinkBuilding);
        // The look is read from the frame at each swap; between swaps SetActiveLook keeps it up to
        // date.
        m_look = m_frame->IsActiveFrame() ? 1 : 0;
        m_regionRect = m_windowRect;
        m_drawn = 0;
    }
    if (!m_show) {
        ShowWindow(SW_HIDE);
        return;
    }
    if (!IsWindowVisible()) ShowWindow(SW_SHOWNA);
    MoveWindow(m_windowRect, true);
    SetWindowPos(HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Invalidate();
    if (!m_blinkShown.empty()) StartBlinkTimer();
}

void CMultiTitle::SetActiveLook(int active) {
    m_look = active ? 1 : 0;
    if (m_hWnd && IsWindowVisible()) Invalidate();
}

CDC* CMultiTitle::GetLookDC(int active) {
    CDC& dc = m_images[m_frontPair][active ? 1 : 0].dc;
    return dc.GetSafeHdc() ? &dc : nullptr;
}

CDC* CMultiTitle::GetFrontDC() { return GetLookDC(m_look); }

void CMultiTitle::DrawCaret(CDC* dc, int which) { InvertCaret(dc, which, true); }

BOOL CMultiTitle::PreTranslateMessage(MSG* msg) {
    // Double clicks are offered to TakeDoubleClick before dispatch; the window's own double-click
    // handler does nothing.
    if (TakeDoubleClick(msg, WINAREA_KIND_TITLE)) return TRUE;
    return CMultiWnd::PreTranslateMessage(msg);
}

void CMultiTitle::OnPaint() {
    CPaintDC dc(this);
    CDC* front = GetFrontDC();
    if (front)
        dc.BitBlt(0, 0, m_regionRect.Width(), m_regionRect.Height(), front->GetSafeHdc(), 0, 0, SRCCOPY);
}

void CMultiTitle::OnDestroy() {
    CMultiWnd::OnDestroy();
    DeleteOffscreen(3);
}

void CMultiTitle::OnLButtonDown(UINT flags, CPoint point) {
    // Converted on a copy, because OnTouchDownAt is given screen coordinates while the message
    // brings client ones.
    CPoint screen = point;
    ClientToScreen(&screen);
    OnTouchDownAt(screen.x, screen.y, 1, WINAREA_KIND_TITLE);
}
