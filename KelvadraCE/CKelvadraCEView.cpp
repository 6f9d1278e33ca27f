/*
 * Brings up the form around the ladder control and keeps its edit state, focus target and status
 * texts in step. The focus target is 1 for the control, 2 for the main menu and 3 for the
 * pull-down menu. Keys and clicks pass PreTranslateMessage first, which swallows them, sends them
 * straight to the control, tells the host or lets normal dispatch go on. The control answers
 * through OnControlEvent, which refreshes texts, informs the host or asks for edit state.
 * SetEditState is where edit state changes: it stores the flag, then lays out, repaints and
 * rewrites the texts from it. OnInitialUpdate has to run first, because it fetches the application
 * pointer that nearly everything here uses.
 */
#include "KelvadraCE/CKelvadraCEView.h"

#include "KelvadraCE/CControlFont.h"
#include "KelvadraCE/CKelvadraCEApp.h"
#include "KelvadraCE/CMainFrame.h"
#include "KelvadraCE/portable/ControlMembers.h"
#include "KelvadraCE/portable/EditorTextIds.h"
#include "KelvadraCE/portable/HostRequests.h"
#include "KelvadraCE/portable/StatusTexts.h"
#include "KelvadraCE/portable/ViewLayout.h"
#include "KelvadraCE/res/resource.h"
#include "classlib/AfxResource.h"
#include "shared/LadderEditorProtocol.h"
#include "shared/PostedMessage.h"
#include "shared/RelayNameFilePath.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/menus/CMainMenu.h"
#include "ui/menus/CPullDownMenu.h"

#include <algorithm>

namespace {

// The order matters: LayoutStatusLine gives entry i the rectangle i of view_layout::StatusLine.
// The same list decides which texts get the state colour and the text font.
constexpr int kStatusIds[] = {IDC_MODE_TEXT, IDC_LEVEL_TEXT, IDC_SECTION_TEXT, IDC_STEP_TEXT, IDC_LINE_TEXT};
// COLORREF stores blue, green, red from the high byte down, so 0x963228 is red 0x28, green 0x32,
// blue 0x96, a dark blue; 0xFF8080 below is a light blue.
constexpr COLORREF kActiveAreaColor = 0x963228;
constexpr COLORREF kOtherAreaColor = 0xFF8080;
constexpr int kTitleIconWidth = 35;
constexpr int kTextPointSize = 8;

RECT ToRect(const view_layout::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Key messages normally carry the generic code, but the left and right codes are accepted as well.
bool IsShiftKey(WPARAM key) { return key == VK_SHIFT || key == VK_LSHIFT || key == VK_RSHIFT; }
// The four arrow codes are consecutive (left, up, right, down), so a range test covers them.
bool IsArrowKey(WPARAM key) { return key >= VK_LEFT && key <= VK_DOWN; }

// Faces whose glyphs run larger: one point less.
int FaceSize(const CString& face, int size) {
    // The comparison is exact, including case: "Tahoma" at 8 becomes 7, while a face spelled
    // "TAHOMA" stays at 8.
    const std::wstring f = face.GetString();
    return f == L"Tahoma" || f == L"tahoma" || f == L"Courier New" ? size - 1 : size;
}

} // namespace

CKelvadraCEView::CKelvadraCEView() : CFormView(IDD_KELVADRACE_FORM) {}

CKelvadraCEView::~CKelvadraCEView() = default;

// Gives null when the parent frame is not a CMainFrame, so callers test the result before using
// it.
CMainFrame* CKelvadraCEView::Frame() const { return dynamic_cast<CMainFrame*>(GetParentFrame()); }

// The control is created before language, font and access level are handed to it, and the host
// gets TELA_WINDOW only after the brush and the draw buffer have been set up too.
void CKelvadraCEView::OnInitialUpdate() {
    CFormView::OnInitialUpdate();
    if (CMainFrame* frame = Frame()) frame->RecalcLayout();
    m_app = EditorApp();
    m_systemLine = m_userLine = 0;
    m_shiftTabLatch = false;

    // The control takes the place of the form's placeholder.
    RECT place{0, 0, 0, 0};
    // The placeholder is destroyed before the control is created, because both use the id
    // IDC_LADDER. Without a placeholder the control starts with an empty rectangle.
    if (HWND placeholder = ::GetDlgItem(m_hWnd, IDC_LADDER)) {
        ::GetWindowRect(placeholder, &place);
        // GetWindowRect answers in screen coordinates, but a child window is placed in its
        // parent's client coordinates.
        ScreenToClient(&place);
        ::DestroyWindow(placeholder);
    }
    // The sink captures this view by pointer, so the control must not outlive it; OnDestroy
    // destroys the control.
    m_control.CreateControl(this, place, IDC_LADDER,
                            [this](DISPID id, DISPPARAMS* params) { OnControlEvent(id, params); });

    m_control.SetLangNo(m_app->GetLanguageIndex(), m_app->GetLanguage());
    m_control.SetLanguage(static_cast<short>(m_app->GetLanguageIndex()));
    CreateTextFont(m_app->GetFontName(), kTextPointSize);
    m_control.SetAccessLevel(m_app->AccessLevel());
    SetColorState(0);
    CreateDrawBuffer();
    if (CMainFrame* frame = Frame()) frame->NotifyHost(WM_TELA_NOTIFY, TELA_WINDOW);
    m_alert.SetOwnerView(this);
}

// Tears down in order: timer and menus first, then the window, the control and the drawing
// objects, then the shared block, and last the messages still queued for this window.
void CKelvadraCEView::OnDestroy() {
    KillTimer(1);
    DestroyMenus();
    CFormView::OnDestroy();
    m_control.DestroyControl();
    DeleteTextFont();
    m_stateBrush.DeleteObject();
    DeleteDrawBuffer();
    CloseLadderMap();
    FreeQueuedRequests();
    FreeQueuedMenuEvents();
    if (m_app) m_app->FlushIdle();
}

// A queued request carries its record in lParam. Messages removed here no longer reach WindowProc,
// which would have taken the record over, so the record has to be dropped here.
void CKelvadraCEView::FreeQueuedRequests() {
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_HOST_REQUEST, WM_HOST_REQUEST, PM_REMOVE)) {
        // PeekMessage returns WM_QUIT whatever the filter; the frame posted it just before the view goes.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            // Leaving the loop is essential: the quit message has just been posted again, and the
            // next PeekMessage would fetch it once more, without end.
            break;
        }
        DropPosted<host_requests::Request>(msg.lParam);
    }
}

LRESULT CKelvadraCEView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HOST_REQUEST) {
        // TakePosted turns the raw lParam back into an owned record, and OnHostRequest receives
        // that ownership.
        OnHostRequest(TakePosted<host_requests::Request>(message, lParam));
        return 0;
    }
    if (message == WM_PP_MAIN_MENU) return OnMainMenuNotify(wParam, lParam);
    if (message == WM_PP_PULLDOWN) return OnPullDownNotify(wParam, lParam);
    return CFormView::WindowProc(message, wParam, lParam);
}

void CKelvadraCEView::OnSize(UINT type, int cx, int cy) { CFormView::OnSize(type, cx, cy); }

// Layout ----------------------------------------------------------------------------------------------

void CKelvadraCEView::LayoutStatusLine(int height, int width) {
    const auto rects = view_layout::StatusLine(height, width);
    for (int i = 0; i < 5; ++i) {
        if (CWnd* text = GetDlgItem(kStatusIds[i])) {
            text->MoveWindow(ToRect(rects[i]));
            text->ShowWindow(SW_SHOW);
        }
    }
}

// The first layout, always for preview. The menus are created last, whereas ArrangeWindows later
// only rearranges them.
void CKelvadraCEView::InitialLayout() {
    RECT client;
    GetClientRect(&client);
    const int16_t layout = m_app->Layout();
    LayoutStatusLine(view_layout::StatusHeight(layout), client.right);
    if (m_control.GetSafeHwnd())
        m_control.MoveWindow(
            ToRect(view_layout::ControlRect(layout, false, client.right, client.bottom, true)));
    // Follows the move, so that the control works out its grid from its new size.
    m_control.SetMatrixSize();
    CreateMenus();
}

// Lays everything out again for the current m_edit, so that flag must be set before the call. Edit
// state keeps the current title; preview resets the control's mode and clears the title.
void CKelvadraCEView::ArrangeWindows() {
    RECT client;
    GetClientRect(&client);
    const int16_t layout = m_app->Layout();
    LayoutStatusLine(view_layout::StatusHeight(layout), client.right);
    const RECT place = ToRect(view_layout::ControlRect(layout, m_edit != 0, client.right, client.bottom));
    if (m_edit) {
        if (m_control.GetSafeHwnd()) m_control.MoveWindow(place);
        m_control.ChangeEditMode();
        SetTitle(m_titleText, m_titleIcon);
    } else {
        m_control.ResetMode();
        if (m_control.GetSafeHwnd()) {
            m_control.MoveWindow(place);
            // WM_MOVE carries the client position relative to the parent, x in the low word and y
            // in the high word, which is the form place already has.
            m_control.SendMessage(WM_MOVE, 0, MAKELPARAM(place.left, place.top));
        }
        m_control.ChangePreviewMode();
        SetTitle(0, 0);
    }
    m_control.SetMatrixSize();
    ArrangeMenus();
    if (m_control.GetSafeHwnd()) m_control.ShowWindow(SW_SHOW);
}

// An id of 0 stands for no text or no icon, so SetTitle(0, 0) clears the area. Both ids are
// remembered at the end, which lets ArrangeWindows show the same title again after a layout or
// language change.
void CKelvadraCEView::SetTitle(uint16_t textId, UINT iconId) {
    RECT client;
    GetClientRect(&client);
    const RECT area = ToRect(view_layout::TitleRect(m_app->Layout(), client.right));
    CWnd* text = GetDlgItem(IDC_TITLE_TEXT);
    CWnd* icon = GetDlgItem(IDC_TITLE_ICON);
    const CString title = textId ? m_app->GetText(textId) : CString();
    // With LR_SHARED the system owns the icon, so it must not be destroyed here, and repeated
    // calls do not pile up handles.
    HICON picture = iconId ? static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId),
                                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED))
                           : nullptr;
    if (icon) {
        icon->SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(picture));
        icon->MoveWindow(area.left, area.top, kTitleIconWidth, area.bottom - area.top);
        icon->ShowWindow(picture ? SW_SHOW : SW_HIDE);
    }
    if (text) {
        // Depends on the loaded picture, not on iconId: if loading fails, the text takes the full
        // width. With area.left at 10, the text starts at 45 beside an icon and at 10 without one.
        const int left = picture ? area.left + kTitleIconWidth : area.left;
        // A text without blanks is centred vertically; one with blanks may wrap.
        const bool oneWord = std::wstring(title.GetString()).find(L' ') == std::wstring::npos;
        // The first argument lists styles to remove and the second those to add, so each call also
        // undoes the choice made for the previous title.
        text->ModifyStyle(oneWord ? 0 : SS_CENTERIMAGE, oneWord ? SS_CENTERIMAGE : 0);
        text->MoveWindow(left, area.top, area.right - left, area.bottom - area.top);
        text->SetWindowText(title);
        // In preview the area lies over the main menu's first button: an empty title must not paint there.
        text->ShowWindow(title.IsEmpty() ? SW_HIDE : SW_SHOW);
    }
    m_titleText = textId;
    m_titleIcon = iconId;
}

// Status texts ----------------------------------------------------------------------------------------

void CKelvadraCEView::UpdateModeText() {
    const uint16_t id = status_texts::ModeText(m_edit != 0, m_app->GetMonitorFlag() != 0,
                                               m_control.IsLadderAltFlag() != FALSE);
    SetDlgItemText(IDC_MODE_TEXT, m_app->GetText(id));
    if (CWnd* text = GetDlgItem(IDC_MODE_TEXT)) text->RedrawWindow();
}

void CKelvadraCEView::UpdateLevelText() {
    // The level comes from the control, as it does in MayEdit; the write checks on Space use the
    // application's level instead.
    SetDlgItemText(IDC_LEVEL_TEXT, m_app->GetText(status_texts::LevelText(m_control.GetAccessLevel())));
    if (CWnd* text = GetDlgItem(IDC_LEVEL_TEXT)) text->RedrawWindow();
}

void CKelvadraCEView::UpdateSectionText(int16_t type, bool fromEvent) {
    // The control's event and its current-type property number the ladders through separate
    // tables, so fromEvent must say where type came from. An id of 0 empties the text.
    const uint16_t id = fromEvent ? status_texts::SectionTextOfEvent(type) : status_texts::SectionText(type);
    SetDlgItemText(IDC_SECTION_TEXT, id ? m_app->GetText(id) : CString());
}

void CKelvadraCEView::UpdateStepText() {
    // wchar_t is 16 bits wide on Windows, so the casts between it and char16_t keep the characters
    // as they are.
    const std::u16string label = std::u16string(
        reinterpret_cast<const char16_t*>(m_app->GetText(status_texts::kTextStep).GetString()));
    const std::u16string text = status_texts::StepText(label, m_control.GetTotalStepNumEx());
    SetDlgItemText(IDC_STEP_TEXT, reinterpret_cast<const wchar_t*>(text.c_str()));
}

void CKelvadraCEView::UpdateLineText() {
    const std::u16string label = std::u16string(
        reinterpret_cast<const char16_t*>(m_app->GetText(status_texts::kTextLine).GetString()));
    const std::u16string text =
        status_texts::LineText(label, m_control.GetCurrentLineNo(), m_control.GetTotalLineNum());
    SetDlgItemText(IDC_LINE_TEXT, reinterpret_cast<const wchar_t*>(text.c_str()));
}

void CKelvadraCEView::UpdateStatusTexts() {
    UpdateModeText();
    UpdateLevelText();
    UpdateSectionText(m_control.GetCurrentLadderType());
    UpdateStepText();
    UpdateLineText();
}

HBRUSH CKelvadraCEView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlType) {
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (std::find(std::begin(kStatusIds), std::end(kStatusIds), id) != std::end(kStatusIds)) {
        ::SetTextColor(dc->GetSafeHdc(), RGB(0xFF, 0xFF, 0xFF));
        ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
        // Windows paints the text's background with the returned brush after this call, so it has
        // to be a member that lives on, not a local object.
        return static_cast<HBRUSH>(m_stateBrush.m_hObject);
    }
    return CFormView::OnCtlColor(dc, wnd, ctlType);
}

// The old brush is deleted before the new one is created, and the five texts are then invalidated
// because a new brush alone repaints nothing.
void CKelvadraCEView::SetColorState(uint32_t flags) {
    m_stateColor = flags & kTelaActiveAreaBit ? kActiveAreaColor : kOtherAreaColor;
    m_stateBrush.DeleteObject();
    m_stateBrush.CreateSolidBrush(m_stateColor);
    for (int id : kStatusIds)
        if (CWnd* text = GetDlgItem(id)) text->Invalidate();
}

// Fonts -----------------------------------------------------------------------------------------------

void CKelvadraCEView::CreateTextFont(const CString& face, int size) {
    // Does nothing while a font exists. To change the face, call DeleteTextFont first, as
    // ApplyLanguage does.
    if (m_hasTextFont) return;
    // CreatePointFont counts in tenths of a point: Tahoma at 8 gives 7 * 10 = 70, an unadjusted
    // face gives 80.
    m_hasTextFont = m_textFont.CreatePointFont(FaceSize(face, size) * 10, face);
    SetControlFont(face, size, false);
    for (int id : kStatusIds)
        if (CWnd* text = GetDlgItem(id)) text->SetFont(m_textFont);
    if (CWnd* title = GetDlgItem(IDC_TITLE_TEXT)) title->SetFont(m_textFont);
}

void CKelvadraCEView::SetControlFont(const CString& face, int size, bool bold) {
    // Changes the control's own font object and hands it back. An empty face or a size of 0 leaves
    // that property as it was; bold is set on every call.
    CControlFont font(m_control.GetFont());
    if (!font.Dispatch()) return;
    if (face.GetLength()) font.SetName(face);
    if (size) font.SetSize(FaceSize(face, size));
    font.SetBold(bold);
    m_control.SetFont(font.Dispatch());
    m_control.ReDraw();
}

void CKelvadraCEView::DeleteTextFont() {
    m_textFont.DeleteObject();
    m_hasTextFont = false;
}

// Applies a language already chosen in the application. The control learns it first, then texts,
// fonts, relay names and menus follow. Edit state itself stays on; only its title and the
// control's mode are reset.
void CKelvadraCEView::ApplyLanguage() {
    m_control.SetLangNo(m_app->GetLanguageIndex(), m_app->GetLanguage());
    m_control.SetLanguage(static_cast<short>(m_app->GetLanguageIndex()));
    m_control.SetActivate(FALSE);
    DeactivateMenus();
    // Comes before the first text lookup below, so that a file missing for the new language is
    // reported again.
    m_app->ResetWarned();
    UpdateStatusTexts();
    if (m_edit) {
        SetTitle(0, 0);
        m_control.ResetMode();
        SetFocusTarget(1);
    }
    DeleteTextFont();
    CreateTextFont(m_app->GetFontName(), kTextPointSize);
    // Size 0 keeps the size the control's font already has.
    SetControlFont(m_app->GetFontName(), 0, false);
    m_control.OpenRelayName(RelayNameFilePath());
    m_control.GetTotalStepNumEx();
    m_shiftTabLatch = false;
    ArrangeMenus();
}

// Focus, keys and access -------------------------------------------------------------------------------

int CKelvadraCEView::GetFocusState() {
    // Reading the state also corrects it. If Windows focus has left the view and the control while
    // the target was 1, the target becomes 2; targets 2 and 3 stay unless the focus is back on the
    // view or control.
    HWND focus = ::GetFocus();
    if (focus && (focus == m_hWnd || focus == m_control.GetSafeHwnd()))
        m_focusTarget = 1;
    else if (m_focusTarget == 1)
        m_focusTarget = 2;
    return m_focusTarget;
}

void CKelvadraCEView::SetFocusTarget(int target) {
    // Target 0 means "keep it where it is": a menu target of 2 or 3 is kept, everything else goes
    // to the control.
    if (target == 0) target = m_focusTarget == 2 || m_focusTarget == 3 ? m_focusTarget : 1;
    CMainMenu* mainMenu = m_mainMenu.get();
    // The pull-down is a bar to be deactivated in edit state only, so bar stays null in preview.
    CPullDownMenu* bar = m_edit ? m_pullDown.get() : nullptr;
    switch (target) {
    case 2:
        m_control.SetActivate(FALSE);
        if (bar) bar->Deactivate();
        if (mainMenu) mainMenu->Activate(1);
        break;
    case 3:
        if (mainMenu) mainMenu->Deactivate();
        // In preview the control stays active beside the pull-down menu; in edit state the bar
        // takes over alone. m_pullDown is used directly because bar is null in preview.
        m_control.SetActivate(m_edit ? FALSE : TRUE);
        if (m_pullDown) m_pullDown->Activate(m_edit ? 1 : 0);
        break;
    default:
        target = 1;
        if (mainMenu) mainMenu->Deactivate();
        if (bar) bar->Deactivate();
        m_control.SetActivate(TRUE);
        break;
    }
    m_focusTarget = target;
}

void CKelvadraCEView::DeactivateMenus() {
    if (m_mainMenu) m_mainMenu->Deactivate();
    if (m_edit && m_pullDown) m_pullDown->Deactivate();
}

// Tab walks 1, 2, 3 and then to the host in edit state, but 1, 2 and then to the host in preview,
// where the pull-down is left out.
void CKelvadraCEView::OnTabKeyUp() {
    CMainFrame* frame = Frame();
    if (m_focusTarget == 1) {
        SetFocusTarget(2);
    } else if (m_focusTarget == 2 && m_edit) {
        SetFocusTarget(3);
    } else if (frame) {
        // The lParam describes a key release: repeat count 1, with bit 30 (was down) and bit 31
        // (going up) set.
        frame->NotifyHost(WM_KEYUP, VK_TAB, 0xC0000001);
    }
}

// A question that the host's close ends counts as Cancel, whatever code the close ended it with: the write's
// "apply the line first?" goes on to write the ladder on No, which the operator never chose.
INT_PTR CKelvadraCEView::ShowAlertText(const CString& text, UINT style) {
    // DoModal handles messages while it waits, so another alert can be asked for meanwhile. It is
    // answered with Cancel instead of opening the same dialog twice.
    if (m_alertShown || m_closingForHost) return CAlertDlg::kCancel;
    m_alertShown = true;
    m_alert.SetMessage(text, style);
    const INT_PTR result = m_alert.DoModal();
    m_alertShown = false;
    if (m_closingForHost) return CAlertDlg::kCancel;
    // The view's window may have been destroyed while the dialog was open.
    if (IsWindow()) SetFocus();
    return result;
}

INT_PTR CKelvadraCEView::ShowAlert(uint16_t textId, UINT style) {
    return ShowAlertText(m_app->GetText(textId), style);
}

// More than a question: a yes outside edit state also stops a running monitor. The level is tested
// first, so a refused attempt leaves monitoring on.
int CKelvadraCEView::MayEdit() {
    if (m_edit) return 1;
    if (!edit_access::MayEdit(m_control.GetAccessLevel(), m_control.GetCurrentLadderType())) {
        ShowAlert(TEXT_LEVEL_MAY_NOT_EDIT, MB_ICONWARNING);
        return 0;
    }
    if (m_app->GetMonitorFlag()) {
        // The flag is cleared first, so line changes that the control reports from here on are no
        // longer passed to the host as monitor lines.
        m_app->SetMonitorFlag(0);
        m_control.SetMonitoring(FALSE);
        if (CMainFrame* frame = Frame()) frame->NotifyHost(WM_TELA_NOTIFY, TELA_MONITOR_STOP);
    }
    return 1;
}

void CKelvadraCEView::EnterEditIfAllowed() {
    if (!MayEdit()) return;
    // Any answer but 0 means the line cannot be shown in the grid. MayEdit has already stopped
    // monitoring by now, also when the line is refused here.
    if (m_control.Check1LineDrawData(m_control.GetCurrentLadderType(),
                                     static_cast<short>(m_control.GetCurrentLineNo()), nullptr, 0) != 0) {
        ShowAlert(TEXT_LINE_NOT_DRAWABLE, MB_ICONWARNING);
        return;
    }
    SetEditState(1);
    SetFocusTarget(0);
}

void CKelvadraCEView::SetEditState(int edit) {
    // Set before the calls below, since the layout and the mode text both read it.
    m_edit = edit;
    ArrangeWindows();
    Invalidate();
    UpdateStatusTexts();
}

void CKelvadraCEView::OnSpaceKeyUp() {
    // Shift with Space goes to the control as a key press; Space alone asks for edit state.
    if (::GetKeyState(VK_SHIFT) < 0) {
        m_control.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
        return;
    }
    EnterEditIfAllowed();
}

void CKelvadraCEView::SwitchLadder() {
    if (m_edit) return;
    const short type = m_control.GetCurrentLadderType();
    if (type == edit_access::kUserLadder) {
        m_userLine = m_control.GetCurrentLineNo();
        const short answer = m_control.SetSystemLadder();
        if (answer != -2 && answer >= 0) m_control.SelectLine(static_cast<short>(m_systemLine), TRUE);
    } else if (type == edit_access::kSystemLadder) {
        m_systemLine = m_control.GetCurrentLineNo();
        if (m_control.SetUserLadder() >= 0) m_control.SelectLine(static_cast<short>(m_userLine), TRUE);
    } else {
        return;
    }
    if (!m_app->GetMonitorFlag()) m_control.ReDraw();
}

INT_PTR CKelvadraCEView::ShowLineMnemonic() {
    m_mnemonic.Setup(0, static_cast<int>(m_control.GetCurrentLineNo()), &m_control);
    return m_mnemonic.DoModal();
}

BOOL CKelvadraCEView::PreTranslateMessage(MSG* msg) {
    // Messages for windows outside the view go to the base class untouched.
    const bool mine = msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd);
    if (!mine) return CFormView::PreTranslateMessage(msg);
    const UINT message = msg->message;
    const WPARAM key = msg->wParam;
    const bool keyMessage =
        message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
    CMainFrame* frame = Frame();
    HWND control = m_control.GetSafeHwnd();
    const bool onControl = control && (msg->hwnd == control || ::IsChild(control, msg->hwnd));
    const bool active = m_active == 1;
    if (keyMessage && IsShiftKey(key)) m_shiftHeld = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const bool shift = m_shiftHeld || ::GetKeyState(VK_SHIFT) < 0;

    // Tested before the active check, so the host gets its keys, presses and releases alike, even
    // while the editor is inactive.
    if (keyMessage && std::find(std::begin(kHostKeys), std::end(kHostKeys), key) != std::end(kHostKeys)) {
        if (frame) frame->NotifyHost(message, static_cast<uint32_t>(key), msg->lParam);
        return TRUE;
    }
    if (message == WM_KEYDOWN) {
        if (!active) return TRUE;
        // Tab acts on release. Its press is swallowed, or the dialog manager would move the focus
        // between the view's controls.
        if (key == VK_TAB && !shift) return TRUE;
        if (IsShiftKey(key)) {
            // Bit 30 is set on auto-repeat, so only a fresh Shift press arms the latch for another
            // Shift+Tab.
            if (!(msg->lParam & 0x40000000)) m_shiftTabLatch = false;
            if (m_focusTarget == 1) {
                if (control) ::SendMessageW(control, WM_KEYDOWN, VK_SHIFT, msg->lParam);
                return TRUE;
            }
        }
        // Escape in edit state drops the current title and control mode but does not leave edit
        // state; in preview the control handles the key.
        if (key == VK_ESCAPE && m_focusTarget == 1) {
            if (m_edit) {
                SetTitle(0, 0);
                m_control.ResetMode();
                SetFocusTarget(1);
            } else if (control) {
                ::SendMessageW(control, WM_KEYDOWN, key, msg->lParam);
            }
            return TRUE;
        }
        if (key == VK_SPACE) {
            if (m_focusTarget != 1) {
                // A press made outside the control must not count when its release arrives after
                // the focus has moved there.
                m_spacePressed = false;
            } else {
                if (msg->lParam & 0x40000000) return TRUE;
                m_spacePressed = true;
                // In preview the press is only noted, and the release does the work through
                // OnSpaceKeyUp. In edit state, a level that may write passes the press to the
                // control at once.
                if (!m_edit) return TRUE;
                if (edit_access::MayWrite(m_app->AccessLevel())) {
                    if (control) ::SendMessageW(control, WM_KEYDOWN, key, msg->lParam);
                    return TRUE;
                }
            }
        }
        // Sent directly to the control, because the dialog manager would otherwise use arrows to
        // move between controls.
        if (IsArrowKey(key) && m_focusTarget == 1) {
            if (control) ::SendMessageW(control, WM_KEYDOWN, key, msg->lParam);
            return TRUE;
        }
        if (key == kLadderSwitchKey) {
            SwitchLadder();
            return TRUE;
        }
    } else if (message == WM_KEYUP) {
        if (!active) return TRUE;
        if (key == VK_TAB) {
            if (!shift) {
                OnTabKeyUp();
                m_shiftTabLatch = false;
            } else if (!m_shiftTabLatch) {
                if (frame) frame->NotifyHost(WM_TELA_NOTIFY, TELA_LOCALE);
                m_shiftTabLatch = true;
            }
            return TRUE;
        }
        if (IsShiftKey(key) && m_focusTarget == 1) {
            if (control) ::SendMessageW(control, WM_KEYUP, VK_SHIFT, msg->lParam);
        }
        if (key == VK_SPACE && m_focusTarget == 1) {
            // A release without a noted press is swallowed without effect, for example when Space
            // was pressed in a dialog that closed before the key came up.
            if (m_spacePressed) {
                m_spacePressed = false;
                if (m_edit) {
                    if (edit_access::MayWrite(m_app->AccessLevel()) && control)
                        ::SendMessageW(control, WM_KEYUP, key, msg->lParam);
                } else {
                    OnSpaceKeyUp();
                }
            }
            return TRUE;
        }
        if (IsArrowKey(key) && m_focusTarget == 1) {
            if (control) ::SendMessageW(control, WM_KEYUP, key, msg->lParam);
            return TRUE;
        }
    } else if (message == WM_LBUTTONDOWN) {
        if (m_messageFlag) return TRUE;
        if (active) {
            if (onControl && m_focusTarget != 1) SetFocusTarget(1);
            if (onControl && m_edit) {
                // The answer packs two 16-bit cell indexes. If either is -1, the click missed the
                // cells, and the title and the control's mode are reset.
                const long cell = m_control.GetLadobjIndex(static_cast<short>(LOWORD(msg->lParam)),
                                                           static_cast<short>(HIWORD(msg->lParam)));
                if (static_cast<short>(LOWORD(cell)) == -1 || static_cast<short>(HIWORD(cell)) == -1) {
                    SetTitle(0, 0);
                    m_control.ResetMode();
                    SetFocusTarget(1);
                }
            }
        } else if (onControl) {
            // A click on the control of an inactive editor just asks the host for activation. It
            // is swallowed so that it does not also select something in the ladder; m_active is
            // not changed here.
            SetFocusTarget(1);
            if (frame) frame->NotifyHost(WM_TELA_NOTIFY, TELA_ACTIVE, 1);
            return TRUE;
        }
    } else if (message == WM_LBUTTONUP) {
        // The press was swallowed while inactive, so the control must not see a lone release
        // either.
        if (onControl && !active) return TRUE;
    } else if (message == WM_LBUTTONDBLCLK) {
        if (m_messageFlag) return TRUE;
    }
    // A menu holding the keyboard takes its keys itself: the dialog manager would turn Esc into IDCANCEL
    // and the arrows into moves between the view's controls before the menu saw them.
    if (keyMessage && m_focusTarget != 1 && !onControl) return FALSE;
    return CFormView::PreTranslateMessage(msg);
}

// Control events ----------------------------------------------------------------------------------------

void CKelvadraCEView::OnControlEvent(DISPID id, DISPPARAMS* params) {
    const auto arg = [params](VARTYPE type) {
        VARIANT v;
        ::VariantInit(&v);
        // Automation passes event arguments in reverse order, so the first one is the last element
        // of rgvarg.
        if (params && params->cArgs >= 1)
            ::VariantChangeType(&v, &params->rgvarg[params->cArgs - 1], 0, type);
        return v;
    };
    CMainFrame* frame = Frame();
    switch (id) {
    case rqd32_event::ChangeCurrentLine:
        UpdateLineText();
        break;
    case rqd32_event::ChangeCurrentLadderType:
        // Both ladders have their own current line, so the line text changes along with the
        // section.
        UpdateSectionText(arg(VT_I2).iVal, true);
        UpdateLineText();
        break;
    case rqd32_event::ChangeDispTopLine: {
        // Recorded even while monitoring is off; the host is told only while it runs. The bit
        // added below marks lines of ladders other than the system ladder.
        m_monitorLine = static_cast<uint32_t>(arg(VT_I4).lVal);
        if (m_control.GetCurrentLadderType() != edit_access::kSystemLadder)
            m_monitorLine |= kMonitorLineUserBit;
        if (m_app->GetMonitorFlag() && frame)
            frame->NotifyHost(WM_TELA_NOTIFY, TELA_MONITOR_LINE, static_cast<LPARAM>(m_monitorLine));
        break;
    }
    case rqd32_event::ChangeEditCurrentLine:
        EnterEditIfAllowed();
        break;
    case rqd32_event::RequsetDlgRelayName: {
        VARIANT name = arg(VT_BSTR);
        // The converted string belongs to this handler, so it is copied before VariantClear frees
        // it.
        m_relayName = name.vt == VT_BSTR && name.bstrVal ? CString(name.bstrVal) : CString();
        ::VariantClear(&name);
        const std::wstring text = m_relayName.GetString();
        const auto record = host_requests::RelayNameRecord(std::u16string(text.begin(), text.end()));
        if (frame) frame->SendHostData(TELA_RELAY_NAME, static_cast<uint32_t>(record.size()), record.data());
        break;
    }
    case rqd32_event::RelayNameTextOut:
        m_control.RelayNameTextOut(RelayNameFilePath());
        break;
    case rqd32_event::ClearDialog:
        m_control.ClearDialog();
        break;
    default:
        break;
    }
}

// Builds the path from the ladder name the control holds at the moment, so the result is asked for
// anew at each use instead of being kept.
CString CKelvadraCEView::RelayNameFilePath() {
    const CString name = m_control.GetLadName();
    const std::u16string path = MakeRelayNameFilePath(
        kRelayNameFolder, std::u16string(name.GetString(), name.GetString() + name.GetLength()));
    return CString(reinterpret_cast<const wchar_t*>(path.c_str()));
}
