// The slot frame's controller-drawn panes: making and destroying them, setting up a drawing, showing it
// at the update, activation and the operation mode, and the finger on the slot.
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/base/portable/RecordView.h"
#include "VpxMain/pane/CJobInputBuff.h"
#include "VpxMain/hosted/CMultiApp.h"
#include "VpxMain/generalarea/CMultiFrame.h"
#include "VpxMain/generalarea/CMultiMainWnd.h"
#include "VpxMain/generalarea/CMultiMng.h"
#include "VpxMain/pane/CMultiSubWnd.h"
#include "VpxMain/generalarea/CMultiTitle.h"
#include "VpxMain/pane/CMultiTouchMng.h"
#include "VpxMain/pane/portable/CMultiDataMng.h"
#include "VpxMain/generalarea/portable/GeneralAreaRules.h"
#include "VpxMain/transfer/portable/RequestCodes.h"
#include "ui/base/portable/PendantMessages.h"

namespace {

// Reads three bytes in a row. The regions start four bytes apart (16, 20, 24, 28), so the fourth
// byte of each is not read here.
PaneRegion RegionAt(const RecordView& r, size_t offset) {
    return {r.U8(offset), r.U8(offset + 1), r.U8(offset + 2)};
}

} // namespace

// The slot index is stored even when the manager has no window yet. Pane objects from an earlier
// call are kept, so a repeated call makes no second title, but it does call the main pane's
// CreateWnd again. The sub window and the job input buffer are made only after that call succeeds.
void CMultiFrame::CreatePanes(uint8_t slot) {
    m_slot = slot;
    if (!m_manager || !m_manager->m_hWnd) return;
    if (!m_title) {
        m_title = std::make_unique<CMultiTitle>(this);
        m_title->CreateWnd(m_manager);
    }
    if (!m_mainPane) {
        m_mainPane = std::make_unique<CMultiMainWnd>(this);
        m_windowName = L"Multi Window";
    }
    if (m_mainPane->CreateWnd(m_manager, m_windowName.c_str())) {
        m_mainPane->CreateSubWnd();
        m_mainPane->CreateJobInputBuff();
    }
}

// Each window is destroyed while its object still exists, and the companions go before the main
// pane because they are reached through it. Both pointers end up null, so a second call does
// nothing and CreatePanes can start afresh.
void CMultiFrame::DestroyPaneWindows() {
    if (m_title && m_title->m_hWnd) m_title->DestroyWindow();
    m_title.reset();
    if (m_mainPane) {
        m_mainPane->DestroySubWnd();
        m_mainPane->DestroyJobInputBuff();
        if (m_mainPane->m_hWnd) m_mainPane->DestroyWindow();
    }
    m_mainPane.reset();
}

void CMultiFrame::DestroyPanes() {
    DestroyPaneWindows();
    if (!IsLampOn(3)) RequestAreaClosed();
}

HWND CMultiFrame::GetContentWnd() const {
    if (m_contentKind == SLOT_CONTENT_HOSTED || m_contentKind == SLOT_CONTENT_PROGRAM)
        return m_hostedApp ? m_hostedApp->m_hWnd : nullptr;
    return m_mainPane ? m_mainPane->m_hWnd : nullptr;
}

// A set bit hides its part: with only WINAREA_KIND_SUB set, the sub window is turned off and the
// other three parts are turned on.
void CMultiFrame::ShowParts(uint8_t partOffBits) {
    if (m_title) m_title->SetShowFlag(!(partOffBits & WINAREA_KIND_TITLE));
    if (m_mainPane) {
        m_mainPane->SetShowFlag(!(partOffBits & WINAREA_KIND_MAIN));
        m_mainPane->SetSubWndShown(!(partOffBits & WINAREA_KIND_SUB));
        m_mainPane->SetJobInputBuffShown(!(partOffBits & WINAREA_KIND_JOBBUF));
    }
}

// The title bit wins when several bits are set. The rectangle stays empty when the pane asked for
// does not exist.
void CMultiFrame::GetPaneRect(uint8_t kindBits, CRect& out) const {
    out.SetRectEmpty();
    if (kindBits & WINAREA_KIND_TITLE) {
        if (m_title) out = m_title->GetPanelRect();
    } else if (m_mainPane) {
        out = m_mainPane->GetCompanionRect(kindBits);
    }
}

// The kind is compared as a whole, so each call places one pane and a combination of bits places
// none.
void CMultiFrame::PlaceKind(uint8_t kind, int x, int y, int store) {
    if (kind == WINAREA_KIND_TITLE && m_title) m_title->PlaceWindow(x, y, store);
    if (kind == WINAREA_KIND_MAIN && m_mainPane) m_mainPane->PlaceWindow(x, y, store);
    if (kind == WINAREA_KIND_SUB && m_mainPane && m_mainPane->IsSubWndShown())
        m_mainPane->PlaceSubWnd(x, y, store);
    if (kind == WINAREA_KIND_JOBBUF && m_mainPane && m_mainPane->IsJobInputBuffShown())
        m_mainPane->PlaceJobInputBuff(x, y, store);
}

// The pane is made visible even when it is lowered, because SWP_SHOWWINDOW applies to both
// directions. SWP_NOACTIVATE leaves the activation where it is.
void CMultiFrame::RaiseMainPane(int top) {
    if (!m_mainPane || !m_mainPane->m_hWnd) return;
    m_mainPane->SetWindowPos(top ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

CKBDLG* CMultiFrame::GetKeyboard() const {
    return m_mainPane && m_mainPane->m_hWnd ? m_mainPane->GetKeyboard() : nullptr;
}

// The answer for an open input or keypad is -1, not 1, so callers must test for nonzero.
int CMultiFrame::IsInputOpen() const {
    if (m_title && (m_title->IsInputOpen() || m_title->IsKeypadOpen())) return -1;
    if (m_mainPane && (m_mainPane->IsInputOpen() || m_mainPane->IsKeypadOpen())) return -1;
    return 0;
}

// Byte 12 of the record names the planes that bring data, and the regions stand at 16 (title), 20
// (main), 24 (sub window) and 28 (job input buffer). A layout answer of 1 means that the panes
// must be shown anew, and 0xFFFF ends the setup. Planes that changed without being named in the
// record are collected in m_freshKinds, which UpdatePanes adds to the next update.
void CMultiFrame::SetupControllerWindow(const uint8_t* record) {
    if (!record) return;
    // A controller drawing replaces a hosted program, so the slot gives that up before the panes
    // are laid out.
    DetachHostedWnd();
    RecordView r(record);
    const uint8_t planes = r.U8(12);
    const uint8_t windowFlags = r.U8(15);
    CMultiDataMng store;
    auto storeKind = [&](uint8_t kind, const PaneRegion& region) {
        // Only the stored count is clamped; the region keeps its own count, and that is what the
        // layout calls below receive.
        uint8_t lines = ClampPlaneLines(kind, region.lineCount);
        store.SetLineCount(kind, m_slot, lines);
        store.SetKindParams(kind, m_slot, windowFlags, region.firstColumn, region.firstLine, lines);
    };
    int result = 0;
    if (m_title && m_title->GetShowFlag() && (planes & WINAREA_KIND_TITLE)) {
        PaneRegion title = RegionAt(r, 16);
        storeKind(WINAREA_KIND_TITLE, title);
        result = m_title->SetLayout(title.lineCount);
        m_title->DrawRegion(title);
    }
    if (!m_mainPane) return;
    // The main pane's layout depends on the title's height, so it is redone for each record while
    // there is a title object. A hidden or missing title counts as height 0. The answer replaces
    // the one from the title's own layout.
    if (m_title || m_mainPane->NeedsRelayout()) {
        int titleHeight = m_title && m_title->GetShowFlag() ? m_title->GetPanelRect().Height() : 0;
        result = m_mainPane->SetLayout(titleHeight, m_mainPane->NeedsRelayout());
        if (result == 0xFFFF) return;
        m_mainPane->SetRelayout(0);
    }
    // After a changed layout the main pane is drawn even if the record names only the title. It is
    // then marked as fresh, since the following update may not name it either.
    if (result == 1 || (planes & WINAREA_KIND_MAIN)) {
        PaneRegion main = RegionAt(r, 20);
        storeKind(WINAREA_KIND_MAIN, main);
        m_mainPane->DrawRegion(main);
        if (result == 1 && !(planes & WINAREA_KIND_MAIN)) m_freshKinds |= WINAREA_KIND_MAIN;
    }
    // The job input buffer comes first: the sub window stands on top of it.
    if (m_mainPane->IsJobInputBuffShown()) {
        // Without new data the buffer is laid out with the line count stored for this slot
        // earlier. A change then marks the buffer and the main pane; in the other branch the
        // record itself names the buffer, so only the main pane needs the mark.
        if (!(planes & WINAREA_KIND_JOBBUF)) {
            int job = m_mainPane->LayoutJobInputBuff(store.GetLineCount(WINAREA_KIND_JOBBUF, m_slot));
            if (job == 0xFFFF) return;
            if (job == 1) m_freshKinds |= WINAREA_KIND_JOBBUF | WINAREA_KIND_MAIN;
        } else {
            PaneRegion job = RegionAt(r, 28);
            storeKind(WINAREA_KIND_JOBBUF, job);
            int laid = m_mainPane->LayoutJobInputBuff(job.lineCount);
            if (laid == 0xFFFF) return;
            if (laid == 1) m_freshKinds |= WINAREA_KIND_MAIN;
            m_mainPane->SetJobLineData(job);
        }
    }
    // The sub window follows the same pattern as the job input buffer: the stored line count when
    // the record has no data for it, the record's region otherwise.
    if (!(planes & WINAREA_KIND_SUB)) {
        if (m_mainPane->IsSubWndShown()) {
            int sub = m_mainPane->LayoutSubWnd(store.GetLineCount(WINAREA_KIND_SUB, m_slot));
            if (sub == 0xFFFF) return;
            if (sub == 1) m_freshKinds |= WINAREA_KIND_SUB | WINAREA_KIND_MAIN;
        }
    } else {
        PaneRegion sub = RegionAt(r, 24);
        storeKind(WINAREA_KIND_SUB, sub);
        int laid = m_mainPane->LayoutSubWnd(sub.lineCount);
        if (laid == 0xFFFF) return;
        if (laid == 1) m_freshKinds |= WINAREA_KIND_MAIN;
        m_mainPane->SetSubLineData(sub);
    }
}

void CMultiFrame::UpdatePanes(uint8_t updateBits, int hidden) {
    // Over a hosted program the controller's panes stay hidden whatever the update names: shown, they
    // would lie under the program's window and could take its focus.
    if (ShowsHostedProgram()) {
        // The marks are cleared too, because they are joined to the update bits below and would
        // bring the panes up over the program.
        m_freshKinds = 0;
        updateBits = 0;
    }
    int titleHeight = 0;
    if (m_title) {
        if (updateBits & WINAREA_KIND_TITLE) m_title->Update();
        if (m_title->GetShowFlag()) titleHeight = m_title->GetPanelRect().Height();
    }
    if (m_mainPane) {
        // Fresh kinds count as if the update had named them. With updateBits naming the title and
        // fresh marks for the sub window and the main pane, all three are brought up to date. The
        // marks serve one update and are then cleared.
        const uint8_t bits = updateBits | m_freshKinds;
        if (bits & WINAREA_KIND_MAIN) m_mainPane->UpdateLayout(titleHeight);
        if (bits & WINAREA_KIND_SUB) m_mainPane->ShowSubWnd();
        if (bits & WINAREA_KIND_JOBBUF) m_mainPane->ShowJobInputBuff();
        m_freshKinds = 0;
    }
    if ((updateBits & WINAREA_KIND_TITLE) && m_title && m_title->m_hWnd) m_title->UpdateWindow();
    // Only kinds named by the update itself are painted at once; panes that came in through the
    // fresh marks alone wait for their normal paint message.
    if ((updateBits & (WINAREA_KIND_MAIN | WINAREA_KIND_SUB | WINAREA_KIND_JOBBUF)) && m_mainPane &&
        m_mainPane->m_hWnd)
        m_mainPane->UpdateWindow();
    // The hosted window follows the hidden argument whatever the update bits say. It is shown
    // before NotifyLayout, and then painted at once rather than with the next paint message.
    if (m_hostedApp) {
        if (hidden) {
            m_hostedApp->ShowApp(0);
        } else {
            m_hostedApp->ShowApp(1);
            m_hostedApp->NotifyLayout();
        }
        if (m_hostedApp->m_hWnd) {
            m_hostedApp->Invalidate();
            m_hostedApp->UpdateWindow();
        }
    }
}

// Without a main pane window the title is left alone as well. Showing respects the show flags and
// does nothing if the main pane is already visible; hiding ignores the flags. SW_SHOWNA shows the
// windows without activating them.
void CMultiFrame::ShowPanes(int show) {
    if (!m_mainPane || !m_mainPane->m_hWnd) return;
    if (show) {
        if (!m_mainPane->IsWindowVisible() && m_mainPane->GetShowFlag()) {
            m_mainPane->ShowWindow(SW_SHOWNA);
            if (m_title && m_title->m_hWnd && m_title->GetShowFlag()) m_title->ShowWindow(SW_SHOWNA);
        }
    } else {
        m_mainPane->ShowWindow(SW_HIDE);
        if (m_title && m_title->m_hWnd) m_title->ShowWindow(SW_HIDE);
    }
}

// The title hears of the change even while the main pane has no window. The state font, the hosted
// program and the remote server are reached only when that window exists.
void CMultiFrame::RedrawPanes(int kind) {
    if (!m_mainPane) return;
    if (m_title && m_title->m_hWnd) m_title->SetFontsChanged(kind);
    if (!m_mainPane->m_hWnd) return;
    RemakeStateFont();
    if (m_hostedApp) m_hostedApp->NotifySettingChanged(kind);
    m_mainPane->SetFontsChanged(kind);
    if (m_manager && m_manager->IsRemoteActive()) m_manager->NotifyRemoteServer(kind);
}

// Activation.

// The border's look; the title's follows the manager's active slot (SetFocusToContent).
void CMultiFrame::SetActiveFlag(int active) { m_active = active; }

bool CMultiFrame::ShowsHostedProgram() const {
    return m_contentKind == SLOT_CONTENT_HOSTED || m_contentKind == SLOT_CONTENT_PROGRAM;
}

// A null hosted pointer stays null through the cast, so an answer other than null also proves that
// the object behind it exists. SetContentFocusState relies on this when it uses the member without
// another test.
CMultiWnd* CMultiFrame::ContentPane() const {
    CMultiWnd* pane = ShowsHostedProgram() ? static_cast<CMultiWnd*>(m_hostedApp) : m_mainPane.get();
    return pane && pane->m_hWnd ? pane : nullptr;
}

int CMultiFrame::SetContentFocusState(int focus, uint16_t flags) {
    if (!ContentPane()) return 0;
    // The hosting window's own answer also tells its program (TELA_ACTIVE, VPX2EXE_CONTROL_CMD, command 5).
    return ShowsHostedProgram() ? m_hostedApp->SetFocusState(focus, flags)
                                : m_mainPane->SetFocusState(focus, flags);
}

// Returns 1 when the slot is to count as active and 0 when it is not; SetActive turns this into
// the border's look. For example, type 5 makes the requested mode kModeInput, stores 5 as the
// operation mode and returns 1. Type 4 sets both modes to kModeNone and returns 0. An unknown type
// returns 1 and changes no mode.
int CMultiFrame::SetOperationMode(int type, int flags, int value) {
    // Over a hosted program the panes are hidden: the focus and the modes belong to the hosting window.
    CMultiWnd* target = ContentPane();
    if (!target) return 0;
    // An open input takes precedence over the wanted type: the slot counts as active, and the
    // operation mode and its value stay as they were.
    if (target->FocusOpenInput()) {
        m_requestedMode = kModeInput;
        return 1;
    }
    // The old mode is kept because leaving mode 9 has to repaint that companion, which no longer
    // holds the mode.
    const uint8_t old = m_operationMode;
    switch (type) {
    case 0:
    case 4:
        m_requestedMode = kModeNone;
        break;
    case 3:
    case 5:
    case 7:
    case 8:
        m_requestedMode = kModeInput;
        break;
    case 1:
    case 2:
    case 6:
    case 9:
    case kModeNone:
        m_requestedMode = static_cast<uint8_t>(type);
        break;
    default:
        return 1;
    }
    m_modeValue = static_cast<uint8_t>(value);
    if (m_requestedMode == kModeNone) {
        m_operationMode = kModeNone;
        if (old == 9) target->RepaintCompanion(9);
        return 0;
    }
    // The operation mode keeps the exact type, while the requested mode above holds the group it
    // falls into.
    m_operationMode = static_cast<uint8_t>(type);
    if (m_operationMode == 1) {
        // The manager refocuses first, so the SetFocus call below has the last word. Bit 0 of the
        // flags prefers a visible title; otherwise the content pane takes the focus, if it is
        // visible.
        if (m_manager) m_manager->RefocusArea(0);
        if ((flags & 1) && m_title && m_title->m_hWnd && m_title->IsWindowVisible())
            m_title->SetFocus();
        else if (target->IsWindowVisible())
            target->SetFocus();
        if (old == 9) target->RepaintCompanion(9);
    } else {
        if (m_operationMode == 9 || m_operationMode == 2) SendKeyMode(-1);
        // The two arguments say which companion holds the mode: type 9 passes true and false, type
        // 2 the reverse, and type 3 passes false twice.
        target->RefreshCompanions(m_operationMode == 9, m_operationMode == 2);
    }
    return 1;
}

// The border is repainted even if its look did not change. A hosted program also gets focus state
// 1 for each type that leaves the slot active, not just for mode 1.
int CMultiFrame::SetActive(int type, int flags, int value) {
    SetActiveFlag(SetOperationMode(type, flags, value) == 1 ? 1 : 0);
    if (m_active && ShowsHostedProgram() && m_hostedApp) m_hostedApp->SetFocusState(1, 0);
    if (m_hWnd) Invalidate();
    return m_active;
}

void CMultiFrame::ShowSlot(int flag, uint16_t flags) {
    if (!m_hWnd) return;
    // An open input lets the focus step run even while the frame itself is hidden.
    const bool inputOpen = m_mainPane && m_mainPane->m_hWnd && m_mainPane->GetInputType() != 0;
    if (IsWindowVisible() || inputOpen) {
        // Without a content window the method ends here, so a visible slot with nothing to focus
        // does not take on the active look.
        if (!ContentPane()) return;
        // With bit 0x200 the focus goes only to a slot that has a requested mode. If that is 255,
        // bit 0x2000 together with flag sets it to 1 first. Without 0x200, flag alone decides.
        if (flags & 0x200) {
            if (m_requestedMode != 255) {
                SetContentFocusState(1, flags);
            } else if ((flags & 0x2000) && flag) {
                m_requestedMode = 1;
                SetContentFocusState(1, flags);
            }
        } else if (flag) {
            SetContentFocusState(1, flags);
        }
    }
    // This also runs for a hidden slot without an open input: it gets no focus state, yet its
    // border turns active.
    if (!m_active) {
        SetActiveFlag(1);
        Invalidate();
    }
}

// Returns 0 when the content accepted the loss of focus, or when a visible slot is left with flag
// 0; otherwise -1. A hidden slot therefore answers -1 even though its active look is still removed
// below.
int CMultiFrame::Deactivate(int flag, uint16_t flags) {
    if (!m_hWnd) return -1;
    int result = -1;
    if (IsWindowVisible() && flag) {
        if (!ContentPane()) return -1;
        result = SetContentFocusState(0, flags) != 0 ? 0 : -1;
    } else if (IsWindowVisible()) {
        if (m_hostedApp && m_contentKind == SLOT_CONTENT_HOSTED) m_hostedApp->NotifyInactive();
        result = 0;
    }
    if (m_active) {
        SetActiveFlag(0);
        Invalidate();
    }
    return result;
}

// Only the value 1 activates; any other flag takes the active look away and sends the windows to
// the back. Without a content window nothing changes, not even the title's look.
int CMultiFrame::SetFocusToContent(int flag) {
    HWND content = GetContentWnd();
    if (!content) return 0;
    const bool hosted = ShowsHostedProgram() && m_hostedApp;
    if (flag == 1) {
        if (m_title) m_title->SetActiveLook(1);
        if (m_mainPane && m_mainPane->m_hWnd) m_mainPane->SetFocusState(1, 0x100);
        // A hosted program takes the focus itself once it hears that its slot is the active one; the hidden
        // panes under it never get it.
        if (hosted)
            m_hostedApp->NotifyActive(1, m_active);
        else if (m_active)
            ::SetFocus(content);
        return m_manager ? static_cast<int>(m_manager->SendKeyMode(-1)) : 0;
    }
    // HWND_BOTTOM puts a window below its siblings, so the one moved last ends lowest. Among
    // windows with the same parent the order becomes frame, title, content from top to bottom, and
    // a different order of calls would change it.
    if (m_hWnd) SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (m_title) {
        m_title->SetActiveLook(0);
        if (m_title->m_hWnd)
            m_title->SetWindowPos(HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    if (hosted) m_hostedApp->NotifyActive(0, m_active);
    ::SetWindowPos(content, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

// The touch is ignored while the select menu is open. The mode is set at once but the focus
// command is posted, so the mode is already in place when the command is handled.
void CMultiFrame::SelectPart(uint8_t mode, uint8_t value) {
    if (m_manager && m_manager->IsSelectMenuOpen()) return;
    SetMode(mode, value);
    // The layout window moves the focus to the general area (posted on through the manager).
    if (m_manager && m_manager->m_hWnd) m_manager->PostMessage(WM_PP_AREA_COMMAND, PP_CMD_FOCUS, 0);
}

// Touch.

int CMultiFrame::OnTouchDown(HWND window, int /*x*/, int /*y*/) {
    // The answer -1 stands for a missing main pane, as in CancelTouchInput.
    return m_mainPane ? m_mainPane->DismissPopups(window) : -1;
}

int CMultiFrame::CancelTouchInput() { return m_mainPane ? m_mainPane->CancelTouchInput() : -1; }

// The pane is chosen by the kind recorded for the current touch, not by the coordinates. A finger
// lifted over another pane therefore still reports to the recorded one.
void CMultiFrame::OnTouchUp(int x, int y, int given) {
    const uint8_t kind = CMultiTouchMng().GetCurrent().kind;
    if (kind == WINAREA_KIND_TITLE && m_title) m_title->OnTouchUpAt(kind, x, y, given);
    if (kind == WINAREA_KIND_MAIN && m_mainPane) m_mainPane->OnTouchUpAt(kind, x, y, given);
    if (kind == WINAREA_KIND_SUB && m_mainPane && m_mainPane->IsSubWndShown())
        m_mainPane->GetSubWnd()->OnTouchUpAt(kind, x, y, given);
    if (kind == WINAREA_KIND_JOBBUF && m_mainPane && m_mainPane->IsJobInputBuffShown())
        m_mainPane->GetJobInputBuff()->OnTouchUpAt(kind, x, y, given);
}

// Picks the pane in the same way as OnTouchUp, including the test that a companion is shown.
void CMultiFrame::CancelTouchGesture() {
    const uint8_t kind = CMultiTouchMng().GetCurrent().kind;
    if (kind == WINAREA_KIND_TITLE && m_title) m_title->CancelGesture(kind);
    if (kind == WINAREA_KIND_MAIN && m_mainPane) m_mainPane->CancelGesture(kind);
    if (kind == WINAREA_KIND_SUB && m_mainPane && m_mainPane->IsSubWndShown())
        m_mainPane->GetSubWnd()->CancelGesture(kind);
    if (kind == WINAREA_KIND_JOBBUF && m_mainPane && m_mainPane->IsJobInputBuffShown())
        m_mainPane->GetJobInputBuff()->CancelGesture(kind);
}

void CMultiFrame::PrepareScroll() {
    if (m_touchMode == 1 && m_mainPane) m_mainPane->PrepareScroll(m_touchMode);
}

// Outside touch mode 1 nothing moves. The values are passed on as a step for the origin, not as a
// new position, so calling twice with the same values moves it twice. The main pane is only
// invalidated, so several steps can share one paint.
void CMultiFrame::SetScrollOffset(int dx, int dy) {
    if (m_touchMode != 1) return;
    m_scrollBits.scrollChanged |= WINAREA_KIND_MAIN;
    MoveKindOrigin(WINAREA_KIND_MAIN, dx, dy);
    if (m_mainPane && m_mainPane->m_hWnd) m_mainPane->Invalidate();
}

// Kind buffers of the manager.

CDC* CMultiFrame::PrepareKindBuffer(uint8_t kind, CFont* font, int bold) {
    // The buffers belong to the manager. Without one, the calls from here to MoveKindOrigin do
    // nothing, or answer with a null DC, an empty rectangle or the point 0, 0.
    return m_manager ? m_manager->PrepareKindBuffer(kind, font, bold) : nullptr;
}
void CMultiFrame::SetKindRect(uint8_t kind, const CRect& rect) {
    if (m_manager) m_manager->SetKindRect(kind, rect);
}
CRect CMultiFrame::GetKindRect(uint8_t kind) const {
    return m_manager ? m_manager->GetKindRect(kind) : CRect();
}
void CMultiFrame::SetKindOrigin(uint8_t kind, int x, int y) {
    if (m_manager) m_manager->SetKindOrigin(kind, x, y);
}
CPoint CMultiFrame::GetKindOrigin(uint8_t kind) const {
    return m_manager ? m_manager->GetKindOrigin(kind) : CPoint();
}
void CMultiFrame::MoveKindOrigin(uint8_t kind, int dx, int dy) {
    if (m_manager) m_manager->MoveKindOrigin(kind, dx, dy);
}

// Input requests: all for the main pane, while it has a window.

void CMultiFrame::SetInputRequest(int type, const uint8_t* record) {
    if (m_mainPane && m_mainPane->m_hWnd) m_mainPane->SetInputRequest(type, record);
}

void CMultiFrame::OnInputEnd(const uint8_t* record) {
    if (m_mainPane && m_mainPane->m_hWnd) m_mainPane->SetInputEnd(record);
}

void CMultiFrame::StartInput() {
    if (m_mainPane && m_mainPane->m_hWnd) m_mainPane->StartInput();
}

int CMultiFrame::EndInput(int value) {
    return m_mainPane && m_mainPane->m_hWnd ? m_mainPane->EndInput(value) : 0;
}

// The answer 0 means that no input is open, which is how ShowSlot reads the main pane's type; a
// missing window gives the same answer.
int CMultiFrame::GetInputType() const {
    return m_mainPane && m_mainPane->m_hWnd ? m_mainPane->GetInputType() : 0;
}
