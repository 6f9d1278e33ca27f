/*
 * Fills, lays out and answers a question box. Texts come in through SetConfirmText or item by
 * item, and RecalcLayout then places whatever has text, so it must run after the texts are set.
 * Keys and clicks share m_keyArmed: a first press sets it and the release clears it, while a click
 * is accepted only when it is clear and then sets it. Each answer goes through PostAnswer, which
 * records the end code in m_answer and posts a copy to the owner.
 */
#include "VpxMain/input/CInputConfirm.h"

#include "VpxMain/base/PendantHelpers.h"
#include "VpxMain/base/portable/GeneralAreaMessages.h"
#include "VpxMain/input/portable/ConfirmRules.h"
#include "VpxMain/res/InputResource.h"
#include "classlib/CWinApp.h"
#include "shared/PostedMessage.h"
#include "ui/base/CQvLanguage.h"
#include "ui/base/portable/PendantMessages.h"
#include "ui/base/portable/PendantKeyCodes.h"

#include <cstring>
#include <string>

namespace {

constexpr int kLineIds[4] = {IDC_CONFIRM_LINE1, IDC_CONFIRM_LINE2, IDC_CONFIRM_LINE3, IDC_CONFIRM_LINE4};
constexpr COLORREF kText = RGB(10, 15, 90);

bool IsFirstPress(LPARAM flags) { return (flags & (1 << 30)) == 0; }

HWND MainWindow() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pMainWnd ? app->m_pMainWnd->m_hWnd : nullptr;
}

} // namespace

CInputConfirm::CInputConfirm(CWnd* owner)
    : CDialog(IDD_INPUT_CONFIRM, owner), m_owner(owner ? owner->m_hWnd : nullptr) {}

void CInputConfirm::DoDataExchange(CDataExchange* dx) {
    for (int i = 0; i < 4; ++i) DDX_Control(dx, kLineIds[i], m_lines[i]);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, kButtonIds[i], m_buttons[i]);
}

BOOL CInputConfirm::OnInitDialog() {
    // The base call comes first because SetDialogFont below skips any line or button whose wrapper
    // is not yet bound to its control.
    CDialog::OnInitDialog();
    // The template's placeholder captions are no captions: only what the dialog is given is placed.
    for (int id : kButtonIds) ::SetWindowTextW(Item(id), L"");
    if (m_font) SetDialogFont(m_font);
    return TRUE;
}

void CInputConfirm::SetDialogFont(HFONT font) {
    // Remembered even without a window, so a font given before creation is applied by
    // OnInitDialog.
    m_font = font;
    if (!m_hWnd) return;
    for (CInputStatic& line : m_lines)
        if (line.m_hWnd) line.SetTextFont(font);
    for (CButton& button : m_buttons)
        if (button.m_hWnd) button.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void CInputConfirm::SetItemText(int item, int textId, int showCommand) {
    SetItemString(item, CQvLanguage().GetLanguageText(textId), showCommand);
}

void CInputConfirm::SetItemString(int item, const wchar_t* text, int showCommand) {
    HWND control = nullptr;
    if (item >= 1 && item <= 4) {
        m_lines[item - 1].SetTextData(text, nullptr, 0);
        control = m_lines[item - 1].m_hWnd;
    } else if (item == 10 || item == 11) {
        // Items 10 and 11 map to button indexes 0 and 1; the third button has no item number and
        // gets its caption only from SetConfirmText.
        control = Item(kButtonIds[item - 10]);
        if (control) ::SetWindowTextW(control, text);
    } else {
        return;
    }
    if (control) ::ShowWindow(control, showCommand);
    Invalidate();
}

void CInputConfirm::SetConfirmText(const ConfirmRequestData& request) {
    int language = CQvLanguage().GetLanguageId();
    constexpr size_t kLine = ConfirmRequestField::kLineWidth;
    for (int i = 0; i < 3; ++i) {
        // The conversion prepares its text in place: a zeroed copy bounded by the field.
        char bytes[kLine + 1] = {};
        // The field may be filled to its last byte without a terminator; the extra zeroed byte
        // supplies one.
        std::memcpy(bytes, request.lines[i], kLine);
        wchar_t wide[kLine + 1] = {};
        uint8_t cells[kLine] = {};
        ControllerTextToWide(bytes, static_cast<int>(kLine), language, wide, 1, cells);
        int advances[CInputStatic::kCells] = {};
        // Cell counts become pixel advances, so an entry of 2 gives 18 pixels.
        for (size_t k = 0; k < kLine; ++k) advances[k] = cells[k] * 9;
        // The search covers the raw field at its full width, before conversion and past any zero
        // byte.
        int fixed = std::memchr(request.lines[i], 0x5C, kLine) ? 1 : 0;
        m_lines[i].SetTextData(wide, advances, fixed);
        std::wstring doubled;
        for (const wchar_t* c = wide; *c; ++c) {
            doubled += *c;
            // Win32 controls read a single '&' as a mnemonic mark, so "A&B" is kept as "A&&B" to
            // display as written.
            if (*c == L'&') doubled += L'&';
        }
        m_lineTexts[i] = doubled.c_str();
    }
    std::array<bool, 3> captions{};
    for (int i = 0; i < 3; ++i) {
        constexpr size_t kCaption = ConfirmRequestField::kCaptionWidth;
        char bytes[kCaption + 1] = {};
        std::memcpy(bytes, request.captions[i], kCaption);
        wchar_t wide[kCaption + 1] = {};
        ControllerTextToWide(bytes, static_cast<int>(kCaption), language, wide, 0, nullptr);
        if (HWND button = Item(kButtonIds[i])) ::SetWindowTextW(button, wide);
        // The flag follows the converted text, so a caption that converts to nothing counts as
        // absent when the focus button is chosen.
        captions[i] = wide[0] != 0;
    }
    // CreateChild resets this choice and OnInitDialog blanks the captions, so a request has to be
    // set after the window is created. The returned index must be 0 to 2.
    m_focusButton = kButtonIds[ConfirmFocusIndex(request.focus, captions)];
    Invalidate();
}

bool CInputConfirm::HasCaption(int index) const {
    HWND button = Item(kButtonIds[index]);
    // The button's window text is the only record of whether it is in use; layout and showing both
    // depend on it.
    return button && ::GetWindowTextLengthW(button) > 0;
}

void CInputConfirm::ArrangeButtons() {
    RECT frame{};
    ::GetWindowRect(Item(IDC_CONFIRM_FRAME), &frame);
    std::array<bool, 3> captions{HasCaption(0), HasCaption(1), HasCaption(2)};
    auto places = ArrangeConfirmButtons(captions, frame.right - frame.left);
    // A button without a place keeps its old rectangle.
    for (int i = 0; i < 3; ++i)
        if (places[i])
            ::MoveWindow(Item(kButtonIds[i]), places[i]->x, places[i]->y, places[i]->width, places[i]->height,
                         TRUE);
}

void CInputConfirm::CenterButton(int index) {
    HWND button = Item(kButtonIds[index]);
    if (!button) return;
    RECT window{}, rect{};
    ::GetWindowRect(m_hWnd, &window);
    ::GetWindowRect(button, &rect);
    // GetWindowRect gives screen coordinates while MoveWindow on a child expects the parent's
    // client coordinates, so the top is converted before it is reused.
    POINT topLeft{rect.left, rect.top};
    ::ScreenToClient(m_hWnd, &topLeft);
    int width = rect.right - rect.left;
    ::MoveWindow(button, CenteredButtonLeft(window.right - window.left, width), topLeft.y, width,
                 rect.bottom - rect.top, TRUE);
}

bool CInputConfirm::CreateChild() {
    HWND main = MainWindow();
    if (!Create(IDD_INPUT_CONFIRM, main ? CWnd::FromHandle(main) : nullptr)) return false;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, WS_CHILD);
    ::SetParent(m_hWnd, main);
    // Replacing the whole style with WS_CHILD also drops WS_VISIBLE, so the window has to be shown
    // again. The style is changed before SetParent because Win32 wants a popup turned into a child
    // in that order.
    ShowWindow(SW_SHOW);
    // A key still held from before the box appeared must not answer it on release.
    m_keyArmed = 0;
    m_embedded = 1;
    m_focusButton = IDC_CONFIRM_BUTTON2;
    return true;
}

void CInputConfirm::DestroyChild() {
    if (m_hWnd) DestroyWindow();
    m_embedded = 0;
}

void CInputConfirm::RecalcLayout(int showCommand) {
    ShowWindow(showCommand);
    ::ShowWindow(Item(IDC_CONFIRM_LINE1), showCommand);
    ::ShowWindow(Item(IDC_CONFIRM_LINE2), showCommand);
    // The third line appears only when it has text, and is raised 8 pixels to sit closer to the
    // second. The fourth line is not handled here.
    if (!m_lines[2].GetText().IsEmpty()) {
        RECT rect{};
        ::GetWindowRect(Item(IDC_CONFIRM_LINE3), &rect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        ::MoveWindow(Item(IDC_CONFIRM_LINE3), rect.left, rect.top - 8, rect.right - rect.left,
                     rect.bottom - rect.top, TRUE);
        ::ShowWindow(Item(IDC_CONFIRM_LINE3), showCommand);
    }
    ArrangeButtons();
    // Buttons with captions are shown whatever showCommand says; the command governs the dialog
    // and its text lines.
    for (int i = 0; i < 3; ++i)
        if (HasCaption(i)) ::ShowWindow(Item(kButtonIds[i]), SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    HWND main = MainWindow();
    if (!main) return;
    RECT client{}, own{};
    ::GetClientRect(main, &client);
    ::GetWindowRect(m_hWnd, &own);
    int width = own.right - own.left;
    int height = own.bottom - own.top;
    // In a 640 by 480 client area, a 400 by 200 box goes to (120, 140).
    POINT at{(client.right - width) / 2, (client.bottom - height) / 2};
    // A child is positioned in its parent's client coordinates, but a modal popup needs screen
    // coordinates.
    if (!(GetStyle() & WS_CHILD)) ::ClientToScreen(main, &at);
    ::MoveWindow(m_hWnd, at.x, at.y, width, height, TRUE);
    ::MoveWindow(Item(IDC_CONFIRM_FRAME), 3, 3, width - 6, height - 6, TRUE);
}

HBRUSH CInputConfirm::OnCtlColor(CDC* dc, CWnd*, UINT ctlType) {
    if (ctlType == CTLCOLOR_STATIC || ctlType == CTLCOLOR_BTN) {
        ::SetBkMode(dc->GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(dc->GetSafeHdc(), kText);
        // The brushes are members because the system paints with the returned handle after this
        // call, so they must live as long as the dialog.
        return m_lightBrush;
    }
    return m_dialogBrush;
}

void CInputConfirm::OnSetFocus(CWnd*) {
    // Focus coming back (the layout window re-entering the general area) returns to the focus button, so
    // that Enter still answers with the button the controller chose.
    for (int id : {static_cast<int>(m_focusButton), IDC_CONFIRM_BUTTON2, IDC_CONFIRM_BUTTON1}) {
        HWND button = Item(id);
        // Hidden buttons are passed over. The third button can get the focus here only when it is
        // m_focusButton itself.
        if (button && ::IsWindowVisible(button)) {
            ::SetFocus(button);
            return;
        }
    }
}

int CInputConfirm::FocusedButtonCode() const {
    HWND focus = ::GetFocus();
    // Code 1 is left out because it belongs to Esc.
    static constexpr int kCodes[3] = {0, 2, 3};
    for (int i = 0; i < 3; ++i)
        if (focus && focus == Item(kButtonIds[i])) return kCodes[i];
    return -1;
}

void CInputConfirm::PostAnswer(uint16_t endCode) {
    // The code stays in m_answer, readable through GetAnswer even without an owner, and serves as
    // the fallback for Enter when no button has the focus.
    m_answer.endCode = endCode;
    if (m_owner) PostItemInWParam(m_owner, WM_PP_INPUT_RESULT, std::make_unique<InputResult>(m_answer));
}

void CInputConfirm::OnKeyDown(UINT key, UINT, UINT flags) {
    if ((key == VK_RETURN || key == VK_ESCAPE || key == VK_SPACE) &&
        IsFirstPress(static_cast<LPARAM>(flags) << 16))
        m_keyArmed = 1;
}

BOOL CInputConfirm::OnCommand(WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED &&
        (id == IDC_CONFIRM_BUTTON1 || id == IDC_CONFIRM_BUTTON2 || id == IDC_CONFIRM_BUTTON3)) {
        // A second click before a key release answers nothing.
        if (m_keyArmed) return TRUE;
        PostAnswer(static_cast<uint16_t>(id == IDC_CONFIRM_BUTTON1 ? 0 : id == IDC_CONFIRM_BUTTON2 ? 2 : 3));
        // Blocks further clicks until a key release or CreateChild clears it.
        m_keyArmed = 1;
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CInputConfirm::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP) return CDialog::PreTranslateMessage(msg);
    WPARAM key = msg->wParam;
    bool down = msg->message == WM_KEYDOWN;
    if (IsPendantWideKey(key)) {
        if (m_owner) ::PostMessageW(m_owner, msg->message, key, msg->lParam);
        return TRUE;
    }
    // Swallowed on press and release, so the arrows cannot move the focus between buttons.
    if (key == VK_UP || key == VK_DOWN) return TRUE;
    if (down) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            // Sent straight to this dialog so that OnKeyDown does the arming, whichever control
            // has the focus.
            SendMessage(WM_KEYDOWN, key, msg->lParam);
            return TRUE;
        }
        if (key == VK_SPACE) {
            SendMessage(WM_KEYDOWN, key, msg->lParam);
            // SendMessage has already run OnKeyDown, so the flag is current. An armed Space goes
            // on to the focused button; one held since before the box opened is swallowed.
            return m_keyArmed ? FALSE : TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    if (key == VK_RETURN) {
        if (m_keyArmed) {
            int code = FocusedButtonCode();
            // The focused button decides the code; with the focus elsewhere the last stored end
            // code is used.
            PostAnswer(code >= 0 ? static_cast<uint16_t>(code) : m_answer.endCode);
            m_keyArmed = 0;
        }
        return TRUE;
    }
    if (key == VK_ESCAPE) {
        if (m_keyArmed) {
            PostAnswer(1);
            m_keyArmed = 0;
        }
        return TRUE;
    }
    if (key == VK_SPACE) {
        if (!m_keyArmed) return TRUE;
        // Must be cleared before the button sees the release, because the click it then sends is
        // refused by OnCommand while the flag is set.
        m_keyArmed = 0;
        return FALSE;
    }
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CInputConfirm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PP_ERROR_DIALOG || message == WM_PP_CLOSE_DIALOG) {
        // Ends a modal run with 100 or 101; an embedded box ignores both messages but still
        // consumes them.
        if (IsModal()) EndDialog(message == WM_PP_ERROR_DIALOG ? 100 : 101);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
