#include "VpxMain/generalarea/CMultiFrame.h"

#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/CMultiApp.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/CAreaButtonCode.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/IMultiCoreServices.h"
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/generalarea/CMultiStateWnd.h"
#include "VpxMain/generalarea/CMultiTitle.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/FontHelpers.h"

namespace {

constexpr int kStateHeight = 30;
constexpr int kStatePointTenths = 130;
constexpr COLORREF kStateFace = 0xFFEBE1;
constexpr WPARAM kProgramGone = PP_CMD_PROGRAM_GONE;

} // namespace

CMultiFrame::CMultiFrame(CMultiMng* manager) : m_manager(manager) { CreateFrameWindow(); }

CMultiFrame::~CMultiFrame() {
    if (m_hWnd) DestroyWindow();
}

bool CMultiFrame::CreateFrameWindow() {
    if (!m_manager || !m_manager->m_hWnd) return false;
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    return CreateEx(0, cls, L"Frame Window", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(), m_manager, 0);
}

int CMultiFrame::OnCreatePanel(CREATESTRUCTW* cs) { return CMultiPanel::OnCreatePanel(cs) == -1 ? -1 : 0; }

CRect CMultiFrame::GetHostedAreaRect() const {
    CRect area = m_manager ? m_manager->GetAreaRect() : CRect();
    return CRect(SLOT_BORDER, SLOT_BORDER, area.Width() - SLOT_BORDER, area.Height() - SLOT_BORDER);
}

int CMultiFrame::PrepareBackground() {
    int32_t w = m_frameRect.Width(), h = m_frameRect.Height();
    if (!m_hWnd || w <= 0 || h <= 0) return 0;
    if (!CreateOffscreen(w, 2 * h, 3)) return 0;
    for (Pair& pair : m_pairs) {
        pair.dc.FillSolidRect(CRect(0, 0, w, 2 * h), m_frameColor);
        if (!m_backgroundSource) continue;
        for (const BorderBlit& b : BorderCopyPlan(w, h, m_imageWidth, m_imageHeight))
            pair.dc.BitBlt(b.x, b.y, b.width, b.height, m_backgroundSource->GetSafeHdc(), b.srcX, b.srcY,
                           SRCCOPY);
    }
    HRGN ring = ::CreateRectRgn(0, 0, 0, 0);
    for (const RingStrip& s : BorderRingStrips(w, h)) {
        HRGN strip = ::CreateRectRgn(s.left, s.top, s.right, s.bottom);
        ::CombineRgn(ring, ring, strip, RGN_OR);
        ::DeleteObject(strip);
    }
    // The window owns the region from here on.
    if (!::SetWindowRgn(m_hWnd, ring, TRUE)) ::DeleteObject(ring);
    m_current = 0;
    m_backgroundReady = 1;
    return 1;
}

void CMultiFrame::UpdateFrame(uint8_t updateBits, int hidden) {
    if (!m_hWnd) return;
    if (m_backgroundReady) {
        m_current ^= 1;
        m_bufferRect = CRect(0, 0, m_frameRect.Width(), m_frameRect.Height());
        m_backgroundReady = 0;
        if (IsWindowVisible())
            SetWindowPos(HWND_NOTOPMOST, m_frameRect.left, m_frameRect.top, m_frameRect.Width(),
                         m_frameRect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
        Invalidate(true);
        UpdateWindow();
    } else {
        Invalidate();
    }
    // Only a slot that shows alarm detail keeps the alarm-detail window.
    if (m_contentKind != SLOT_CONTENT_FILE && m_mainPane && m_mainPane->IsAlarmDetailVisible())
        m_mainPane->HideAlarmDetail();
    UpdatePanes(updateBits, hidden);
}

void CMultiFrame::ShowFrame(int show) {
    if (!m_hWnd) return;
    if (show) {
        if (!IsWindowVisible())
            SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    } else {
        ShowWindow(SW_HIDE);
    }
    RefreshHostedWnd();
    // The panes stay hidden under a hosted program's window.
    if (!show || !m_hostedApp) ShowPanes(show);
}

void CMultiFrame::SetMode(uint8_t mode, uint8_t value) {
    m_requestedMode = mode;
    m_modeValue = value;
    if (m_manager) m_manager->ResetOtherInputs(m_slot);
}

void CMultiFrame::ResetOperationMode() {
    m_operationMode = kModeNone;
    m_requestedMode = kModeNone;
    m_modeValue = 0;
}

CWnd* CMultiFrame::GetHostParent() const { return m_manager; }

int CMultiFrame::IsActiveFrame() const { return m_manager && m_manager->GetActiveFrame() == this; }

std::wstring CMultiFrame::GetFaceName() const { return m_manager ? m_manager->GetFaceName() : L"MS Gothic"; }

void CMultiFrame::MeasureFont() {
    if (!m_hWnd) return;
    LOGFONTW lf;
    std::wstring face = GetFaceName();
    MakeLogFont(&lf, face.c_str(), GetFontPointSize(static_cast<uint8_t>(m_fontSize)), m_bold);
    CFont font;
    if (!font.CreatePointFontIndirect(&lf)) return;
    CClientDC dc(this);
    HGDIOBJ old = dc.SelectObject(&font);
    if (!old) return;
    CQvMatrix matrix(&dc, m_bold);
    m_cellWidth = matrix.m_cellWidth;
    m_linePitch = matrix.GetLinePitch();
    dc.SelectObject(old);
}

void CMultiFrame::Redraw(int kind) {
    MeasureFont();
    RedrawPanes(kind);
}

void CMultiFrame::ShowStateMessage(const uint8_t* record) {
    if (!record) return;
    StateMessageRecord message = DecodeStateMessage(RecordView(record));
    if (message.show) {
        if (!m_stateShown) {
            m_stateShown = 1;
            if (!m_stateWnd || !m_stateWnd->m_hWnd) {
                m_stateWnd = std::make_unique<CMultiStateWnd>(this);
                const wchar_t* cls = CWnd::RegisterClass(0);
                if (!m_stateWnd->CreateEx(0, cls, L"State Msg Window",
                                          WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, CRect(),
                                          m_manager, 0))
                    m_stateWnd.reset();
            }
        }
        IMultiCoreServices& services = MultiCoreServices();
        std::u16string wide;
        std::vector<int8_t> cells;
        if (!services.ControllerTextToWide(std::string_view(message.text, message.length), 128,
                                           services.GetLanguageId(), false, wide, cells))
            wide.clear();
        m_stateText.assign(wide.begin(), wide.end());
        DrawStateMessage();
    } else {
        if (m_stateShown) {
            m_stateShown = 0;
            if (m_stateWnd && m_stateWnd->m_hWnd) m_stateWnd->DestroyWindow();
            m_stateWnd.reset();
        }
        m_stateText.clear();
    }
    if (m_hWnd) Invalidate();
}

void CMultiFrame::DrawStateMessage() {
    if (!m_stateWnd || !m_stateWnd->m_hWnd || m_contentRect.IsRectEmpty()) return;
    // A sibling of the frame under the manager, as every window of a slot: the frame's own window is only
    // the 4-pixel ring and would clip a child away.
    CRect line(m_contentRect.left, m_contentRect.bottom - kStateHeight, m_contentRect.right,
               m_contentRect.bottom);
    m_stateWnd->MoveWindow(line, true);
    m_stateWnd->Invalidate();
    if (!m_stateWnd->IsWindowVisible())
        m_stateWnd->SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CMultiFrame::RemakeStateFont() {
    m_stateFont.reset();
    auto font = std::make_unique<CFont>();
    if (font->CreatePointFont(kStatePointTenths, GetFaceName().c_str())) m_stateFont = std::move(font);
    if (m_stateWnd && m_stateWnd->m_hWnd) m_stateWnd->Invalidate();
}

void CMultiFrame::PaintStateMessage(CDC& dc) {
    if (!m_stateWnd || !m_stateWnd->m_hWnd) return;
    std::wstring face = GetFaceName();
    if (!m_stateFont) {
        m_stateFont = std::make_unique<CFont>();
        if (!m_stateFont->CreatePointFont(kStatePointTenths, face.c_str())) m_stateFont.reset();
    }
    CRect client;
    m_stateWnd->GetClientRect(&client);
    HGDIOBJ old = m_stateFont ? dc.SelectObject(m_stateFont.get()) : nullptr;
    // A text wider than the line is drawn once with the small font; the next one starts at 13 points.
    CFont smaller;
    SIZE extent{};
    ::GetTextExtentPoint32W(dc.GetSafeHdc(), m_stateText.c_str(), static_cast<int>(m_stateText.size()),
                            &extent);
    if (extent.cx > client.Width() && smaller.CreatePointFont(GetFontPointSize(3) * 10, face.c_str()))
        dc.SelectObject(&smaller);
    dc.FillSolidRect(client, kStateFace);
    dc.SetTextColor(0x000000);
    dc.SetBkMode(TRANSPARENT);
    dc.ExtTextOut(10, 8, ETO_CLIPPED, &client, m_stateText.c_str(), static_cast<int>(m_stateText.size()));
    if (old) dc.SelectObject(old);
}

void CMultiFrame::SendInputActive(int flag) {
    if (m_manager) m_manager->SendInputActive(flag);
}
void CMultiFrame::SendKeyMode(int mode) {
    if (m_manager) m_manager->SendKeyMode(mode);
}
void CMultiFrame::SendKeypadShown(int shown) {
    if (m_manager) m_manager->SendKeypadShown(shown);
}
void CMultiFrame::RefocusArea(int flag) {
    if (m_manager) m_manager->RefocusArea(flag);
}
int CMultiFrame::GetActiveIndex() const { return m_manager ? m_manager->GetActiveIndex() : 0; }
int CMultiFrame::IsFocusPending() const { return m_manager ? m_manager->IsFocusPending() : 0; }
void CMultiFrame::SetTabFlag(int flag) {
    if (m_manager) m_manager->SetTabHeld(flag);
}
int CMultiFrame::GetTabFlag() const { return m_manager ? m_manager->IsTabHeld() : 0; }
bool CMultiFrame::ArePcKeysHeld() const { return m_manager && m_manager->Link().keys.PcKeysHeld(); }
int CMultiFrame::IsLampOn(int number) const {
    return m_manager ? m_manager->Link().lamps.IsLampOn(number) : 0;
}
HWND CMultiFrame::GetLayoutWnd() const { return m_manager ? m_manager->GetLayoutWnd() : nullptr; }
CDC* CMultiFrame::GetKindBufferDC(uint8_t kind) const {
    return m_manager ? m_manager->GetKindBufferDC(kind) : nullptr;
}

void CMultiFrame::OnPaint() {
    CPaintDC dc(this);
    const Pair& pair = m_pairs[m_current];
    if (!pair.dc.GetSafeHdc()) return;
    int h = m_bufferRect.Height();
    dc.BitBlt(0, 0, m_bufferRect.Width(), h, pair.dc.GetSafeHdc(), 0, m_active ? h : 0, SRCCOPY);
}

void CMultiFrame::OnDestroy() {
    CMultiPanel::OnDestroy();
    DestroyPaneWindows();
    m_stateFont.reset();
    if (m_stateWnd && m_stateWnd->m_hWnd) m_stateWnd->DestroyWindow();
    m_stateWnd.reset();
}

LRESULT CMultiFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND manager = m_manager ? m_manager->m_hWnd : nullptr;
    switch (message) {
    case WM_PP_KEY_PULSE:
        if (manager) ::PostMessageW(manager, message, reinterpret_cast<WPARAM>(m_hWnd), lParam);
        return 1;
    case WM_PP_AREA_BUTTON:
    case WM_PP_INPUT_RESULT:
        // The token travels on, its record now the manager's.
        if (message == WM_PP_AREA_BUTTON)
            ForwardPosted<CAreaButtonCode>(manager, message, wParam, lParam, wParam);
        else
            ForwardPosted<InputResult>(manager, message, wParam, lParam, wParam);
        return 1;
    case WM_PP_AREA_COMMAND:
        if (manager) ::PostMessageW(manager, message, wParam, reinterpret_cast<LPARAM>(m_hWnd));
        return 1;
    case WM_PP_APP_NOTICE:
        // The end notice names an object that only the table may free; the table checks that it is one of its
        // own.
        if (wParam == kProgramGone) {
            if (auto gone = TakePosted<HostedProgramGone>(message, lParam)) ReleaseHostedWnd(gone->app);
        } else if (manager) {
            ::PostMessageW(manager, message, wParam, lParam);
        }
        return 1;
    case WM_PP_LOCKED_INPUT:
        return manager && ::PostMessageW(manager, message, wParam, lParam) ? 0 : -1;
    default:
        return CMultiPanel::WindowProc(message, wParam, lParam);
    }
}
