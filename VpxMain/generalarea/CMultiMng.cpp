// The general-area manager: its window, the area's geometry, focus and keys, the messages passed up to
// the layout window, the slot fonts and the kind buffers. The window commands are in
// CMultiMngCommands.cpp.
#include "VpxMain/generalarea/CMultiMng.h"

#include "VpxMain/base/portable/InputResult.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/generalarea/CMultiAppMng.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/CAreaButtonCode.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/generalarea/CMultiBtnFrame.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/pane/CMultiTouchMng.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/input/CInputList.h"
#include "VpxMain/input/CInputTagList.h"
#include "VpxMain/input/portable/InstListRecords.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "shared/PostedMessage.h"
#include "ui/base/CMenuData.h"
#include "ui/base/CQvMatrix.h"
#include "ui/base/IPendantApp.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CInstMenu.h"
#include "ui/widgets/ImageSurface.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr UINT kManagerId = 500;
constexpr uint16_t kEnterCode = 44;
constexpr uint16_t kEscCode = 45;
constexpr int kKindLines[4] = {3, 60, 4, 4};
constexpr wchar_t kFontSection[] = L"[MultiWnd]";

// Frees the button codes still queued for a window that goes away: they belong to their receiver.
void DropQueuedButtonCodes(HWND window) {
    MSG msg;
    while (window && ::PeekMessageW(&msg, window, WM_PP_AREA_BUTTON, WM_PP_AREA_BUTTON, PM_REMOVE))
        DropPosted<CAreaButtonCode>(msg.wParam);
}

} // namespace

CMultiMng::CMultiMng(CWnd* owner, ILayoutPanels* panels, CDC* background, int width, int height,
                     LinkViews link)
    : m_owner(owner), m_panels(panels), m_link(link), m_layoutDlg(owner) {
    SetBackgroundSource(background, width, height);
    InitDataStore();
}

CMultiMng::~CMultiMng() {
    if (m_hWnd) DestroyWindow();
    ReleaseHostedPrograms();
    ReleaseSlots();
    FreeDataStore();
    FreeKindBuffers();
}

bool CMultiMng::CreateManager() {
    const wchar_t* cls = CWnd::RegisterClass(CS_DBLCLKS | CS_NOCLOSE);
    if (!CreateEx(0, cls, L"Multi Manager", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  m_windowRect, m_owner, kManagerId))
        return false;
    m_buttonFrame = std::make_unique<CMultiBtnFrame>();
    m_buttonFrame->SetBackgroundSource(m_backgroundSource, m_imageWidth, m_imageHeight);
    m_buttonFrame->CreateFrame(this);
    ReadFontSettings();
    return true;
}

int CMultiMng::OnCreatePanel(CREATESTRUCTW* cs) {
    if (CMultiPanel::OnCreatePanel(cs) == -1) return -1;
    SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return 0;
}

void CMultiMng::ReleaseSlots() {
    for (auto& frame : m_frames) {
        if (frame && frame->m_hWnd) DropQueuedButtonCodes(frame->m_hWnd);
        frame.reset();
    }
    m_buttonFrame.reset();
}

void CMultiMng::OnDestroy() {
    CMultiPanel::OnDestroy();
    ReleaseHostedPrograms();
    ReleaseSlots();
    DropQueuedButtonCodes(m_hWnd);
    FreeKindBuffers();
    CloseTagList();
    if (m_jobStack) m_jobStack->Close();
    if (m_instMenu) m_instMenu->Destroy();
    // Menu events still queued carry heap records: they are freed, not handled.
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_PP_INST_MENU, WM_PP_INST_MENU, PM_REMOVE))
        if (!IsPlainInstMenuEvent(static_cast<uint32_t>(msg.wParam))) DropPosted<CMenuData>(msg.lParam);
}

HostedPrograms& CMultiMng::GetHostedPrograms() {
    if (!m_hostedPrograms) m_hostedPrograms = std::make_unique<HostedPrograms>();
    return *m_hostedPrograms;
}

void CMultiMng::SendLadderMonitorData(const uint8_t* record) {
    for (auto& frame : m_frames)
        if (frame && frame->GetContentKind() == SLOT_CONTENT_HOSTED)
            if (CMultiApp* app = frame->GetHostedWnd(); app && app->m_hWnd) app->OnLadderMonitorData(record);
}

// The hosted programs shown in slots (content kinds 2 and 3).
template <typename Call> static void ForEachHostedApp(std::unique_ptr<CMultiFrame> (&frames)[4], Call call) {
    for (auto& frame : frames) {
        if (!frame) continue;
        const uint16_t kind = frame->GetContentKind();
        if (kind != SLOT_CONTENT_HOSTED && kind != SLOT_CONTENT_PROGRAM) continue;
        if (CMultiApp* app = frame->GetHostedWnd()) call(*app);
    }
}

int CMultiMng::HasHostedProgram() {
    int found = 0;
    ForEachHostedApp(m_frames, [&](CMultiApp&) { found = 1; });
    return found;
}

void CMultiMng::SendMessagesToPrograms(int count, const uint8_t* entries) {
    ForEachHostedApp(m_frames, [&](CMultiApp& app) { app.NotifyMessages(count, entries); });
}

void CMultiMng::SendStatusToPrograms(const int32_t* given, const int32_t* values) {
    if (!given || !values) return;
    // Sixteen 16-bit flags, then sixteen 16-bit values.
    uint8_t flags[32], words[32];
    for (int kind = 0; kind < 16; ++kind) {
        flags[2 * kind] = static_cast<uint8_t>(given[kind]);
        flags[2 * kind + 1] = static_cast<uint8_t>(given[kind] >> 8);
        words[2 * kind] = static_cast<uint8_t>(values[kind]);
        words[2 * kind + 1] = static_cast<uint8_t>(values[kind] >> 8);
    }
    ForEachHostedApp(m_frames, [&](CMultiApp& app) { app.NotifyStatus(flags, words); });
}

void CMultiMng::NotifyUserLevel(int32_t level) {
    ForEachHostedApp(m_frames, [&](CMultiApp& app) { app.NotifyUserLevel(static_cast<uint16_t>(level)); });
}

void CMultiMng::NotifyLampState(int32_t value) {
    for (auto& frame : m_frames)
        if (frame) frame->NotifyLampState(value);
}

void CMultiMng::PassInputData(const uint8_t* record) {
    if (!record) return;
    if (CMultiFrame* frame = GetFrame(RecordView(record).U8(8))) frame->PassInputData(record);
}

// The hosting windows are children of this window: they go (and their objects with them) before the frames.
void CMultiMng::ReleaseHostedPrograms() { m_hostedPrograms.reset(); }

void CMultiMng::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, m_backColor);
}

void CMultiMng::OnKillFocus(CWnd* next) {
    CMultiPanel::OnKillFocus(next);
    Invalidate();
}

// Geometry.

void CMultiMng::SetAreaGeometry(int left, int top, int width, int height) {
    SetLeft(left);
    SetTop(top);
    SetWidth(width);
    SetHeight(height);
    if (m_buttonFrame) m_buttonFrame->SetAreaRect(width, height);
    m_layoutPending = 1;
}

CRect CMultiMng::GetAreaRect() const {
    CRect area = m_windowRect;
    area.bottom -= BUTTON_BAR_HEIGHT;
    if (area.bottom < area.top) area.bottom = area.top;
    return area;
}

void CMultiMng::UpdateLayout() {
    if (!m_hWnd) return;
    MoveWindow(m_windowRect, true);
    GetActiveIndex();
    if (m_buttonFrame) m_buttonFrame->ShowAndPlace();
    RelayoutLists();
}

void CMultiMng::ShowManager() {
    if (m_hWnd && !IsWindowVisible()) ShowWindow(SW_SHOW);
}

// Slots.

int CMultiMng::GetActiveIndex() {
    if (m_activeIndex < 0 || m_activeIndex > 3) m_activeIndex = 0;
    return m_activeIndex;
}

CMultiFrame* CMultiMng::GetActiveFrame() {
    CMultiFrame* frame = m_frames[GetActiveIndex()].get();
    return frame && frame->IsWindow() ? frame : nullptr;
}

int32_t CMultiMng::GetActiveCellHeight() {
    CMultiFrame* frame = GetActiveFrame();
    if (!frame) return 0;
    int32_t values[2] = {};
    frame->GetFrameValues(values);
    return values[1];
}

void CMultiMng::SelectActiveSlot(CMultiFrame* frame) {
    CMultiFrame* current = GetActiveFrame();
    if (!current || !frame) return;
    for (int slot = 0; slot < 4; ++slot) {
        if (m_frames[slot].get() != frame) continue;
        if (slot == m_activeIndex) return;
        m_activeIndex = slot;
        current->SetFocusToContent(0);
        frame->SetFocusToContent(1);
        return;
    }
}

void CMultiMng::ResetOtherInputs(int slot) {
    for (int i = 0; i < 4; ++i)
        if (i != slot && m_frames[i]) m_frames[i]->ResetOperationMode();
}

int CMultiMng::GetActiveKeyMask() {
    CMultiFrame* frame = GetActiveFrame();
    return frame ? frame->GetKeyMaskIndex() : 0;
}

HWND CMultiMng::GetActiveContentWnd() {
    CMultiFrame* frame = GetActiveFrame();
    return frame ? frame->GetContentWnd() : nullptr;
}

int CMultiMng::GetActiveContentKind() {
    CMultiFrame* frame = GetActiveFrame();
    return frame && frame->GetContentWnd() ? frame->GetContentKind() : 0;
}

int CMultiMng::GetActiveOperationMode() {
    CMultiFrame* frame = GetActiveFrame();
    return frame ? frame->GetOperationMode() : CMultiFrame::kModeNone;
}

void CMultiMng::ShowStateMessage(const uint8_t* record) {
    if (CMultiFrame* frame = GetActiveFrame()) frame->ShowStateMessage(record);
}

void CMultiMng::OnTouchDown(HWND window, int x, int y) {
    for (auto& frame : m_frames)
        if (frame && frame->OnTouchDown(window, x, y) == 0) return;
}

// The release and the cancellation go to the slot that holds the gesture.
void CMultiMng::OnTouchUp(int x, int y, int given) {
    if (CMultiFrame* frame = GetFrame(CMultiTouchMng().GetCurrent().slot)) frame->OnTouchUp(x, y, given);
}

void CMultiMng::CancelTouchGesture() {
    if (CMultiFrame* frame = GetFrame(CMultiTouchMng().GetCurrent().slot)) frame->CancelTouchGesture();
}

void CMultiMng::CancelTouchInput() {
    for (auto& frame : m_frames)
        if (frame) frame->CancelTouchInput();
}

// Focus.

int CMultiMng::EnterArea(uint16_t flags) {
    if (m_cursorPending) {
        RequestAreaCursor(6, 0, 0);
        m_cursorPending = 0;
        return 0;
    }
    if (flags & 0x4000) {
        SetAreaFocus(1);
        return 0;
    }
    for (int slot = 0; slot < 4; ++slot)
        if (m_frames[slot]) m_frames[slot]->ShowSlot(slot == GetActiveIndex() ? 1 : 0, flags);
    if (m_buttonFrame) m_buttonFrame->SetActiveLook();
    m_buttonsFocused = 0;
    return 0;
}

int CMultiMng::LeaveArea(uint16_t flags) {
    CMultiFrame* active = GetActiveFrame();
    if (!active) return -1;
    int result = active->Deactivate(1, flags);
    SetAreaFocus(0);
    if (m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_PP_LAYOUT_FLAG, 2, 0);
    if (result != 0) return result;
    if (m_buttonFrame) m_buttonFrame->SetInactiveLook();
    for (auto& frame : m_frames)
        if (frame && frame.get() != active) frame->Deactivate(0, flags);
    return 0;
}

void CMultiMng::RefocusArea(int flag) {
    if (flag == 0) {
        if (CMultiFrame* frame = GetActiveFrame()) frame->ShowSlot(1, 0);
        m_buttonsFocused = 0;
        SendKeyMode(-1);
        IPendantApp* app = PendantApp();
        if (app && app->IsKeyHeld(VK_TAB)) SendKeyMode(-1);
    } else if (flag == 1) {
        if (m_buttonFrame && m_buttonFrame->FocusFirstButton()) FocusButtonFrame();
    }
}

void CMultiMng::FocusButtonFrame() {
    m_buttonsFocused = 1;
    SendKeyMode(1);
}

LRESULT CMultiMng::SendInputActive(int flag) {
    return m_owner && m_owner->m_hWnd ? m_owner->SendMessage(WM_PP_INPUT_ACTIVE, flag, 0) : 0;
}

int CMultiMng::IsRemoteActive() const {
    if (!m_owner || !m_owner->m_hWnd) return 0;
    return m_owner->SendMessage(WM_PP_COMMAND, PP_CMD_REMOTE_ACTIVE, 0) == 1 ? 1 : 0;
}

void CMultiMng::NotifyRemoteServer(int kind) {
    if (m_owner && m_owner->m_hWnd) m_owner->SendMessage(WM_PP_COMMAND, PP_CMD_REMOTE_SETTING, kind);
}

LRESULT CMultiMng::SendKeypadShown(int shown) {
    return m_owner && m_owner->m_hWnd ? m_owner->SendMessage(WM_PP_KEYPAD_SHOWN, shown, 0) : 0;
}

LRESULT CMultiMng::SendKeyMode(int mode) {
    if (mode == -1) mode = GetActiveKeyMask();
    return m_owner && m_owner->m_hWnd ? m_owner->SendMessage(WM_PP_KEY_MODE, static_cast<WPARAM>(mode), 0)
                                      : 0;
}

void CMultiMng::OnLampChanged() {
    int lamp = m_link.lamps.IsLampOn(3) ? 1 : 0;
    if (lamp == m_lamp3) return;
    m_lamp3 = lamp;
    if (lamp)
        SendInputActive(0);
    else if (m_instMenu)
        m_instMenu->SetKeepOpen(0);
}

// Input: every request goes to the active slot's main pane; the buttons are off while it is open.

void CMultiMng::SetInputRequest(int type, const uint8_t* record, uint16_t) {
    if (CMultiFrame* frame = GetActiveFrame()) frame->SetInputRequest(type, record);
}

void CMultiMng::StartInput() {
    SetButtonMode(0);
    if (CMultiFrame* frame = GetActiveFrame()) frame->StartInput();
}

void CMultiMng::OnInputEnd(const uint8_t* record, uint16_t code) {
    if (record && EndInstructionInput(record, code)) return;
    if (CMultiFrame* frame = GetActiveFrame()) frame->OnInputEnd(record);
}

int CMultiMng::EndInput(int mode) {
    CMultiFrame* frame = GetActiveFrame();
    int result = frame ? frame->EndInput(mode) : 0;
    SetButtonMode(1);
    m_buttonsFocused = 0;
    return result;
}

int CMultiMng::GetActiveInputType() {
    CMultiFrame* frame = GetActiveFrame();
    return frame ? frame->GetInputType() : 0;
}

void CMultiMng::ResetActiveInput() {
    if (CMultiFrame* frame = GetActiveFrame()) frame->ResetOperationMode();
}

// Button bar.

void CMultiMng::SetButtonInfo(const uint8_t* record) {
    m_armed = 0;
    int any = m_buttonFrame ? m_buttonFrame->SetButtonInfo(record) : 0;
    if (!any && m_buttonsFocused) RefocusArea(0);
}

void CMultiMng::SetButtonMode(int mode) {
    m_armed = 0;
    if (m_buttonFrame) m_buttonFrame->SetButtonMode(mode);
}

void CMultiMng::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if ((key == VK_RETURN || key == VK_SPACE) && (flags & 0x4000)) return;
    if (m_buttonFrame && ((key == VK_RETURN && m_buttonFrame->HasButtonCode(kEnterCode)) ||
                          (key == VK_ESCAPE && m_buttonFrame->HasButtonCode(kEscCode))))
        m_armed = 1;
    CMultiPanel::OnKeyDown(key, repeat, flags);
}

void CMultiMng::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    if ((key == VK_RETURN || key == VK_ESCAPE) && m_armed) {
        uint16_t code = key == VK_RETURN ? kEnterCode : kEscCode;
        if (m_buttonFrame && m_buttonFrame->HasButtonCode(code) && m_owner && m_owner->m_hWnd) {
            PostItemInWParam(m_owner->m_hWnd, WM_PP_AREA_BUTTON, std::make_unique<CAreaButtonCode>(code));
        }
        m_armed = 0;
    }
    CMultiPanel::OnKeyUp(key, repeat, flags);
}

LRESULT CMultiMng::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND layout = GetLayoutWnd();
    switch (message) {
    case WM_PP_KEY_PULSE:
        if (layout) ::PostMessageW(layout, message, reinterpret_cast<WPARAM>(m_hWnd), lParam);
        return 0;
    case WM_PP_AREA_BUTTON:
        // The token travels on, its record now the layout window's.
        ForwardPosted<CAreaButtonCode>(layout, message, wParam, lParam, wParam);
        return 0;
    case WM_PP_INPUT_RESULT:
        ForwardPosted<InputResult>(layout, message, wParam, 0, wParam);
        return 0;
    case WM_PP_AREA_COMMAND:
    case WM_PP_APP_NOTICE:
        if (layout) ::PostMessageW(layout, WM_PP_COMMAND, wParam, lParam);
        return 0;
    case WM_PP_LOCKED_INPUT:
        return layout && ::PostMessageW(layout, message, wParam, lParam) ? 0 : -1;
    case WM_PP_INST_MENU:
        return OnInstMenuEvent(wParam, lParam);
    case WM_PP_TAG_LIST:
        return OnTagListEvent(wParam, lParam);
    default:
        return CMultiPanel::WindowProc(message, wParam, lParam);
    }
}

// Fonts.

void CMultiMng::ReadFontSettings() {
    for (int slot = 0; slot < 4; ++slot) {
        m_fontSize[slot] = 2;
        m_fontBold[slot] = 0;
    }
    CFile file;
    if (file.Open(kPendantSettingsFile, CFile::modeRead | CFile::shareDenyNone)) {
        for (int slot = 0; slot < 4; ++slot) {
            wchar_t key[32];
            std::swprintf(key, 32, L"%ls_%d", L"FONT_SIZE", slot);
            file.SeekToBegin();
            CString size = ReadProfileValue(file, kFontSection, key);
            std::swprintf(key, 32, L"%ls_%d", L"FONT_BOLD", slot);
            file.SeekToBegin();
            CString bold = ReadProfileValue(file, kFontSection, key);
            auto view = [](const CString& s) {
                return std::u16string_view(reinterpret_cast<const char16_t*>(s.GetString()),
                                           static_cast<size_t>(s.GetLength()));
            };
            m_fontSize[slot] = ParseSlotFontValue(view(size), 3, 2);
            m_fontBold[slot] = ParseSlotFontValue(view(bold), 1, 0);
        }
        file.Close();
    }
    for (int slot = 0; slot < 4; ++slot)
        m_link.status.SetAreaFontStatus(static_cast<uint8_t>(FontSizeStatusCode(m_fontSize[slot])),
                                        m_fontBold[slot], slot);
}

void CMultiMng::WriteFontSettings() {
    ::CreateDirectoryW(L"DiskOnChip", nullptr);
    ::CreateDirectoryW(L"DiskOnChip\\PP_Sys", nullptr);
    ::SetFileAttributesW(kPendantSettingsFile, FILE_ATTRIBUTE_NORMAL);
    for (int slot = 0; slot < 4; ++slot) {
        wchar_t key[32], value[16];
        std::swprintf(key, 32, L"%ls_%d", L"FONT_SIZE", slot);
        std::swprintf(value, 16, L"%d", m_fontSize[slot]);
        WriteProfileValue(kFontSection, key, value);
        std::swprintf(key, 32, L"%ls_%d", L"FONT_BOLD", slot);
        std::swprintf(value, 16, L"%d", m_fontBold[slot]);
        WriteProfileValue(kFontSection, key, value);
    }
}

void CMultiMng::SetSlotFont(int slot, int size, int bold) {
    if (slot < 0 || slot > 3) return;
    m_fontSize[slot] = size;
    m_fontBold[slot] = bold;
    if (CMultiFrame* frame = m_frames[slot].get()) {
        frame->SetFontSize(size);
        frame->SetBold(bold);
        frame->Redraw(1);
    }
    m_link.status.SetAreaFontStatus(static_cast<uint8_t>(FontSizeStatusCode(size)), bold, slot);
}

int CMultiMng::GetActiveFontSize() {
    CMultiFrame* frame = GetActiveFrame();
    return frame ? frame->GetFontSize() : 2;
}

int CMultiMng::GetActiveFontBold() {
    CMultiFrame* frame = GetActiveFrame();
    return frame ? frame->GetBold() : 0;
}

void CMultiMng::ResetFonts() {
    for (int slot = 0; slot < 4; ++slot) SetSlotFont(slot, 2, 0);
    WriteFontSettings();
}

void CMultiMng::OnLanguageChanged(const wchar_t* face) {
    if (face && *face) m_faceName = face;
    // The lines first: the slots then draw them in the new code page and face.
    if (m_store) m_store->ReconvertAllLines();
    for (auto& frame : m_frames)
        if (frame) frame->OnLanguageChanged();
    if (m_buttonFrame) m_buttonFrame->RequestFontRebuild(1);
    if (m_instMenu) m_instMenu->SetFontName(m_faceName.c_str());
    m_layoutDlg.SetFaceName(m_faceName.c_str());
}

// Data store.

void CMultiMng::InitDataStore() {
    m_store = std::make_unique<CMultiDataMng>();
    m_store->InitAreaDataStore();
}

void CMultiMng::FreeDataStore() {
    if (!m_store) return;
    m_store->ReleaseDataStore();
    m_store.reset();
}

// Kind buffers.

int CMultiMng::KindIndex(uint8_t kind) {
    switch (kind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

void CMultiMng::FreeKindBuffers() {
    for (KindBuffer& buffer : m_kinds) ReleaseImageSurface(buffer.dc, buffer.bitmap, buffer.previous);
}

void CMultiMng::CreateKindBuffers() {
    FreeKindBuffers();
    if (!m_hWnd) return;
    CClientDC client(this);
    for (int i = 0; i < 4; ++i) {
        KindBuffer& buffer = m_kinds[i];
        int width = 10 * 200, height = 22 * kKindLines[i];
        // A buffer that cannot be made ends the program (inside CreateImageSurface).
        if (!CreateImageSurface(&client, buffer.dc, buffer.bitmap, buffer.previous, width, height, true))
            return;
        buffer.rect = CRect(0, 0, width, height);
        buffer.cellWidth = 10;
        buffer.cellHeight = 22;
    }
}

CDC* CMultiMng::GetKindBufferDC(uint8_t kind) {
    int i = KindIndex(kind);
    return i >= 0 && m_kinds[i].dc.GetSafeHdc() ? &m_kinds[i].dc : nullptr;
}

CDC* CMultiMng::PrepareKindBuffer(uint8_t kind, CFont* font, int bold) {
    int i = KindIndex(kind);
    if (i < 0 || !font || !m_hWnd) return nullptr;
    KindBuffer& buffer = m_kinds[i];
    CClientDC client(this);
    HGDIOBJ old = client.SelectObject(font);
    if (!old) return nullptr;
    CQvMatrix matrix(&client, bold);
    client.SelectObject(old);
    // The whole ring of the widest texts, with room for the kind's margins.
    int width = std::max(1, matrix.m_cellWidth * 202 + 16);
    int height = std::max(1, matrix.GetLinePitch() * (kKindLines[i] + 1) + 16);
    if (!buffer.dc.GetSafeHdc() || buffer.rect.Width() < width || buffer.rect.Height() < height) {
        ReleaseImageSurface(buffer.dc, buffer.bitmap, buffer.previous);
        if (!CreateImageSurface(&client, buffer.dc, buffer.bitmap, buffer.previous, width, height))
            return nullptr;
        buffer.rect = CRect(0, 0, width, height);
    }
    buffer.cellWidth = matrix.m_cellWidth;
    buffer.cellHeight = matrix.m_cellHeight;
    return &buffer.dc;
}

void CMultiMng::SetKindRect(uint8_t kind, const CRect& rect) {
    int i = KindIndex(kind);
    if (i >= 0) m_kinds[i].visible = rect;
}

CRect CMultiMng::GetKindRect(uint8_t kind) const {
    int i = KindIndex(kind);
    return i >= 0 ? m_kinds[i].visible : CRect();
}

void CMultiMng::SetKindOrigin(uint8_t kind, int x, int y) {
    int i = KindIndex(kind);
    if (i < 0) return;
    m_kinds[i].origin = CPoint(x, y);
    m_kinds[i].base = CPoint(x, y);
}

void CMultiMng::MoveKindOrigin(uint8_t kind, int dx, int dy) {
    int i = KindIndex(kind);
    if (i < 0) return;
    KindBuffer& buffer = m_kinds[i];
    int left = buffer.visible.left, top = buffer.visible.top;
    buffer.origin.x = std::clamp(static_cast<int>(buffer.base.x) + dx, left,
                                 std::max(left, static_cast<int>(buffer.visible.right)));
    buffer.origin.y = std::clamp(static_cast<int>(buffer.base.y) + dy, top,
                                 std::max(top, static_cast<int>(buffer.visible.bottom)));
}

CPoint CMultiMng::GetKindOrigin(uint8_t kind) const {
    int i = KindIndex(kind);
    return i >= 0 ? m_kinds[i].origin : CPoint();
}
